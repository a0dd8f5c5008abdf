#pragma once

#include <string>

#include "runtime/process.h"

// Where the greeting lives: three files beside the executable, and the player commands.
std::string GreetingPicturePath();
std::string GreetingTextPath();
std::string GreetingMusicPath();

// Plays the greeting music in a terminal in the background. The music path is handed over
// as one word, so a folder name with spaces or quotes reaches the player whole.
void StartPlayCommand();
// Stops every running player.
void StartStopCommand();

// The user-visible commands' messages.
extern const char* const MsgGreetingTextNotLoaded;
extern const char* const MsgGreetingTextNotCreated;
extern const char* const MsgNoValidPicture;
extern const char* const MsgNoValidMusic;
