#pragma once

#include <functional>

// The program exit: procedures registered here run last-registered first when the program
// ends, on every road (the end of main or a halt).
void AddExitProc(std::function<void()> proc);
void RunExitProcs();

// Runs the program exit and ends the process with the exit code; never returns.
[[noreturn]] void Halt(int exit_code);
