#pragma once

#include <string>
#include <vector>

// The help and licence text of the help window, one entry a line (UTF-8, no line ends).
extern const std::vector<std::string> HelpLines;
