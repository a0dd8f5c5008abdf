#pragma once

#include <string>

// A modal box with the information icon, the text and one OK button, titled with the
// application's title; returns once the user has closed it. A carriage return in the text
// starts a new line.
void ShowMessage(const std::string& text);
