// make_library.cpp: writes a deterministic pattern library for the library benchmark, and each of
// its patterns alone: shapes as a solver's table of deadlocks has them (walls, boxes off and on
// goals, floor that counts and cells that do not, 2 x 2 to 3 x 4), and one in five a trick with
// goals, the player and wildcards, some of them at 90%.
//
//   make_library COUNT LIBRARY SINGLES
//
// LIBRARY gets COUNT entries "Pattern: pN"; SINGLES/N.txt gets the rows of pattern N and
// SINGLES/N.options its options for a search of it alone. The same COUNT always gives the same
// bytes (the first patterns of a larger library are those of a smaller one).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// splitmix64: the same numbers on every platform and library.
uint64_t next_random(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int random_below(uint64_t& state, int bound) {
    return static_cast<int>(next_random(state) % static_cast<uint64_t>(bound));
}

// A character drawn from `weights`: pairs of a character and its weight.
char draw(uint64_t& state, const std::vector<std::pair<char, int>>& weights) {
    int total = 0;
    for (const auto& weight : weights) {
        total += weight.second;
    }
    int roll = random_below(state, total);
    for (const auto& weight : weights) {
        if (roll < weight.second) {
            return weight.first;
        }
        roll -= weight.second;
    }
    return weights.back().first;
}

int count_of(const std::vector<std::string>& rows, const std::string& chars) {
    int count = 0;
    for (const std::string& row : rows) {
        for (char c : row) {
            count += chars.find(c) != std::string::npos ? 1 : 0;
        }
    }
    return count;
}

// Whether the rows can stand in a library: no row is blank (a blank line ends the rows), and no
// column at either side is blank throughout.
bool well_formed(const std::vector<std::string>& rows) {
    bool firstColumn = false;
    bool lastColumn = false;
    for (const std::string& row : rows) {
        if (row.find_first_not_of(' ') == std::string::npos) {
            return false;
        }
        firstColumn = firstColumn || row.front() != ' ';
        lastColumn = lastColumn || row.back() != ' ';
    }
    return firstColumn && lastColumn;
}

struct MadePattern {
    std::vector<std::string> rows;
    int percentage = 100;
};

MadePattern make_pattern(uint64_t& state, bool trick) {
    static const std::vector<std::pair<char, int>> deadlock = {
        {'#', 35}, {'$', 25}, {'B', 15}, {' ', 15}, {'-', 10}};
    static const std::vector<std::pair<char, int>> tricks = {
        {'#', 30}, {'$', 15}, {'.', 15}, {'G', 5}, {'*', 5}, {'P', 5}, {' ', 20}, {'-', 5}};
    for (;;) {
        MadePattern made;
        const int rows = trick ? 2 + random_below(state, 3) : 2 + random_below(state, 2);
        const int cols = 2 + random_below(state, trick ? 3 : 3);
        for (int r = 0; r < rows; r++) {
            std::string row;
            for (int c = 0; c < cols; c++) {
                row += draw(state, trick ? tricks : deadlock);
            }
            made.rows.push_back(row);
        }
        if (!well_formed(made.rows)) {
            continue;
        }
        if (trick) {
            if (count_of(made.rows, "$.*G") == 0) {
                continue;
            }
            made.percentage = random_below(state, 2) == 0 ? 90 : 100;
        } else if (count_of(made.rows, "$") == 0 || count_of(made.rows, "$B") < 2) {
            continue;
        }
        return made;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: make_library COUNT LIBRARY SINGLES\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    std::filesystem::create_directories(argv[3]);
    std::ofstream library(argv[2], std::ios::binary);
    library << "; A generated library for the benchmark: " << count << " patterns.\n\n";
    uint64_t state = 20261218;
    for (int n = 1; n <= count; n++) {
        const MadePattern made = make_pattern(state, n % 5 == 0);
        library << "Pattern: p" << n << "\n";
        if (made.percentage != 100) {
            library << "Percentage: " << made.percentage << "\n";
        }
        const std::string single = std::string(argv[3]) + "/" + std::to_string(n);
        std::ofstream rows(single + ".txt", std::ios::binary);
        for (const std::string& row : made.rows) {
            library << row << "\n";
            rows << row << "\n";
        }
        library << "\n";
        std::ofstream(single + ".options", std::ios::binary)
            << "--match-percentage=" << made.percentage << "\n";
        if (!rows || !library) {
            std::fprintf(stderr, "make_library: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
