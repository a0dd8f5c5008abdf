/*
 * Drives the input box as a user would and compares what InputBox and InputQuery give back. Both
 * block while the box is up, so each test first hands AnswerWhenShown a callback that inspects the
 * box, types into it and leaves it by a button, a key or a close request. The helpers find the
 * field and the prompt in the widget tree and type text one character at a time.
 */
#include "components/input_box.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/gui_test.h"

namespace {

using namespace std::chrono_literals;

const char* const Caption = "Gruss-Text";
const char* const Prompt = "Texteingabe:";

GtkEntry* FieldOf(GtkWindow* box) {
  GtkWidget* field = FindWidgetOfType(GTK_WIDGET(box), GTK_TYPE_ENTRY);
  return field ? GTK_ENTRY(field) : nullptr;
}

// The whole text has to match, so a label that merely contains the prompt is not found.
GtkWidget* FindLabel(GtkWidget* widget, const std::string& text) {
  return FindWidget(widget, [&](GtkWidget* w) {
    return GTK_IS_LABEL(w) && text == gtk_label_get_text(GTK_LABEL(w));
  });
}

// Types the text key by key into the window that has the keyboard.
void Type(GtkWindow* box, const std::string& text) {
  // Steps by character, not by byte: the two bytes C3 BC are one code point and so one key press.
  for (const gchar* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
    SendKey(GTK_WIDGET(box), gdk_unicode_to_keyval(g_utf8_get_char(p)));
  }
}

void ClearField(GtkWindow* box) {
  // The end position -1 stands for the end of the text, so the default goes whatever its length.
  gtk_editable_delete_text(GTK_EDITABLE(FieldOf(box)), 0, -1);
}

int Top(GtkWidget* widget) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  return allocation.y;
}

TEST(InputBoxTest, ShowsCaptionPromptAndDefaultInOrderCentredOnTheScreen) {
  // Shows that the checks in the callback ran; the returned default alone would not tell.
  bool answered = false;
  AnswerWhenShown(Caption, [&](GtkWindow* box) {
    answered = true;
    GtkEntry* field = FieldOf(box);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(gtk_entry_get_text(field), "Vorgabe");
    EXPECT_TRUE(gtk_entry_get_visibility(field));
    EXPECT_EQ(gtk_window_get_focus(box), GTK_WIDGET(field));
    EXPECT_TRUE(gtk_window_get_modal(box));
    GtkWidget* prompt = FindLabel(GTK_WIDGET(box), Prompt);
    GtkWidget* ok = FindButton(GTK_WIDGET(box), "OK");
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(FindButton(GTK_WIDGET(box), "Cancel"), nullptr);
    EXPECT_LT(Top(prompt), Top(GTK_WIDGET(field)));
    EXPECT_LT(Top(GTK_WIDGET(field)), Top(ok));
    EXPECT_TRUE(gtk_widget_has_default(ok));

    RunFor(200ms);  // lets the window manager settle the place
    GdkRectangle frame;
    gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(box)), &frame);
    GdkScreen* screen = gtk_window_get_screen(box);
    // Twice the distance between the two centres, which avoids halving odd sizes. A limit of 40
    // thus allows the box to be 20 pixels off.
    EXPECT_LE(std::abs(2 * frame.x + frame.width - gdk_screen_get_width(screen)), 40);
    EXPECT_LE(std::abs(2 * frame.y + frame.height - gdk_screen_get_height(screen)), 40);
    PressButton(box, "Cancel");
  });
  EXPECT_EQ(InputBox(Caption, Prompt, "Vorgabe"), "Vorgabe");
  EXPECT_TRUE(answered);
}

TEST(InputBoxTest, OkGivesTheTypedTextByteForByte) {
  struct Case {
    std::string typed;
    bool by_enter;
  };
  // The word with umlauts is written in two pieces because the letter e is a hex digit and would
  // join the escape before it. Blanks at both ends must survive, and an emptied field must give an
  // empty string, not the default.
  const Case cases[] = {
      {"Hallo", false},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       false},
      {"  zwei Leerzeichen  ", false},
      {"", false},
      {"Hallo", true},
  };
  for (const Case& c : cases) {
    AnswerWhenShown(Caption, [&](GtkWindow* box) {
      // The field starts with the default, which would otherwise stay in the result.
      ClearField(box);
      Type(box, c.typed);
      if (c.by_enter) {
        SendKey(GTK_WIDGET(box), GDK_Return);
      } else {
        PressButton(box, "OK");
      }
    });
    EXPECT_EQ(InputBox(Caption, Prompt, "Vorgabe"), c.typed) << (c.by_enter ? "Enter" : "OK");
  }
}

TEST(InputBoxTest, EveryOtherWayOutGivesTheDefault) {
  const std::pair<const char*, void (*)(GtkWindow*)> ways[] = {
      {"Cancel", [](GtkWindow* box) { PressButton(box, "Cancel"); }},
      {"Escape", [](GtkWindow* box) { SendKey(GTK_WIDGET(box), GDK_Escape); }},
      {"close", RequestClose},
  };
  for (const auto& [name, leave] : ways) {
    // The typed "anders" must be dropped in favour of an empty default too, so an empty result is
    // not mistaken for a missing one.
    for (const std::string default_value : {"", "Vorgabe"}) {
      AnswerWhenShown(Caption, [&](GtkWindow* box) {
        ClearField(box);
        Type(box, "anders");
        leave(box);
      });
      EXPECT_EQ(InputBox(Caption, Prompt, default_value), default_value) << name;
    }
  }
}

TEST(InputBoxTest, InputQueryTellsOkFromEveryOtherWayOut) {
  const std::pair<const char*, void (*)(GtkWindow*)> ways[] = {
      {"OK", [](GtkWindow* box) { PressButton(box, "OK"); }},
      {"Enter", [](GtkWindow* box) { SendKey(GTK_WIDGET(box), GDK_Return); }},
      {"Cancel", [](GtkWindow* box) { PressButton(box, "Cancel"); }},
      {"Escape", [](GtkWindow* box) { SendKey(GTK_WIDGET(box), GDK_Escape); }},
      {"close", RequestClose},
  };
  for (const auto& [name, leave] : ways) {
    const bool confirms = std::string(name) == "OK" || std::string(name) == "Enter";
    std::string field_at_start;
    AnswerWhenShown(Caption, [&](GtkWindow* box) {
      // Copied into a string before the field is cleared, since GTK's pointer belongs to the entry
      // and its text changes next.
      field_at_start = gtk_entry_get_text(FieldOf(box));
      ClearField(box);
      Type(box, "anders");
      leave(box);
    });
    std::string value = "Vorgabe";
    EXPECT_EQ(InputQuery(Caption, Prompt, value), confirms) << name;
    EXPECT_EQ(field_at_start, "Vorgabe") << name;
    // The variable serves as both default and result: it becomes "anders" after OK or Enter and
    // stays "Vorgabe" after the other three.
    EXPECT_EQ(value, confirms ? "anders" : "Vorgabe") << name;
  }
}

gboolean CountKey(GtkWidget*, GdkEventKey*, gpointer count) {
  ++*static_cast<int*>(count);
  // FALSE lets the key go on to the window's other handlers, so counting does not change what it
  // does.
  return FALSE;
}

TEST(InputBoxTest, OtherWindowsGetNoKeysWhileItIsShown) {
  GtkWidget* main_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  int keys = 0;
  g_signal_connect(main_window, "key-press-event", G_CALLBACK(CountKey), &keys);
  gtk_widget_show(main_window);
  RunUntil([&] { return gtk_widget_get_mapped(main_window) != FALSE; });
  // A first key before the box opens proves that the counter works, so that a count still at 1
  // afterwards means the second key was held back.
  SendKey(main_window, GDK_x);
  ASSERT_EQ(keys, 1);

  AnswerWhenShown(Caption, [&](GtkWindow* box) {
    SendKey(main_window, GDK_x);
    // Gives a key that was merely delayed time to be counted before the box closes.
    RunFor(100ms);
    PressButton(box, "Cancel");
  });
  EXPECT_EQ(InputBox(Caption, Prompt, ""), "");
  EXPECT_EQ(keys, 1);
  gtk_widget_destroy(main_window);
}

}  // namespace
