#include "tests/app/greeting_window.h"
#include "tests/support/gui_test.h"

namespace {

bool IsCream(GtkWidget* widget) {
  const GdkColor& c = gtk_widget_get_style(widget)->bg[GTK_STATE_NORMAL];
  return c.red >> 8 == 255 && c.green >> 8 == 251 && c.blue >> 8 == 240;
}

}  // namespace

// The bar and the panel in it, behind the running text.
TEST_F(GreetingWindowTest, StatusBarIsCream) {
  WriteGoodGreeting();
  CreateWindows();
  ShowMainWindow();
  GtkWidget* bar = FormVimelo->StatusBar->Handle();
  GtkWidget* label = FindWidgetOfType(bar, GTK_TYPE_LABEL);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(IsCream(bar));
  EXPECT_TRUE(IsCream(gtk_widget_get_parent(label)));
}
