#pragma once

#include <string>
#include <vector>

// Splits a command line into words at runs of spaces, backspaces and line feeds. A double or
// single quote starts a stretch that is not split, ended by the same quote; a word that begins
// and ends with the same quote loses both; empty words are dropped.
std::vector<std::string> SplitCommandLine(const std::string& command_line);

// Starts a program without waiting for it. Either CommandLine is split into words, or, when
// Executable is set, Executable and Parameters are used as they are, so that a word may hold
// any byte. The caller never waits for the started program, and it never lingers as a zombie:
// it runs as the child of a go-between that ends at once, or, in a process to which orphans
// are handed (the first of its PID namespace, a child subreaper), as a child that is collected
// when it ends.
class TProcess {
 public:
  std::string CommandLine;
  std::string Executable;
  std::vector<std::string> Parameters;

  // Raises EProcess: "Cannot execute empty command-line", "Executable not found: \"name\"",
  // "Failed to Fork process".
  void Execute();
};

// Finds the program for a first word: unchanged when an entry of that name exists, else the
// first directory of PATH that holds one. Empty when there is none.
std::string FindExecutable(const std::string& name);
