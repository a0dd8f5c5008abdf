#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "components/application.h"
#include "tests/support/gui_test.h"

namespace {

// An answer scheduled by a test that ended before its window showed would otherwise run in a
// later test, with the first test's locals long gone.
class ForgetAnswers : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { ForgetPendingAnswers(); }
};

}  // namespace

// GUI tests share one display connection, so a death test must not fork it: the child starts
// afresh and opens its own.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gtk_init(&argc, &argv);
  Application->Initialize();
  testing::UnitTest::GetInstance()->listeners().Append(new ForgetAnswers);
  return RUN_ALL_TESTS();
}
