/*
 * Resets the program's shared state around each greeting-window test and supplies canned answers
 * to the windows the program opens. The answering helpers do not act themselves: they hand
 * AnswerWhenShown a window title and a callback, so a test calls them before the key press or call
 * that opens the window. The callbacks copy their strings and functions, because the helper has
 * returned by the time they run.
 */
#include "tests/app/greeting_window.h"

#include "components/application.h"
#include "tests/support/gui_test.h"

// Keeps the raw pointer `seen`, so the caller's BoxSeen must outlive the box. Texts are appended,
// so one reused for a second box holds both.
void AnswerBox(const std::string& button, BoxSeen* seen) {
  AnswerWhenShown(Application->EffectiveTitle(), [button, seen](GtkWindow* box) {
    seen->shown = true;
    for (const std::string& t : LabelTexts(GTK_WIDGET(box))) seen->texts += t + "\n";
    GtkWidget* b = FindButton(GTK_WIDGET(box), button);
    // A failed ASSERT leaves only this callback: the click is skipped, while the test body goes
    // on.
    ASSERT_NE(b, nullptr) << "no button " << button;
    gtk_button_clicked(GTK_BUTTON(b));
  });
}

guint KeyvalOf(char key) {
  switch (key) {
    case 27:
      return GDK_Escape;
    case '\r':
      return GDK_Return;
    case '\b':
      return GDK_BackSpace;
    case '\t':
      return GDK_Tab;
    default:
      // Without the cast, a byte above 127 would be negative where char is signed: 0xE4 has to
      // arrive as 228.
      return gdk_unicode_to_keyval(static_cast<unsigned char>(key));
  }
}

void GreetingWindowTest::SetUp() {
  program_folder::Clear();
  // These globals outlast a test, so one test's greeting or ticker position would otherwise leak
  // into the next.
  ProgramDir.clear();
  GreetingText.clear();
  TickerLine.clear();
  TickerPos = 0;
}

void GreetingWindowTest::TearDown() {
  delete FormHilfeLizenz;
  // Nulling the pointer keeps a later TearDown from deleting the form twice when its test creates
  // no windows; deleting null does nothing.
  FormHilfeLizenz = nullptr;
  delete FormVimelo;
  FormVimelo = nullptr;
}

void GreetingWindowTest::CreateWindows() {
  Application->CreateForm(FormVimelo);
  Application->CreateForm(FormHilfeLizenz);
}

// As the event loop's start does, so that typed keys reach a mapped window.
void GreetingWindowTest::ShowMainWindow() {
  FormVimelo->Show();
  ASSERT_TRUE(RunUntil([] { return gtk_widget_get_mapped(FormVimelo->Handle()); }));
}

void GreetingWindowTest::WriteGoodGreeting(const std::string& text_file_bytes) {
  program_folder::WriteJpeg(program_folder::Path("VimeloBild.jpg"), 800, 600);
  WriteFileBytes(program_folder::Path("VimeloText.txt"), text_file_bytes);
  WriteFileBytes(program_folder::Path("VimeloMusik.mp3"), "not really music");
}

namespace {

// Closes a window the way the window manager's close command does.
void CloseThroughFrame(GtkWindow* window) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
  event->any.window = GDK_WINDOW(g_object_ref(GTK_WIDGET(window)->window));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// The chooser returns null while nothing is selected, which becomes an empty string here;
// otherwise the name is ours to free.
std::string ChooserFileName(GtkFileChooser* chooser) {
  gchar* name = gtk_file_chooser_get_filename(chooser);
  std::string result = name ? name : "";
  g_free(name);
  return result;
}

}  // namespace

void ChooseInFileDialog(const std::string& path, bool remove_before_confirming) {
  AnswerWhenShown("Open existing file", [path, remove_before_confirming](GtkWindow* dialog) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    SettleFileChooser(dialog);
    gtk_file_chooser_set_filename(chooser, path.c_str());
    char* real = realpath(path.c_str(), nullptr);
    // Comparing resolved paths lets a path through a symbolic link match. realpath gives null for
    // a file that does not exist, and then the path is used as given.
    const std::string wanted = real ? real : path;
    free(real);
    EXPECT_TRUE(RunUntil([&] { return ChooserFileName(chooser) == wanted; }))
        << ChooserFileName(chooser);
    SettleFileChooser(dialog);
    // Deleted only once the selection has settled, since the chooser has to find the file to
    // select it.
    if (remove_before_confirming) std::remove(path.c_str());
    PressButton(dialog, "Open");
  });
}

void CancelFileDialog() {
  AnswerWhenShown("Open existing file", [](GtkWindow* dialog) { PressButton(dialog, "Cancel"); });
}

void AnswerInputBox(const std::string& text, const std::string& button,
                    std::function<void()> meanwhile) {
  AnswerWhenShown("Gruss-Text", [text, button, meanwhile](GtkWindow* box) {
    GtkWidget* entry = FindWidgetOfType(GTK_WIDGET(box), GTK_TYPE_ENTRY);
    ASSERT_NE(entry, nullptr);
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    // Runs with the text already entered and the button not yet pressed. The check matters because
    // calling an empty std::function throws.
    if (meanwhile) meanwhile();
    GtkWidget* b = FindButton(GTK_WIDGET(box), button);
    ASSERT_NE(b, nullptr);
    gtk_button_clicked(GTK_BUTTON(b));
  });
}

void CloseHelpWindowWhenShown(std::function<void()> meanwhile) {
  AnswerWhenShown("Hilfe / Lizenz Vimelo", [meanwhile](GtkWindow* help) {
    if (meanwhile) meanwhile();
    CloseThroughFrame(help);
  });
}
