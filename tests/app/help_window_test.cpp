#include <cstdio>
#include <cstdlib>

#include "app/help_text.h"
#include "components/application.h"
#include "components/memo.h"
#include "tests/app/greeting_window.h"
#include "tests/support/gui_test.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string Rgb(const GdkColor& c) {
  char text[16];
  std::snprintf(text, sizeof text, "%d,%d,%d", c.red >> 8, c.green >> 8, c.blue >> 8);
  return text;
}

// Under a theme whose buttons differ from its windows: whether the help window's background is
// the buttons' face; tells on stderr what it found.
bool HelpWindowTakesTheButtonFace() {
  gtk_rc_parse_string(
      "style \"vimelo-test-face\" { bg[NORMAL] = \"#3366aa\" }\n"
      "class \"GtkButton\" style \"vimelo-test-face\"\n");
  Application->CreateForm(FormVimelo);
  Application->CreateForm(FormHilfeLizenz);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* button = gtk_button_new_with_label("OK");
  gtk_container_add(GTK_CONTAINER(window), button);
  gtk_widget_ensure_style(button);
  gtk_widget_ensure_style(FormHilfeLizenz->Handle());
  const std::string face = Rgb(gtk_widget_get_style(button)->bg[GTK_STATE_NORMAL]);
  const std::string plain = Rgb(gtk_widget_get_style(window)->bg[GTK_STATE_NORMAL]);
  const std::string help =
      Rgb(gtk_widget_get_style(FormHilfeLizenz->Handle())->bg[GTK_STATE_NORMAL]);
  std::fprintf(stderr, "button face %s, plain window %s, help window %s\n", face.c_str(),
               plain.c_str(), help.c_str());
  return face == "51,102,170" && plain != face && help == face;
}

class HelpWindowTest : public GreetingWindowTest {
 protected:
  void SetUp() override {
    GreetingWindowTest::SetUp();
    WriteGoodGreeting();
  }
};

}  // namespace

// What H shows: the whole help text, which the keys typed into it leave as it is, on cream.
TEST_F(HelpWindowTest, ShowsTheHelpTextReadOnlyOnCream) {
  CreateWindows();
  ShowMainWindow();
  std::string shown;
  std::string after_typing;
  std::string base;
  bool typed_into_the_memo = false;
  CloseHelpWindowWhenShown([&] {
    GtkWidget* view = FormHilfeLizenz->Memo->FocusHandle();
    shown = TextViewText(view);
    base = Rgb(gtk_widget_get_style(view)->base[GTK_STATE_NORMAL]);
    GtkWidget* help = FormHilfeLizenz->Handle();
    typed_into_the_memo = gtk_window_get_focus(GTK_WINDOW(help)) == view;
    for (guint key : {GDK_KEY_x, GDK_KEY_Return, GDK_KEY_Delete, GDK_KEY_space}) SendKey(help, key);
    RunFor(std::chrono::milliseconds(50));
    after_typing = TextViewText(view);
  });
  SendKey(FormVimelo->Handle(), KeyvalOf('H'));
  ASSERT_EQ(HelpLines.size(), 71u);
  EXPECT_EQ(shown, Joined(HelpLines));
  EXPECT_TRUE(typed_into_the_memo);
  EXPECT_EQ(after_typing, shown);
  EXPECT_EQ(base, "255,251,240");
}

// The theme stays with the process that parses it, so a child of its own does.
TEST_F(HelpWindowTest, BackgroundIsTheThemesButtonFace) {
  EXPECT_EXIT(std::exit(HelpWindowTakesTheButtonFace() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
