// settings_fuzzer.cpp: a settings file of any bytes, read as the window reads it; what is read
// is written and read back unchanged.
#include <string>

#include "base/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SettingsRecord record;
    parse_settings_text(std::string(reinterpret_cast<const char*>(data), size), record);
    const std::string written = settings_file_text(record);
    SettingsRecord again;
    again.x = again.y = again.width = again.height = 12345;
    parse_settings_text(written, again);
    if (settings_file_text(again) != written) {
        __builtin_trap();
    }
    return 0;
}
