/*
 * Answers a real modal box from within: AnswerWhenShown is armed first with a callback for the
 * window title, then ShowMessage blocks until that callback clicks OK or asks the window to close.
 * The order matters, since nothing after ShowMessage runs while the box is open.
 */
#include "components/message_box.h"

#include <gtest/gtest.h>

#include "components/application.h"
#include "tests/support/gui_test.h"

namespace {

TEST(ShowMessage, InformationBoxWithOneOkButtonAndALineBreak) {
  std::vector<std::string> labels;
  int lines = 0;
  bool info = false;
  // Starts at the opposite of the expected value, as lines and info do, so an answer that did not
  // run fails the test.
  bool cancel = true;
  AnswerWhenShown(Application->EffectiveTitle(), [&](GtkWindow* box) {
    labels = LabelTexts(GTK_WIDGET(box));
    GtkMessageType type;
    g_object_get(box, "message-type", &type, nullptr);
    info = type == GTK_MESSAGE_INFO;
    cancel = FindButton(GTK_WIDGET(box), "Cancel") != nullptr;
    GtkWidget* area = nullptr;
    g_object_get(box, "message-area", &area, nullptr);
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(children->data)));
    // The list is the caller's to free but its widgets are not; g_object_get added a reference to
    // area, which is dropped next.
    g_list_free(children);
    g_object_unref(area);
    gtk_button_clicked(GTK_BUTTON(FindButton(GTK_WIDGET(box), "OK")));
  });
  ShowMessage("Die Datei fehlt.\rBitte neu w\xC3\xA4hlen.");
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "Die Datei fehlt.\rBitte neu w\xC3\xA4hlen.");
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(info);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(VisibleWindowsTitled(Application->EffectiveTitle()).empty());
}

TEST(ShowMessage, ClosingTheBoxReturnsToo) {
  AnswerWhenShown(Application->EffectiveTitle(), [](GtkWindow* box) { RequestClose(box); });
  ShowMessage("Schluss");
  EXPECT_TRUE(VisibleWindowsTitled(Application->EffectiveTitle()).empty());
}

}  // namespace
