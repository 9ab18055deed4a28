// arguments_fuzzer.cpp: a command line of any words, parsed into the options as boxhound does.
// Input: the words, each ended by a NUL.
#include <string>
#include <vector>

#include "base/options.h"
#include "cli/arguments.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"boxhound"};
    std::string word;
    for (std::size_t i = 0; i < size; i++) {
        if (data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    std::vector<char*> argv;
    for (std::string& each : words) {
        argv.push_back(&each[0]);
    }
    argv.push_back(nullptr);
    // The parser's messages go to the recording front end, kept off standard error.
    recorded.quiet = true;
    CommandLine commandLine;
    std::string error;
    if (parse_command_line(static_cast<int>(words.size()), argv.data(), commandLine, error)) {
        // What was accepted lies in its range.
        for (const OptionSpec& option : optionTable) {
            const int32_t value = commandLine.options.*option.member;
            if (value < option.minimum || value > option.maximum) {
                __builtin_trap();
            }
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
