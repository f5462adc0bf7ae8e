#include "app/wiring/standard_hooks.h"
#include "model/test_facts.h"

#include "analysis/make_output.h"
#include "files/test_file.h"

namespace lobrix {

void GenerateHandSpecs(AppContext& ctx) {
  const std::string& name = ctx.analysis.currentOutputName;
  MakeOutput(ctx, OutputMode::IntakeSpecs, name, 0);
  MakeOutput(ctx, OutputMode::ExhaustSpecs, name, 1);
}

LobeSummary ComputeLobeSummary(AppContext& ctx, int lobe) {
  LobeData& l = ctx.test.Lobe(lobe);
  if (l.pointCount <= 0) return {};
  LobeSummary kept = l.summary;
  bool changed = ctx.test.changed;
  MakeOutput(ctx, IsIntakeName(l.name) ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary, ctx.analysis.currentOutputName,
             lobe);
  LobeSummary computed = l.summary;
  l.summary = kept;
  ctx.test.changed = changed;
  return computed;
}

TestFileHooks StandardTestFileHooks() {
  TestFileHooks h;
  h.readCurrentTest = [](AppContext& ctx, const std::string&) { return ReadTest(ctx, ReadMode::CurrentTest).Ok(); };
  h.openTest = [](AppContext& ctx, const std::string& path) { return ReadTest(ctx, ReadMode::Named, path).Ok(); };
  h.writeCurrentTest = [](AppContext& ctx, const std::string&) {
    WriteResult w = WriteTest(ctx, WriteTarget::CurrentTest);
    return w.ok ? std::string() : (w.message.empty() ? std::string("not written") : w.message);
  };
  h.saveTest = [](AppContext& ctx) {
    if (ctx.test.testPath.empty()) {
      ctx.dialogs.Message("This test has no file name yet, so it could not be saved.");
      return false;
    }
    return WriteTest(ctx, WriteTarget::Save).ok;
  };
  return h;
}

MainScreenHooks StandardMainScreenHooks() {
  MainScreenHooks h;
  h.generateSpecs = GenerateHandSpecs;
  h.lobeSummary = ComputeLobeSummary;
  h.writeCurrentTest = [](AppContext& ctx) {
    WriteResult w = WriteTest(ctx, WriteTarget::CurrentTest);
    return w.ok ? std::string() : w.message;
  };
  return h;
}

}  // namespace lobrix
