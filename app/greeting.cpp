/*
 * Builds the paths of the greeting's files and runs the commands that start and stop the music
 * player. The paths are put together anew at each call by plain appending, so ProgramDir must
 * already be set and end in a separator. Both commands go through one helper, which owns the
 * shared PlayerProcess for the length of a single start.
 */
#include "app/greeting.h"

#include <memory>

#include "app/unit1.h"

const char* const MsgGreetingTextNotLoaded =
    "GrussText kann nicht geladen werden!\r"
    "Bitte Verzeichnisse und Rechte pruefen und nochmals versuchen!";
const char* const MsgGreetingTextNotCreated =
    "GrussText kann nicht anlegen werden!\r"
    "Bitte Verzeichnisse und Rechte pruefen und nochmals versuchen!";
const char* const MsgNoValidPicture = "Fehler: Es muss eine gueltiges jpg-Bild gewaehlt sein!";
const char* const MsgNoValidMusic = "Fehler: Es muss eine gueltige mp3-Musik gewaehlt sein!";

std::string GreetingPicturePath() {
  return ProgramDir + "VimeloBild.jpg";
}
std::string GreetingTextPath() {
  return ProgramDir + "VimeloText.txt";
}
std::string GreetingMusicPath() {
  return ProgramDir + "VimeloMusik.mp3";
}

namespace {

// A process object lives for one start only; it is released on every road out, so that
// PlayerProcess never points at a released object.
template <class Setup>
void StartPlayerProcess(Setup setup) {
  PlayerProcess = new TProcess;
  // Declared before setup runs, so an exception from setup or Execute also deletes the object and
  // resets the pointer.
  struct Release {
    ~Release() {
      delete PlayerProcess;
      PlayerProcess = nullptr;
    }
  } release;
  setup(*PlayerProcess);
  PlayerProcess->Execute();
}

}  // namespace

void StartPlayCommand() {
  StartPlayerProcess([](TProcess& p) {
    p.Executable = "konsole";
    p.Parameters = {"--background-mode", "-e", "/usr/bin/play", GreetingMusicPath()};
  });
}

void StartStopCommand() {
  // killall goes by process name, so no handle from StartPlayCommand has to be kept.
  StartPlayerProcess(
      [](TProcess& p) { p.CommandLine = "konsole --background-mode -e killall play"; });
}
