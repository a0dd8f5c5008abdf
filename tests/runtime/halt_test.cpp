/*
 * Checks that exit procedures run last registered first, and that Halt runs them, flushes stdio
 * and ends the process with its code. Halt does not return, so it runs in the child process of a
 * death test.
 */
#include "runtime/halt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/runtime/scratch.h"

namespace {

TEST(ProgramExit, RunsEachProcedureOnceLastRegisteredFirst) {
  std::string trace;
  AddExitProc([&] { trace += "first "; });
  AddExitProc([&] {
    trace += "second ";
    AddExitProc([&] { trace += "added-while-running "; });
  });
  RunExitProcs();
  RunExitProcs();
  EXPECT_EQ(trace, "second added-while-running first ");
}

TEST(HaltDeathTest, RunsTheProgramExitAndEndsWithTheCode) {
  auto halt = [] {
    AddExitProc([] { std::fputs("released-first-unit ", stderr); });
    AddExitProc([] { std::fputs("destroyed-forms ", stderr); });
    Halt(3);
  };
  EXPECT_EXIT(halt(), ::testing::ExitedWithCode(3), "^destroyed-forms released-first-unit $");
}

TEST(HaltDeathTest, FlushesBufferedOutput) {
  ScratchFolder folder;
  std::string path = folder / "stdout";
  auto halt = [&] {
    // Output to a file is buffered in full, so the word below gets there only by a flush at the
    // end.
    if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::abort();
    std::fputs("unflushed", stdout);
    Halt(0);
  };
  EXPECT_EXIT(halt(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadBytes(path), "unflushed");
}

}  // namespace
