// The start-up, exit and main-screen hooks as the program runs them: the
// test file routines and MakeOutput.
#pragma once

#include "shell/main_screen.h"
#include "shell/startup.h"

namespace lobrix {

TestFileHooks StandardTestFileHooks();
MainScreenHooks StandardMainScreenHooks();

// Spec generation of a hand test: the intake and the exhaust pass.
void GenerateHandSpecs(AppContext& ctx);
// The summary of a lobe computed through MakeOutput, leaving the test's own
// summary texts as they were.
LobeSummary ComputeLobeSummary(AppContext& ctx, int lobe);
// What the user is told when the current-test file could not be written:
// the program folder's own problem with the system's reason when the folder
// cannot be written, else the write's message.
std::string CurrentTestWriteProblem(const std::string& folder, const std::string& writeMessage);

}  // namespace lobrix
