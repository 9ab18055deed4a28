// make_collection_tree.cpp: writes a deterministic tree of Sokoban collection files for the
// speed benchmark: walled levels of realistic shapes from 5 x 5 to 50 x 50 and a few up to
// 100 x 100, with titles, authors and comments, in CR LF and LF files spread over subfolders.
//
//   make_collection_tree FOLDER [LEVELS]
//
// The same LEVELS (default 200000) always gives the same bytes. The number of levels written is
// printed on standard output and kept in FOLDER/LEVELS, which the benchmark reads back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// splitmix64: the same numbers on every platform and library.
struct Random {
    uint64_t state;
};

uint64_t next_random(Random& random) {
    uint64_t z = (random.state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A whole number from `low` to `high`, both included.
int random_between(Random& random, int low, int high) {
    return low + static_cast<int>(next_random(random) % static_cast<uint64_t>(high - low + 1));
}

bool chance(Random& random, int percent) { return random_between(random, 1, 100) <= percent; }

// Level sizes as collections have them: mostly rooms of 9 to 20 cells a side, some smaller or
// larger, a very few huge.
void choose_size(Random& random, int& rows, int& cols) {
    const int roll = random_between(random, 1, 1000);
    int low = 9;
    int high = 14;
    if (roll > 995) {
        low = 51;
        high = 100;
    } else if (roll > 900) {
        low = 21;
        high = 50;
    } else if (roll > 550) {
        low = 15;
        high = 20;
    } else if (roll <= 80) {
        low = 5;
        high = 8;
    }
    rows = random_between(random, low, high);
    cols = random_between(random, low, high);
}

// A room of `rows` x `cols`: floor carved as a union of rectangles and a few corridors,
// closed by walls, with boxes, goals and one player; cells outside the walls stay blank.
std::vector<std::string> make_level(Random& random, int rows, int cols) {
    std::vector<std::string> grid(static_cast<std::size_t>(rows), std::string(cols, 'x'));
    const int innerRows = rows - 2;
    const int innerCols = cols - 2;
    const int pieces = 1 + (innerRows * innerCols) / 24;
    int anchorRow = 1 + innerRows / 2;
    int anchorCol = 1 + innerCols / 2;
    for (int piece = 0; piece < pieces; piece++) {
        const int height = random_between(random, 1, innerRows < 4 ? innerRows : 4);
        const int width = random_between(random, 1, innerCols < 5 ? innerCols : 5);
        // Each piece touches the one before, so the floor stays connected.
        int top = anchorRow - random_between(random, 0, height - 1);
        int left = anchorCol - random_between(random, 0, width - 1);
        top = top < 1 ? 1 : (top + height > rows - 1 ? rows - 1 - height : top);
        left = left < 1 ? 1 : (left + width > cols - 1 ? cols - 1 - width : left);
        for (int r = top; r < top + height; r++) {
            for (int c = left; c < left + width; c++) {
                grid[r][c] = ' ';
            }
        }
        anchorRow = random_between(random, top, top + height - 1);
        anchorCol = random_between(random, left, left + width - 1);
    }
    // Pillars inside larger rooms.
    std::vector<std::pair<int, int>> floor;
    for (int r = 1; r < rows - 1; r++) {
        for (int c = 1; c < cols - 1; c++) {
            if (grid[r][c] == ' ') {
                floor.push_back({r, c});
            }
        }
    }
    for (std::size_t i = 0; i < floor.size() / 12; i++) {
        const auto cell = floor[next_random(random) % floor.size()];
        grid[cell.first][cell.second] = '#';
    }
    // Walls around the floor; the rest of the box is outside.
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            if (grid[r][c] != 'x') {
                continue;
            }
            bool nearFloor = false;
            for (int dr = -1; dr <= 1; dr++) {
                for (int dc = -1; dc <= 1; dc++) {
                    const int nr = r + dr;
                    const int nc = c + dc;
                    if (nr >= 0 && nr < rows && nc >= 0 && nc < cols && grid[nr][nc] == ' ') {
                        nearFloor = true;
                    }
                }
            }
            grid[r][c] = nearFloor ? '#' : 'x';
        }
    }
    floor.clear();
    for (int r = 1; r < rows - 1; r++) {
        for (int c = 1; c < cols - 1; c++) {
            if (grid[r][c] == ' ') {
                floor.push_back({r, c});
            }
        }
    }
    if (floor.size() < 3) {
        grid[floor[0].first][floor[0].second] = '@';
    } else {
        const int boxes = 1 + static_cast<int>(floor.size() / 10 > 20 ? 20 : floor.size() / 10);
        for (int box = 0; box < boxes; box++) {
            const auto at = floor[next_random(random) % floor.size()];
            const auto to = floor[next_random(random) % floor.size()];
            char& boxCell = grid[at.first][at.second];
            boxCell = boxCell == ' ' ? '$' : boxCell;
            char& goalCell = grid[to.first][to.second];
            goalCell = goalCell == ' ' ? '.' : (goalCell == '$' ? '*' : goalCell);
        }
        for (const auto& cell : floor) {
            char& player = grid[cell.first][cell.second];
            if (player == ' ' || player == '.') {
                player = player == ' ' ? '@' : '+';
                break;
            }
        }
    }
    // Outside cells are blank; trailing blanks are dropped as editors do.
    for (std::string& row : grid) {
        for (char& c : row) {
            c = c == 'x' ? ' ' : c;
        }
        row.erase(row.find_last_not_of(' ') + 1);
    }
    // Rows the floor never reached would end the level early: drop them.
    while (!grid.empty() && grid.back().empty()) {
        grid.pop_back();
    }
    while (!grid.empty() && grid.front().empty()) {
        grid.erase(grid.begin());
    }
    return grid;
}

const char* const authors[] = {"Anna Berg",    "Chen Wei",    "D. Okafor",  "Ines Duarte",
                               "K. Lindqvist", "Marek Nowak", "Ravi Menon", "Yuki Sato"};
const char* const words[] = {"Corner", "Depot",  "Spiral", "Twins",  "Garden", "Locks",
                             "Ladder", "Harbor", "Maze",   "Window", "Bridge", "Pocket"};

// One collection file's text: a header comment, then levels with their titles and authors.
std::string make_file(Random& random, int levels, int64_t& firstNumber, bool dashFloor) {
    std::string text = "; Generated collection for the speed benchmark\n; ";
    text += std::to_string(levels) + " levels\n\n";
    for (int level = 0; level < levels; level++) {
        const int64_t number = firstNumber++;
        if (chance(random, 60)) {
            text += "; " + std::to_string(number) + "\n\n";
        }
        int rows = 0;
        int cols = 0;
        choose_size(random, rows, cols);
        const int indent = chance(random, 10) ? random_between(random, 1, 3) : 0;
        for (std::string row : make_level(random, rows, cols)) {
            if (dashFloor) {
                for (char& c : row) {
                    c = c == ' ' ? '-' : c;
                }
            }
            text += std::string(indent, ' ') + row + "\n";
        }
        const int style = random_between(random, 0, 3);
        const std::string name =
            std::string(words[next_random(random) % 12]) + " " + std::to_string(number);
        const char* author = authors[next_random(random) % 8];
        if (style == 0) {
            text += "Title: " + name + "\nAuthor: " + author + "\n\n";
        } else if (style == 1) {
            text += "Title: " + name + "\n\n";
        } else if (style == 2) {
            text += "\n";
        } else {
            text += "Author: " + std::string(author) +
                    "\nComment:\nA level to read.\n"
                    "Comment-End:\n\n";
        }
    }
    return text;
}

std::string with_crlf(const std::string& text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 20);
    for (char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_collection_tree FOLDER [LEVELS]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const int64_t wanted = argc == 3 ? std::strtoll(argv[2], nullptr, 10) : 200000;
    if (wanted <= 0) {
        std::fprintf(stderr, "make_collection_tree: LEVELS must be a positive number\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) {
        std::fprintf(stderr, "make_collection_tree: cannot create %s\n", argv[1]);
        return 1;
    }
    Random random{20261216};
    const char* const endings[] = {".txt", ".xsb", ".sok"};
    int64_t written = 0;
    int fileNumber = 0;
    while (written < wanted) {
        int levels = random_between(random, 10, 400);
        if (levels > wanted - written) {
            levels = static_cast<int>(wanted - written);
        }
        const std::filesystem::path folder = root / ("set" + std::to_string(fileNumber / 40)) /
                                             (fileNumber % 3 == 0 ? "extra" : "main");
        std::filesystem::create_directories(folder, error);
        const std::string name =
            "collection" + std::to_string(fileNumber) + endings[next_random(random) % 3];
        const bool crlf = chance(random, 40);
        const bool dashFloor = chance(random, 10);
        int64_t firstNumber = written + 1;
        std::string text = make_file(random, levels, firstNumber, dashFloor);
        if (crlf) {
            text = with_crlf(text);
        }
        FILE* file = std::fopen((folder / name).string().c_str(), "wb");
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            std::fprintf(stderr, "make_collection_tree: cannot write %s\n", name.c_str());
            return 1;
        }
        std::fclose(file);
        written += levels;
        fileNumber++;
    }
    // A file the search passes over.
    FILE* notes = std::fopen((root / "README.md").string().c_str(), "wb");
    if (notes != nullptr) {
        std::fputs("Generated levels for the speed benchmark.\n", notes);
        std::fclose(notes);
    }
    FILE* count = std::fopen((root / "LEVELS").string().c_str(), "wb");
    if (count != nullptr) {
        std::fprintf(count, "%lld\n", static_cast<long long>(written));
        std::fclose(count);
    }
    std::printf("%lld\n", static_cast<long long>(written));
    return 0;
}
