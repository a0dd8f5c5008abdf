/*
 * Checks the text of the error box and then the box itself, by throwing exceptions inside Guarded
 * and answering the window that appears. The box tests first register an answer with
 * AnswerWhenShown and then call Fail, because the throwing call does not come back until the box
 * has been answered. What the answer finds is copied into locals and compared after that. Answers
 * that end the program run as death tests, where the exit code tells a proper end from a call that
 * returned.
 */
#include "components/error_box.h"

#include <gtest/gtest.h>

#include <thread>

#include "components/application.h"
#include "runtime/exceptions.h"
#include "tests/support/gui_test.h"

namespace {

// The carriage returns matter for the layout: the two in front end the message's line and leave an
// empty one, so message, blank, OK line and Cancel line make four.
const std::string kLines =
    "\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program.";

struct TextCase {
  std::string message;
  std::string text;
};

TEST(ErrorBoxText, AppendsOneDotAndTheTwoLines) {
  const TextCase cases[] = {
      {"Datei fehlt", "Datei fehlt." + kLines},
      {"Datei fehlt.", "Datei fehlt." + kLines},
      {"", kLines},
      {"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F." + kLines},
  };
  // An empty message gets no dot, and one that already ends in a dot gets no second one: both
  // "Datei fehlt" and "Datei fehlt." give "Datei fehlt." before the two lines.
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.text) << c.message;
}

// The locale's character set is read once per thread, so the conversion runs on a fresh one.
TEST(ErrorBoxText, ConvertsAMessageInTheLocaleCharacterSet) {
  std::string text;
  // The variable has to be set before the thread starts and may go only after the join, which also
  // makes it correct to read text here.
  setenv("CHARSET", "ISO-8859-1", 1);
  std::thread([&text] { text = ErrorBoxText("\xC4rger"); }).join();
  unsetenv("CHARSET");
  EXPECT_EQ(text, "\xC3\x84rger." + kLines);
}

TEST(ErrorBoxText, MakesAnUnconvertibleMessageValid) {
  std::string text = ErrorBoxText("a\xFF");
  EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));
  EXPECT_EQ(text.substr(0, 1), "a");
  // What replaces the bad byte is left open. The tail is cut one character longer than kLines, so
  // that it takes in the dot as well.
  EXPECT_EQ(text.substr(text.size() - kLines.size() - 1), "." + kLines);
}

// The exception must be thrown inside the callback, since Guarded is what turns it into a box. An
// answer has to be registered before this is called.
void Fail(const std::string& message) {
  Guarded([&message] { throw Exception(message); });
}

GtkWidget* Focus(GtkWindow* box) {
  return gtk_window_get_focus(box);
}

struct Seen {
  std::vector<std::string> labels;
  int lines = 0;
  bool error_icon = false;
  bool ok_is_default = false;
  bool cancel_found = false;
  bool modal = false;
};

// What the user sees of the box, then Enter.
void Inspect(GtkWindow* box, Seen& seen) {
  seen.labels = LabelTexts(GTK_WIDGET(box));
  GtkMessageType type;
  g_object_get(box, "message-type", &type, nullptr);
  seen.error_icon = type == GTK_MESSAGE_ERROR;
  GtkWidget* ok = FindButton(GTK_WIDGET(box), "OK");
  // The null check on ok comes first, so a missing button gives false instead of a call on a null
  // widget.
  seen.ok_is_default = ok && gtk_widget_has_default(ok) && Focus(box) == ok;
  seen.cancel_found = FindButton(GTK_WIDGET(box), "Cancel") != nullptr;
  seen.modal = gtk_window_get_modal(box);
  GtkWidget* label = nullptr;
  g_object_get(box, "message-area", &label, nullptr);
  GList* children = gtk_container_get_children(GTK_CONTAINER(label));
  // The count covers wrapped lines too, so a message line broken for width would also raise it.
  // The list is freed afterwards but not its widgets, while the label came with a reference of its
  // own that must be dropped.
  seen.lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(children->data)));
  g_list_free(children);
  g_object_unref(label);
  // Enter comes last because it answers the box; everything above needs the widgets still in
  // place.
  SendKey(GTK_WIDGET(box), GDK_KEY_Return);
}

TEST(ErrorBox, ShowsTitleTextIconAndButtonsAndEnterGoesOn) {
  Seen seen;
  AnswerWhenShown(Application->EffectiveTitle(), [&seen](GtkWindow* box) { Inspect(box, seen); });
  Fail("Bild fehlt");
  EXPECT_EQ(Application->EffectiveTitle(), "components_tests");
  EXPECT_TRUE(seen.error_icon);
  EXPECT_TRUE(seen.ok_is_default);
  EXPECT_TRUE(seen.cancel_found);
  EXPECT_TRUE(seen.modal);
  ASSERT_FALSE(seen.labels.empty());
  EXPECT_EQ(seen.labels.front(), "Bild fehlt." + kLines);
  EXPECT_EQ(seen.lines, 4);  // each carriage return starts a line
  EXPECT_TRUE(VisibleWindowsTitled(Application->EffectiveTitle()).empty());

  // The report is over: the next exception gets a box of its own.
  AnswerWhenShown(Application->EffectiveTitle(), [&seen](GtkWindow* box) { Inspect(box, seen); });
  Fail("");
  EXPECT_EQ(seen.labels.front(), kLines);
}

// What the window manager does for a newly shown box; under the test display it may not.
void GiveFocus(GtkWindow* box) {
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  // gdk_event_free drops a reference on the event's window, so the event must be given one of its
  // own.
  event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(box))));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

TEST(ErrorBox, ArrowKeysMoveBetweenTheButtons) {
  GtkWidget* after_right = nullptr;
  GtkWidget* after_left = nullptr;
  GtkWidget* cancel = nullptr;
  GtkWidget* ok = nullptr;
  int ok_x = 0;
  int cancel_x = 0;
  AnswerWhenShown(Application->EffectiveTitle(), [&](GtkWindow* box) {
    ok = FindButton(GTK_WIDGET(box), "OK");
    cancel = FindButton(GTK_WIDGET(box), "Cancel");
    GiveFocus(box);
    // Positions are read while the box is up. After Fail the button pointers are merely compared,
    // not followed.
    ok_x = ok->allocation.x;
    cancel_x = cancel->allocation.x;
    SendKey(GTK_WIDGET(box), GDK_KEY_Right);
    after_right = Focus(box);
    SendKey(GTK_WIDGET(box), GDK_KEY_Left);
    after_left = Focus(box);
    // Focus is back on OK by now. Enter on Cancel would end the test program.
    SendKey(GTK_WIDGET(box), GDK_KEY_Return);
  });
  Fail("x");
  ASSERT_NE(ok, nullptr);
  EXPECT_NE(after_right, ok);
  EXPECT_EQ(after_left, ok);
  // Cancel sits to the right of OK, so Right reaches it.
  EXPECT_EQ(after_right, cancel);
  ASSERT_NE(cancel, nullptr);
  EXPECT_GT(cancel_x, ok_x);
}

void AnswerAndFail(std::function<void(GtkWindow*)> answer) {
  AnswerWhenShown(Application->EffectiveTitle(), std::move(answer));
  Fail("Abbruch");
  std::exit(1);  // not reached when the answer ends the program
}

using ErrorBoxDeathTest = testing::Test;

// Each statement runs in a child process, so its exit leaves the other tests running. The empty
// pattern accepts whatever is written to stderr.
TEST_F(ErrorBoxDeathTest, EscapeCancelAndCloseEndTheProgramWithZero) {
  EXPECT_EXIT(AnswerAndFail([](GtkWindow* box) { SendKey(GTK_WIDGET(box), GDK_KEY_Escape); }),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(AnswerAndFail([](GtkWindow* box) {
                gtk_button_clicked(GTK_BUTTON(FindButton(GTK_WIDGET(box), "Cancel")));
              }),
              testing::ExitedWithCode(0), "");
  EXPECT_EXIT(AnswerAndFail([](GtkWindow* box) { RequestClose(box); }), testing::ExitedWithCode(0),
              "");
}

TEST_F(ErrorBoxDeathTest, ExceptionWhileTheBoxIsShownEndsTheProgramWithZero) {
  EXPECT_EXIT(AnswerAndFail([](GtkWindow*) {
                // Thrown from within the first box's answer. Code 2 would mean that this nested
                // call returned, code 1 that the outer one did.
                Fail("zweite");
                std::exit(2);  // a second box instead of the end
              }),
              testing::ExitedWithCode(0), "");
}

TEST_F(ErrorBoxDeathTest, UnknownExceptionIsReportedToo) {
  EXPECT_EXIT(
      {
        AnswerWhenShown(Application->EffectiveTitle(),
                        [](GtkWindow* box) { SendKey(GTK_WIDGET(box), GDK_KEY_Escape); });
        Guarded([] { throw 42; });
        std::exit(1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
