#pragma once

#include <string>
#include <vector>

// The app tests run from a program folder of their own: before main, the test binary copies
// itself into a fresh temporary folder whose name holds a space and runs from there, so that
// the greeting files beside "the executable" are the test's. A stand-in `konsole` that
// records its words comes first on PATH.
namespace program_folder {

std::string Dir();  // the program folder, with its trailing '/'
std::string Path(const std::string& name);

// Removes the three greeting files and forgets what the stand-in recorded.
void Clear();
// A small real JPEG of the given size.
void WriteJpeg(const std::string& path, int width, int height);

// The calls that reached the stand-in `konsole`, one list of words a call.
std::vector<std::vector<std::string>> KonsoleCalls();
// Waits until at least n calls have been recorded.
bool WaitForKonsoleCalls(std::size_t n);
// Takes the stand-in off PATH, so that no `konsole` can be found; Restore puts it back.
void HideKonsole();
void RestoreKonsole();

}  // namespace program_folder
