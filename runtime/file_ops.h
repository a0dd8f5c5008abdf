#pragma once

#include <string>

// The path of the running executable as /proc/self/exe names it, read once and then kept.
// Empty when the link cannot be read or does not name an absolute path.
const std::string& ExecutablePath();

// The path up to and including its last '/' or '\'; empty when it holds neither.
std::string ExtractFilePath(const std::string& path);

// The path after its last '/' or '\'.
std::string ExtractFileName(const std::string& path);

// The file name without its folder and without its last extension ("a/b.c.d" -> "b.c").
std::string ExtractFileNameOnly(const std::string& path);

// True when something of any kind exists under the path, following symbolic links.
bool FileExists(const std::string& path);

// The target that a symbolic link names, read whole; empty when the path is no readable link.
std::string ReadSymbolicLink(const std::string& path);

// Copies source over destination. Never throws, never reports: the destination either
// keeps its former content or holds the source's bytes whole. Gives whether it copied.
bool CopyFile(const std::string& source, const std::string& destination);
