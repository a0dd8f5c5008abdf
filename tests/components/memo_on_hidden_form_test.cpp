// A memo on a form that stays hidden until later, as the help window's does at start-up.
#include <gtest/gtest.h>

#include "components/form.h"
#include "components/memo.h"
#include "tests/support/gui_test.h"

namespace {

std::string BufferText(GtkWidget* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string result(text);
  g_free(text);
  return result;
}

// While its form is hidden the memo lays nothing out (a text view lays out its text and loads
// its font as soon as it sits in its scrolled window); shown, it has everything given before.
TEST(MemoOnAHiddenFormTest, MakesItsViewOnlyWhenShownWithWhatWasGivenBefore) {
  TForm form(nullptr);
  form.SetClientWidth(583);
  form.SetClientHeight(344);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetBounds(8, 8, 568, 328);
  memo->SetColor(clCream);
  memo->SetLines({"Hilfetext f\xC3\xBCr Vimelo", "", "  (empfohlen:  /home) "});
  memo->SetReadOnly(true);
  form.SetActiveControl(memo);
  const std::string text = "Hilfetext f\xC3\xBCr Vimelo\n\n  (empfohlen:  /home) ";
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
    return gtk_widget_get_mapped(view) && a.width > 500 && a.height > 300;
  }));
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(form.Handle())), view);
  EXPECT_EQ(BufferText(view), text);
  EXPECT_EQ(gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(view)), GTK_WRAP_WORD);
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(view)));
  GdkColor base = gtk_widget_get_style(view)->base[GTK_STATE_NORMAL];
  EXPECT_EQ((base.red >> 8) << 16 | (base.green >> 8) << 8 | base.blue >> 8, 0xFFFBF0);

  // Once it is made, the view follows later changes at once.
  memo->SetReadOnly(false);
  EXPECT_TRUE(gtk_text_view_get_editable(GTK_TEXT_VIEW(view)));
  memo->SetLines({"neu"});
  EXPECT_EQ(BufferText(view), "neu");
}

}  // namespace
