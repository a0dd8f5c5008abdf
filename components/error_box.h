#pragma once

#include <string>

// The text that the error box shows for an exception's message: the message made valid UTF-8
// (converted from the locale's character set when it is not), a "." appended unless it is
// empty or ends in one, then the two lines that tell the user what the buttons do.
std::string ErrorBoxText(const std::string& message);

// Shows the modal error box with the error icon, the text, "OK" (the default, Enter presses
// it) and "Cancel". True only when the user pressed OK; Escape or closing the box is Cancel.
bool ShowErrorBox(const std::string& title, const std::string& text);
