/*
 * Shows real forms on the test display and checks what the window manager and GTK make of them:
 * place, frame, icon, colours, keys and modal closing. Small helpers read X properties and
 * geometry, and since the window manager answers in its own time, the tests poll with RunUntil
 * before they compare. One fixture sets up an undecorated main window; the other sets up a main
 * window with a framed help window, whose ShowModal blocks until an answer registered beforehand
 * closes it. The expected positions follow from a desktop of 1024 x 768.
 */
#include "components/form.h"

#include <gtest/gtest.h>

#include <optional>

#include "components/memo.h"
#include "tests/support/gui_test.h"

namespace {

// Null until the form's widget is realized, so the form has to be shown before the helpers below
// are used.
GdkWindow* XWindow(TForm& form) {
  return gtk_widget_get_window(form.Handle());
}

// A 32-bit property of the form's X window, as the window manager reads it.
std::vector<long> Property(TForm& form, const char* name) {
  GdkAtom atom = gdk_atom_intern(name, FALSE);
  GdkAtom type;
  gint format = 0;
  gint length = 0;
  guchar* data = nullptr;
  std::vector<long> values;
  // The limit of 32 is in bytes of the property, which makes up to eight 32-bit values. A property
  // that is missing or has another format leaves the result empty.
  if (gdk_property_get(XWindow(form), atom, GDK_NONE, 0, 32, FALSE, &type, &format, &length,
                       &data) &&
      format == 32) {
    auto* longs = reinterpret_cast<long*>(data);
    // GDK hands 32-bit items over as longs and gives the length in bytes, so with 8-byte longs
    // four values arrive as length 32, and 32 / 8 = 4.
    values.assign(longs, longs + length / sizeof(long));
  }
  g_free(data);
  return values;
}

// In screen coordinates and with the window manager's decoration, unlike Allocation, which leaves
// the frame out.
GdkRectangle Frame(TForm& form) {
  GdkRectangle r;
  gdk_window_get_frame_extents(XWindow(form), &r);
  return r;
}

GtkAllocation Allocation(GtkWidget* widget) {
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return a;
}

// The mapped flag alone does not show that the window manager has dealt with the window. Its four
// frame extents do, so waiting for them keeps later checks of place and frame from running too
// early.
bool Mapped(TForm& form) {
  return gtk_widget_get_mapped(form.Handle()) && Property(form, "_NET_FRAME_EXTENTS").size() == 4;
}

// 770 bytes: the stored length, then a 32 x 32 icon in 16 colours.
std::string IconData() {
  std::string d;
  // Both write the low byte first, whatever the machine's own order: 766 is 0x2FE and becomes FE
  // 02 00 00.
  auto u16 = [&d](unsigned v) { d += char(v & 0xFF), d += char(v >> 8 & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  // The sizes must agree with each other: 6 + 16 bytes of headers put the image at offset 22, and
  // 40 + 64 + 512 + 128 make its 744 bytes. Together that is 766, and 770 with these four.
  u32(766);
  u16(0), u16(1), u16(1);                                  // icon file, one image
  d += char(32), d += char(32), d += char(16), d += '\0';  // 32 x 32, 16 colours
  u16(0), u16(0), u32(744), u32(22);
  u32(40), u32(32), u32(64), u16(1), u16(4), u32(0), u32(640), u32(0), u32(0), u32(0), u32(0);
  for (unsigned i = 0; i < 16; ++i) u32(i * 0x111111);
  // Two pixels share a byte, so 32 rows of 16 bytes make 512; the mask after it has one bit a
  // pixel, 32 rows of 4 bytes.
  for (int i = 0; i < 512; ++i) d += char(0x12);
  d += std::string(128, '\0');
  return d;
}

TEST(FormPlacement, DesktopCentreTruncatesTowardZero) {
  struct Case {
    int desktop_width, desktop_height, width, height, left, top;
  };
  const Case cases[] = {
      {1024, 768, 679, 451, 172, 158},
      {640, 480, 679, 451, -19, 14},
      {600, 400, 679, 451, -39, -25},
      {1024, 768, 583, 344, 220, 212},
  };
  // A desktop smaller than the window shows the rounding: (640 - 679) / 2 is -19.5 and gives -19,
  // where rounding down would give -20.
  for (const Case& c : cases) {
    TRect r = TForm::DesktopCenter(c.desktop_width, c.desktop_height, c.width, c.height);
    EXPECT_EQ(r, (TRect{c.left, c.top, c.width, c.height})) << c.desktop_width;
  }
}

// Everything is set before the form is first shown; each test adds its own settings and calls Show
// itself.
struct MainWindowTest : testing::Test {
  MainWindowTest() : form(nullptr) {
    form.SetBorderIcons(0);
    form.SetBorderStyle(bsNone);
    form.SetCaption("Vimelorand (Vimelo)");
    form.SetClientWidth(679);
    form.SetClientHeight(451);
    form.SetPosition(poDesktopCenter);
  }
  TForm form;
};

TEST_F(MainWindowTest, ShownUndecoratedCentredAtItsSize) {
  form.SetColor(clInfoBk);
  form.Show();
  ASSERT_TRUE(RunUntil([&] { return Mapped(form); }));
  EXPECT_EQ(Property(form, "_NET_FRAME_EXTENTS"), (std::vector<long>{0, 0, 0, 0}));
  std::vector<long> motif = Property(form, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  // The hints are flags, functions and decorations in that order, hence at least three values;
  // zero at index 2 asks for no decoration.
  EXPECT_EQ(motif[1], GDK_FUNC_MOVE | GDK_FUNC_CLOSE);
  EXPECT_EQ(motif[2], 0);
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(form.Handle())));
  // Polled because placing happens after mapping. (1024 - 679) / 2 = 172 and (768 - 451) / 2 =
  // 158, and without decoration the frame is as large as the form.
  EXPECT_TRUE(RunUntil([&] {
    GdkRectangle r = Frame(form);
    return r.x == 172 && r.y == 158 && r.width == 679 && r.height == 451;
  }));
  GtkAllocation a = Allocation(form.Handle());
  EXPECT_EQ(a.width, 679);
  EXPECT_EQ(a.height, 451);
}

// Children keep the place they are given, also beyond the edges, and do not widen the window.
TEST_F(MainWindowTest, ChildrenSitAtTheirBoundsAlsoOutsideTheWindow) {
  TMemo* child = new TMemo(&form);
  // From -12 to 681, so the memo passes both the left and the right edge of the 679 wide form.
  child->SetBounds(-12, 0, 693, 432);
  child->SetParent(&form);
  form.Show();
  ASSERT_TRUE(RunUntil([&] { return Mapped(form); }));
  // Gives a late resize time to arrive; without it a window that the memo widens could still
  // measure 679 here.
  RunFor(std::chrono::milliseconds(50));
  GtkAllocation c = Allocation(child->Handle());
  EXPECT_EQ((TRect{c.x, c.y, c.width, c.height}), (TRect{-12, 0, 693, 432}));
  GtkAllocation a = Allocation(form.Handle());
  EXPECT_EQ(a.width, 679);
  EXPECT_EQ(a.height, 451);
}

TEST_F(MainWindowTest, KeysReachTheHandlerAsOneByteCharacters) {
  struct Case {
    guint keyval;
    GdkModifierType state;
    std::optional<char> key;
  };
  const Case cases[] = {
      {GDK_KEY_Escape, GdkModifierType(0), 27},
      {GDK_KEY_Return, GdkModifierType(0), 13},
      {GDK_KEY_KP_Enter, GdkModifierType(0), 13},
      {GDK_KEY_BackSpace, GdkModifierType(0), 8},
      {GDK_KEY_Tab, GdkModifierType(0), 9},
      {GDK_KEY_b, GdkModifierType(0), 'b'},
      {GDK_KEY_B, GDK_SHIFT_MASK, 'B'},
      {GDK_KEY_space, GdkModifierType(0), ' '},
      {GDK_KEY_asciitilde, GDK_SHIFT_MASK, '~'},
      {GDK_KEY_b, GDK_CONTROL_MASK, 2},
      {GDK_KEY_Left, GdkModifierType(0), std::nullopt},
      {GDK_KEY_F1, GdkModifierType(0), std::nullopt},
      {GDK_KEY_Shift_L, GdkModifierType(0), std::nullopt},
      {GDK_KEY_Control_L, GdkModifierType(0), std::nullopt},
      {GDK_KEY_Delete, GdkModifierType(0), std::nullopt},
      {GDK_KEY_adiaeresis, GdkModifierType(0), std::nullopt},
  };
  std::vector<char> got;
  form.SetKeyPreview(true);
  form.OnKeyPress = [&got](TObject*, char& key) { got.push_back(key); };
  form.Show();
  for (const Case& c : cases) {
    got.clear();
    SendKey(form.Handle(), c.keyval, c.state);
    std::vector<char> want;
    // A key with no value expects an empty list, which means the handler is not called at all
    // rather than called with zero. Ctrl+B arrives as the control character 2.
    if (c.key) want.push_back(*c.key);
    EXPECT_EQ(got, want) << gdk_keyval_name(c.keyval);
  }
}

TEST_F(MainWindowTest, ColoursFollowTheThemeOrTheirValue) {
  form.Show();
  GtkStyle* tooltip = gtk_rc_get_style_by_paths(gtk_settings_get_default(), "gtk-tooltip",
                                                "GtkWindow", GTK_TYPE_WINDOW);
  ASSERT_NE(tooltip, nullptr);
  form.SetColor(clInfoBk);
  EXPECT_TRUE(gdk_color_equal(&gtk_widget_get_style(form.Handle())->bg[GTK_STATE_NORMAL],
                              &tooltip->bg[GTK_STATE_NORMAL]));
  form.SetColor(clCream);
  GdkColor cream = gtk_widget_get_style(form.Handle())->bg[GTK_STATE_NORMAL];
  // GdkColor holds 16 bits a channel, so the upper byte is the 8-bit value.
  EXPECT_EQ(cream.red >> 8, 255);
  EXPECT_EQ(cream.green >> 8, 251);
  EXPECT_EQ(cream.blue >> 8, 240);
}

TEST_F(MainWindowTest, IconFromItsStoredDataAndNoneFromBadData) {
  std::string data = IconData();
  ASSERT_EQ(data.size(), 770u);
  auto bytes = [](const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
  };
  form.SetIconData(bytes(data), data.size());
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(form.Handle()));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(icon), 32);
  EXPECT_EQ(gdk_pixbuf_get_height(icon), 32);

  std::string too_long = data;
  // The second length byte turns 0x02FE into 0x09FE, 2558 bytes where 766 follow. The other two
  // cases are too short to hold a length, and filled with bytes that read as a huge one.
  too_long[1] = 9;  // a length beyond the data
  const std::string bad[] = {data.substr(0, 3), too_long, std::string(770, 'x')};
  for (const auto& b : bad) {
    form.SetIconData(bytes(b), b.size());
    // The good icon was set before the loop, so the first bad data must also take the old icon
    // away.
    EXPECT_EQ(gtk_window_get_icon(GTK_WINDOW(form.Handle())), nullptr);
  }
}

// The help window's road: a framed window shown modally over another one.
struct ModalTest : testing::Test {
  ModalTest() : main(nullptr), help(nullptr) {
    main.SetCaption("Hauptfenster");
    main.SetKeyPreview(true);
    main.OnKeyPress = [this](TObject*, char& key) { keys += key; };
    main.Show();
    help.SetCaption("Hilfe / Lizenz Vimelo");
    help.SetClientWidth(583);
    help.SetClientHeight(344);
    help.SetPosition(poDesktopCenter);
    memo = new TMemo(&help);
    memo->SetBounds(8, 8, 568, 328);
    memo->SetParent(&help);
    help.SetActiveControl(memo);
    // The main window is up before the help window opens over it, so keys sent to it later reach a
    // mapped window.
    RunUntil([&] { return Mapped(main); });
  }
  TForm main;
  TForm help;
  TMemo* memo;
  std::string keys;
};

TEST_F(ModalTest, CloseHidesTheWindowAndEndsShowModalWhileTheOtherGetsNoKeys) {
  bool shown_with_frame = false, memo_focused = false, still_shown = false;
  AnswerWhenShown("Hilfe / Lizenz Vimelo", [&](GtkWindow* w) {
    RunUntil([&] { return Mapped(help); });
    // The extents run left, right, top, bottom, so index 2 is the height above the window.
    shown_with_frame = Property(help, "_NET_FRAME_EXTENTS")[2] > 0;  // a title bar
    memo_focused = gtk_window_get_focus(w) == memo->FocusHandle();
    SendKey(main.Handle(), GDK_KEY_b);
    SendKey(main.Handle(), GDK_KEY_Escape);
    SendKey(GTK_WIDGET(w), GDK_KEY_Escape);
    SendKey(GTK_WIDGET(w), GDK_KEY_Return);
    // Taken after Escape and Enter and before the close request, to show that neither key closes
    // the help window.
    still_shown = help.Visible();
    RequestClose(w);
  });
  EXPECT_EQ(help.ShowModal(), mrCancel);
  EXPECT_FALSE(help.Visible());
  EXPECT_TRUE(shown_with_frame);
  EXPECT_TRUE(memo_focused);
  EXPECT_TRUE(still_shown);
  EXPECT_EQ(keys, "");
  // The same key now arrives, so the empty string above came from the modal window and not from a
  // handler that never works.
  SendKey(main.Handle(), GDK_KEY_b);
  EXPECT_EQ(keys, "b");
}

// Moved away before it was closed, it comes back centred; a smaller window cuts the memo off.
TEST_F(ModalTest, EachShowingCentresAnewAndResizingKeepsTheChildren) {
  std::vector<GdkRectangle> frames;
  GtkAllocation smaller{}, child{};
  auto centred = [&] {
    GdkRectangle r = Frame(help);
    // The first showing centres 583 x 344, (1024 - 583) / 2 = 220. The second centres the 300 x
    // 200 left by the resize, (1024 - 300) / 2 = 362. The push_back below switches from one to the
    // other.
    return frames.empty() ? r.x == 220 && r.y == 212 : r.x == 362 && r.y == 284;
  };
  for (int showing = 0; showing < 2; ++showing) {
    AnswerWhenShown("Hilfe / Lizenz Vimelo", [&](GtkWindow* w) {
      RunUntil([&] { return Mapped(help) && centred(); });
      frames.push_back(Frame(help));
      gtk_window_move(w, 5, 5);
      gtk_window_resize(w, 300, 200);
      // Resizing takes effect later, in the main loop; reading the allocations at once would still
      // give the old size.
      RunUntil([&] { return Allocation(help.Handle()).width == 300; });
      smaller = Allocation(help.Handle());
      child = Allocation(memo->Handle());
      RequestClose(w);
    });
    help.ShowModal();
  }
  // The frame lies outside the window's 583 x 344 that the placement centres.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].x, 220);
  EXPECT_EQ(frames[0].y, 212);
  EXPECT_EQ(frames[1].x, (1024 - 300) / 2);
  EXPECT_EQ(frames[1].y, (768 - 200) / 2);
  EXPECT_EQ(smaller.width, 300);
  EXPECT_EQ(smaller.height, 200);
  EXPECT_EQ((TRect{child.x, child.y, child.width, child.height}), (TRect{8, 8, 568, 328}));
}

}  // namespace
