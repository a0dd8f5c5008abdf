#pragma once

#include <string>

// Asks for one line of text in a modal dialog centred on the screen, titled caption, with the
// prompt above a field preset to default_value. Gives the field's text, byte for byte as the
// toolkit holds it (UTF-8), when the user presses OK, and default_value on any other way out.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& default_value);

// The same box with the field preset to value, for a caller that must know how the user left
// it: true on OK, with the field's text in value; false on any other way out, value unchanged.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
