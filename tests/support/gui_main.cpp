#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "components/application.h"

// GUI tests share one display connection, so a death test must not fork it: the child starts
// afresh and opens its own.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gtk_init(&argc, &argv);
  Application->Initialize();
  return RUN_ALL_TESTS();
}
