// Which tests the graph window draws: its single or multiple tests mode,
// which the graph window and the test history's menu both set, and a test
// added to the graph from a file.
#pragma once

#include <string>

#include "graphs/graph_model.h"
#include "shell/app_context.h"

namespace lobrix {

// The mode is kept in the configuration's graph display options, so that
// whichever window sets it, the graph window reads the same flag.
TestMode GraphTestMode(const AppContext& ctx);
void SetGraphTestMode(AppContext& ctx, TestMode mode);

// "Add Test": reads the test at `path` beside the current one (which stays
// as it is), puts it into the history behind the current test marked for
// graphing and switches to multiple tests. False when the file could not
// be read (the reader's message was shown) or the history had no room.
bool AddTestToGraph(AppContext& ctx, const std::string& path);

}  // namespace lobrix
