/*
 * Tests the application object's title, form creation, main loop and halt. Application is one
 * global for the whole process, so a test that changes its title or the probe's fail flag has to
 * restore it. The tests that end the process run in a child through EXPECT_EXIT and report by exit
 * code.
 */
#include "components/application.h"

#include <gtest/gtest.h>

#include "components/program_title.h"
#include "components/timer.h"
#include "runtime/exceptions.h"
#include "runtime/halt.h"
#include "tests/support/gui_test.h"

namespace {

// Its OnCreate notes whether the form was still hidden, and does so before it may throw, so the
// note holds for a failing creation too.
class TFormProbe : public TForm {
 public:
  explicit TFormProbe(TComponent* owner) : TForm(owner) {
    SetCaption("Probe");
    OnCreate = [this](TObject*) {
      created_hidden = !Visible();
      if (fail) throw Exception("Bild fehlt");
    };
  }
  // Static because CreateForm constructs the form itself: no object exists yet on which a test
  // could set it.
  static inline bool fail = false;
  bool created_hidden = false;
};

TEST(Application, TitleFallsBackToTheExecutableName) {
  EXPECT_EQ(Application->EffectiveTitle(), "components_tests");
  Application->Title = "Eigener Titel";
  EXPECT_EQ(Application->EffectiveTitle(), "Eigener Titel");
  // Boxes are looked up by the effective title, so a leftover one would reach later tests.
  Application->Title.clear();
}

TEST(Application, TitleIsTheExecutablesNameAfterTheLastSlashWithoutItsExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/vimelo/Vimelo", "Vimelo"},
      {"/opt/vimelo/Vimelo.bin", "Vimelo"},
      {"/opt/vimelo/Vimelo.tar.gz", "Vimelo.tar"},
      {"/opt/vimelo/Vim\\elo", "Vim\\elo"},
      {"/opt/vimelo/Vim\\elo.bin", "Vim\\elo"},
      {"/opt/vimelo.d/Vimelo", "Vimelo"},
      {"/opt/vimelo/.Vimelo", ""},
      {"", ""},
  };
  // Only the last dot after the last slash starts the extension: "Vimelo.tar.gz" gives
  // "Vimelo.tar", the dot in "vimelo.d/" is ignored, and ".Vimelo" leaves nothing. A backslash is
  // an ordinary character.
  for (const auto& [path, title] : cases) EXPECT_EQ(TitleFromExecutable(path), title) << path;
}

// The first form created is the main form; OnCreate runs inside the creation, before any
// showing; an exception from it is reported and the creation goes on.
TEST(Application, CreateFormRunsOnCreateGuardedAndOwnsTheForm) {
  TFormProbe* first = nullptr;
  TFormProbe* second = nullptr;
  bool reported = false;
  Application->CreateForm(first);
  TFormProbe::fail = true;
  // Registered before CreateForm, because the error box opens and is answered inside that call.
  AnswerWhenShown(Application->EffectiveTitle(), [&reported](GtkWindow* box) {
    reported = true;
    SendKey(GTK_WIDGET(box), GDK_KEY_Return);
  });
  Application->CreateForm(second);
  TFormProbe::fail = false;
  EXPECT_TRUE(first->created_hidden);
  EXPECT_TRUE(reported);
  // The pointer is set although OnCreate threw.
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->Visible());
  EXPECT_NE(Application->MainForm(), nullptr);
  EXPECT_NE(Application->MainForm(), second);
  EXPECT_EQ(second->Owner(), Application);
  delete second;
}

TEST(ApplicationDeathTest, RunShowsTheMainFormAndEndsWhenTheWindowManagerClosesIt) {
  EXPECT_EXIT(
      {
        TFormProbe* main = nullptr;
        Application->CreateForm(main);
        bool shown = false;
        AnswerWhenShown("Probe", [&shown](GtkWindow* w) {
          shown = true;
          // Closing the main form has to end Run; otherwise the child would never reach its exit.
          RequestClose(w);
        });
        Application->Run();
        std::exit(shown && Application->Terminated() && !main->Visible() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ApplicationDeathTest, HaltDestroysTheOwnedForms) {
  EXPECT_EXIT(
      {
        struct TFormNoisy : TForm {
          using TForm::TForm;
          // The exit code alone would not prove the destruction, so the destructor writes the text
          // that EXPECT_EXIT looks for on stderr.
          ~TFormNoisy() override { std::fputs("form destroyed\n", stderr); }
        };
        TFormNoisy* form = nullptr;
        Application->CreateForm(form);
        Halt(0);
      },
      testing::ExitedWithCode(0), "form destroyed");
}

}  // namespace
