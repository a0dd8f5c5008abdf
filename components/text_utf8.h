#pragma once

#include <string>

// What GTK can draw of a byte string: its valid UTF-8 sequences in order, every other byte
// (a stray byte, a character cut off at either end) and NUL left out. The bytes themselves
// stay as they are wherever they are stored.
std::string DrawableCopy(const std::string& bytes);
