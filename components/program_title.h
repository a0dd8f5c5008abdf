#pragma once

#include <string>

// The title of an application that is given none: the executable's file name after the last
// '/', cut before the last '.' in it. A '\' is an ordinary character of a file name here.
std::string TitleFromExecutable(const std::string& executable_path);
