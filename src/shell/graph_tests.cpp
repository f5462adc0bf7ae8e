#include "shell/graph_tests.h"

#include "shell/library_flow.h"

namespace lobrix {

namespace {

// The configuration's graph display options: grid, scale mode, then the
// tests mode (0 the current test only, 1 the marked tests too).
constexpr size_t kTestsModeOption = 2;

}  // namespace

TestMode GraphTestMode(const AppContext& ctx) {
  return ctx.run.config.graphDisplay[kTestsModeOption] == 0 ? TestMode::Single : TestMode::Multiple;
}

void SetGraphTestMode(AppContext& ctx, TestMode mode) {
  ctx.run.config.graphDisplay[kTestsModeOption] = mode == TestMode::Single ? 0 : 1;
}

bool AddTestToGraph(AppContext& ctx, const std::string& path) {
  CamTest added;
  if (!ReadTest(added, ReadMode::Named, path, ctx.folder, ctx.prefs, ctx.dialogs).Ok()) return false;
  const HistoryFacts facts = HistoryFactsOf(added, ctx.prefs.metric, FileTypeText(ctx, added));
  if (!UpdateHistory(HistoryOf(ctx), ctx.run.historySize, HistoryRow::New, facts, true)) return false;
  SetGraphTestMode(ctx, TestMode::Multiple);
  return true;
}

}  // namespace lobrix
