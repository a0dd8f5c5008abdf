#pragma once

#include <sys/types.h>

// Whether the children that our children leave behind are handed to this process: it is the
// first process of its PID namespace (as in a container) or a child subreaper. Nobody else then
// collects what they leave when they end.
bool AdoptsOrphans();

// Collects the child as soon as it ends, so that it does not linger as a zombie; the caller
// never waits for it. Only children given here are collected: every other wait in the process
// keeps its child's exit status. Never blocks.
void ReapWhenEnded(pid_t child);
