// The small actions that live in the main window's menu handlers: the
// preparation before the graph and report menus, the cam-file command's
// check and the fixed texts of the File menu.
#pragma once

#include <functional>
#include <string>

#include "shell/app_context.h"

namespace lobrix {

inline constexpr const char* kCamDrWithoutDataMessage =
    "The Cam Dr File you create will be wrong if there is no current Cam Measurement data for both lobes on the Main "
    "Screen.";

// "Print Blank Worksheet" of the File menu points the way to the report
// screen, where the worksheets are printed.
std::string BlankWorksheetMessage();

enum class OutputMenu { Graphs, Reports };

// Before the graph or report menu opens: the out-of-line and short-span
// warnings may come again, the current test's history row is brought up to
// date (for graphs only with a test loaded), and the current-test file is
// written so that the outputs read what the screen shows. `changed` is kept.
void PrepareOutputMenu(AppContext& ctx, OutputMenu which, const std::function<void()>& writeCurrentTest);

// "Create Cam Dr or Comp Cam (tm) File" needs a test: without one the file
// would be made from nothing, so the command says why and stops.
bool MayCreateCamFile(AppContext& ctx);

}  // namespace lobrix
