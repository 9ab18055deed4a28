// usage.h: the text of boxhound --help.
#pragma once

#include <string>

// The usage text, every option with its default.
std::string usage_text();
