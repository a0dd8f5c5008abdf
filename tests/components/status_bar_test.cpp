#include "components/status_bar.h"

#include <gtest/gtest.h>

#include "components/form.h"
#include "tests/support/gui_test.h"

namespace {

const std::string kKeyHelpLine =
    "B|b-->Auswahl jpg-Bild   T|t-->Eingabe Text   M|m-->Auswahl mp3-Musik   H|h-->Hilfe/Lizenz  "
    " Esc-->Ende";

float XAlign(GtkWidget* widget) {
  gfloat x = 0;
  gtk_misc_get_alignment(GTK_MISC(widget), &x, nullptr);
  return x;
}

// The status bar of the main window, shown.
struct StatusBarTest : testing::Test {
  StatusBarTest() : form(nullptr) {
    form.SetBorderStyle(bsNone);
    form.SetClientWidth(679);
    form.SetClientHeight(451);
    bar = new TStatusBar(&form);
    bar->SetBounds(0, 430, 679, 21);
    bar->SetColor(clCream);
    bar->SetSimplePanel(false);
    panel = bar->Panels().Add();
    panel->SetWidth(100);
    panel->SetText(kKeyHelpLine);
    bar->SetParent(&form);
    form.Show();
    RunUntil([&] { return gtk_widget_get_mapped(Label()); });
  }
  GtkWidget* Label() const { return FindWidgetOfType(bar->Handle(), GTK_TYPE_LABEL); }
  std::string Shown() const { return gtk_label_get_text(GTK_LABEL(Label())); }
  int TextWidth() const {
    int width = 0;
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(Label())), &width, nullptr);
    return width;
  }

  TForm form;
  TStatusBar* bar;
  TStatusPanel* panel;
};

TEST_F(StatusBarTest, SameBytesChangeAndRedrawNothing) {
  unsigned before = panel->RedrawCount();
  panel->SetText(kKeyHelpLine);
  EXPECT_EQ(panel->RedrawCount(), before);
  panel->SetText(kKeyHelpLine.substr(1) + " ");
  EXPECT_EQ(panel->RedrawCount(), before + 1);
  EXPECT_EQ(Shown(), kKeyHelpLine.substr(1) + " ");
}

TEST_F(StatusBarTest, OnePanelSpansTheBarInASunkenFrame) {
  GtkWidget* frame = FindWidgetOfType(bar->Handle(), GTK_TYPE_FRAME);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(gtk_frame_get_shadow_type(GTK_FRAME(frame)), GTK_SHADOW_IN);
  GtkAllocation a;
  gtk_widget_get_allocation(frame, &a);
  EXPECT_GE(a.width, 670);
  gtk_widget_get_allocation(bar->Handle(), &a);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 430);
  EXPECT_EQ(a.width, 679);
  EXPECT_EQ(a.height, 21);
  EXPECT_EQ(XAlign(Label()), 0.0f);
}

// Any line of the same number of ASCII characters fits as the key help line does, so the
// ticker's right end, where its new bytes come in, stays in sight.
TEST_F(StatusBarTest, TickerLineFitsTheBarWhole) {
  GtkAllocation a;
  gtk_widget_get_allocation(Label(), &a);
  EXPECT_EQ(Shown(), kKeyHelpLine);
  EXPECT_LE(TextWidth(), a.width);
  panel->SetText(std::string(103, 'W'));
  EXPECT_LE(TextWidth(), a.width);
  panel->SetText(std::string(103, 'i'));
  EXPECT_LE(TextWidth(), a.width);
  EXPECT_GT(TextWidth(), a.width * 3 / 4);
}

// The bytes stay as stored; only the drawn copy leaves out what is no whole character.
TEST_F(StatusBarTest, PartialCharactersAreLeftOutOfTheDrawnText) {
  std::string stored = "\xA4 Gr\xC3\xBC\xC3\x9F \xC3";
  panel->SetText(stored);
  EXPECT_EQ(panel->Text(), stored);
  EXPECT_EQ(Shown(), " Gr\xC3\xBC\xC3\x9F ");
}

}  // namespace
