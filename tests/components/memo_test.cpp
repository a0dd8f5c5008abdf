/*
 * Checks a memo on a form: its text, its look, and when its text view is put into the scrolled
 * window. Handle gives that scrolled window and FocusHandle the view inside it. The fixture leaves
 * the form hidden, so each test can set lines first and call Show when it needs layout, focus or
 * keys. Sizes come from the main loop, which is why they are polled.
 */
#include "components/memo.h"

#include <gtest/gtest.h>

#include "components/form.h"
#include "tests/support/gui_test.h"

namespace {

// Colour, size and read-only state are given while the form is hidden and must still hold once it
// is shown.
struct MemoTest : testing::Test {
  MemoTest() : form(nullptr) {
    form.SetClientWidth(583);
    form.SetClientHeight(344);
    memo = new TMemo(&form);
    memo->SetBounds(8, 8, 568, 328);
    memo->SetColor(clCream);
    memo->SetReadOnly(true);
    memo->SetParent(&form);
    form.SetActiveControl(memo);
  }
  // Also used before the form is shown, so FocusHandle has to give a view even then.
  GtkTextView* View() const { return GTK_TEXT_VIEW(memo->FocusHandle()); }
  TForm form;
  TMemo* memo;
};

TEST_F(MemoTest, ShowsItsLinesWithTheirBlanksAndKeepsThemWhenTypedInto) {
  const std::vector<std::string> lines = {"Hilfetext f\xC3\xBCr", "", "  (empfohlen:  /home) ",
                                          "4. Abbruck mit Strg+C  "};
  memo->SetLines(lines);
  const std::string text =
      "Hilfetext f\xC3\xBCr\n\n  (empfohlen:  /home) \n4. Abbruck mit Strg+C  ";
  EXPECT_EQ(memo->Text(), text);
  form.Show();
  RunUntil([&] { return gtk_widget_get_mapped(memo->Handle()); });
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(form.Handle())), memo->FocusHandle());
  // The view has the focus, so a letter, a line break and a deletion all reach it; being
  // read-only, it must ignore each of them.
  SendKey(form.Handle(), GDK_KEY_x);
  SendKey(form.Handle(), GDK_KEY_Return);
  SendKey(form.Handle(), GDK_KEY_BackSpace);
  EXPECT_EQ(memo->Text(), text);
  // Lines must come back as they were given: the empty second line and the blanks at either end of
  // a line are kept, and no line is added at the end.
  EXPECT_EQ(memo->Lines(), lines);
}

TEST_F(MemoTest, WrapsAtWordsScrollsAsNeededOnCream) {
  EXPECT_EQ(gtk_text_view_get_wrap_mode(View()), GTK_WRAP_WORD);
  GtkPolicyType horizontal, vertical;
  gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(memo->Handle()), &horizontal, &vertical);
  EXPECT_EQ(horizontal, GTK_POLICY_AUTOMATIC);
  EXPECT_EQ(vertical, GTK_POLICY_AUTOMATIC);
  GdkColor base = gtk_widget_get_style(memo->FocusHandle())->base[GTK_STATE_NORMAL];
  EXPECT_EQ(base.red >> 8, 255);
  EXPECT_EQ(base.green >> 8, 251);
  EXPECT_EQ(base.blue >> 8, 240);

  // A long paragraph needs more lines than it has, and no horizontal scrolling.
  std::string paragraph;
  // 200 characters a paragraph are too wide for the memo, and 60 of them too high, so wrapping and
  // vertical scrolling are both put to use.
  for (int i = 0; i < 40; ++i) paragraph += "Wort ";
  memo->SetLines(std::vector<std::string>(60, paragraph));
  form.Show();
  GtkAdjustment* h = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(memo->Handle()));
  GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(memo->Handle()));
  EXPECT_TRUE(RunUntil([&] {
    // The horizontal page size is zero before layout, and the comparison below would then hold as
    // 0 <= 0 without showing anything.
    return gtk_adjustment_get_upper(v) > gtk_adjustment_get_page_size(v) &&
           gtk_adjustment_get_page_size(h) > 0;
  }));
  EXPECT_LE(gtk_adjustment_get_upper(h), gtk_adjustment_get_page_size(h));
}

// While its form is hidden the memo lays nothing out (a text view lays out its text and loads
// its font as soon as it sits in its scrolled window); shown, it has everything given before.
TEST_F(MemoTest, MakesItsViewOnlyWhenShownWithWhatWasGivenBefore) {
  memo->SetLines({"Hilfetext f\xC3\xBCr Vimelo", "", "  (empfohlen:  /home) "});
  const std::string text = "Hilfetext f\xC3\xBCr Vimelo\n\n  (empfohlen:  /home) ";
  // Runs the main loop while the form is hidden, so that a view added by a delayed step would be
  // noticed.
  RunFor(std::chrono::milliseconds(20));
  EXPECT_EQ(gtk_bin_get_child(GTK_BIN(memo->Handle())), nullptr);
  EXPECT_EQ(memo->Text(), text);

  form.Show();
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(memo->Handle()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, memo->FocusHandle());
  EXPECT_TRUE(RunUntil([&] {
    GtkAllocation a;
    gtk_widget_get_allocation(view, &a);
    // A little less than the 568 x 328 given, which leaves room for borders.
    return gtk_widget_get_mapped(view) && a.width > 500 && a.height > 300;
  }));
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(form.Handle())), view);
  EXPECT_EQ(TextViewText(view), text);
  EXPECT_EQ(gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(view)), GTK_WRAP_WORD);
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(view)));
  GdkColor base = gtk_widget_get_style(view)->base[GTK_STATE_NORMAL];
  // Packs the upper byte of each channel into one number: 255, 251 and 240 give 0xFFFBF0.
  EXPECT_EQ((base.red >> 8) << 16 | (base.green >> 8) << 8 | base.blue >> 8, 0xFFFBF0);

  // Once it is made, the view follows later changes at once.
  memo->SetReadOnly(false);
  EXPECT_TRUE(gtk_text_view_get_editable(GTK_TEXT_VIEW(view)));
  memo->SetLines({"neu"});
  EXPECT_EQ(TextViewText(view), "neu");
}

}  // namespace
