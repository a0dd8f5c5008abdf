/*
 * Runs a TTimer for real spans of time and counts its OnTimer calls. The fixture makes a timer
 * that is switched off and has a counting handler, so a test first sets the interval, or a handler
 * of its own, and then switches it on. Time passes in RunFor and RunUntil; a test for silence
 * notes the count, lets time go by and compares.
 */
#include "components/timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/application.h"
#include "tests/support/gui_test.h"

using namespace std::chrono_literals;

namespace {

struct TimerTest : testing::Test {
  TimerTest() : timer(new TTimer(nullptr)) {
    timer->SetEnabled(false);
    timer->OnTimer = [this](TObject*) { ++ticks; };
  }
  std::unique_ptr<TTimer> timer;
  int ticks = 0;
};

TEST_F(TimerTest, FirstTickComesOneIntervalAfterSwitchingOn) {
  timer->SetInterval(400);
  timer->SetEnabled(true);
  RunFor(100ms);
  // 100 ms is a quarter of the interval, so a tick here could only come from the switching on
  // itself.
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(RunUntil([&] { return ticks >= 2; }));
}

TEST_F(TimerTest, SwitchingOffEndsTheRunAtOnce) {
  timer->SetInterval(50);
  timer->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 1; }));
  timer->SetEnabled(false);
  int seen = ticks;
  // Room for six more intervals of 50 ms, had the run gone on.
  RunFor(300ms);
  EXPECT_EQ(ticks, seen);
}

// A restart at every call would push the first tick away for ever.
TEST_F(TimerTest, SettingTheSameValueAgainChangesNothing) {
  timer->SetInterval(200);
  timer->SetEnabled(true);
  EXPECT_TRUE(RunUntil([&] {
    timer->SetEnabled(true);
    timer->SetInterval(200);
    return ticks >= 1;
  }));
  timer->SetEnabled(false);
  timer->SetEnabled(false);
  int seen = ticks;
  RunFor(400ms);
  EXPECT_EQ(ticks, seen);
}

TEST_F(TimerTest, HandlerThatSwitchesOffGetsNoFurtherTick) {
  timer->SetInterval(30);
  timer->OnTimer = [this](TObject*) {
    ++ticks;
    timer->SetEnabled(false);
  };
  timer->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 1; }));
  RunFor(200ms);
  EXPECT_EQ(ticks, 1);
}

// Off and on again inside the handler: one new run, not the old one beside it.
TEST_F(TimerTest, HandlerThatRestartsKeepsOneRun) {
  timer->SetInterval(100);
  timer->OnTimer = [this](TObject*) {
    ++ticks;
    timer->SetEnabled(false);
    timer->SetEnabled(true);
  };
  timer->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 1; }));
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  int seen = ticks;
  // Half an interval after the restart: a tick in this window would belong to a run that was
  // switched off.
  RunFor(50ms);
  EXPECT_EQ(ticks, seen);
}

TEST_F(TimerTest, DestroyedTimerNeverTicks) {
  int after = 0;
  timer->OnTimer = [&after](TObject*) { ++after; };
  timer->SetInterval(20);
  timer->SetEnabled(true);
  timer.reset();
  // Seven intervals of 20 ms pass after the timer is gone.
  RunFor(150ms);
  EXPECT_EQ(after, 0);
}

TEST_F(TimerTest, SenderIsTheTimer) {
  TObject* sender = nullptr;
  timer->OnTimer = [&sender](TObject* s) { sender = s; };
  timer->SetInterval(20);
  timer->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return sender != nullptr; }));
  EXPECT_EQ(sender, timer.get());
}

}  // namespace
