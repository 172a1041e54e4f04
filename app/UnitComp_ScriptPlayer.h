// A test hook: plays a small script of user commands through the main
// window's own actions, with every dialog answered by the script, and reports
// each step on stdout. Only LINTARA_TEST_SCRIPT turns it on; a user never
// meets it.
#pragma once

#include "app/QtUserInterface.h"

#include <memory>
#include <string>

namespace lintara {

class TForm_Main;

// The script from the environment; empty when the hook is off.
std::string TestScriptFromEnvironment();

// The user interface of a scripted run: questions are answered Yes, input
// boxes take the script's text, fact entries are confirmed; every message is
// reported as "MESSAGE text".
std::unique_ptr<TQtUserInterface> CreateScriptUserInterface();

// Starts playing the script once the event loop runs. Commands, separated by
// ';': "send N", "remove N", "rename N", "delete N" (each N times, on random
// passages, highlights and transcripts), "list" (the case window's transcript
// names after the change-counter check), "wait MS", "until S" (back to the
// first command while fewer than S seconds have passed), "quit". Each command
// reports one line per step: "SEND id", "REMOVE id", "RENAME name", "DELETE
// name", "LIST n name|name|...", and "DONE" before quitting.
void PlayTestScript(TForm_Main &main, const std::string &script, unsigned seed);

} // namespace lintara
