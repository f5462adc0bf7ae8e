#include "app/wiring/standard_hooks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "analysis/make_output.h"
#include "files/test_file.h"
#include "model/test_facts.h"
#include "shell/cam_file_handover.h"
#include "shell/follower_flow.h"

namespace lobrix {

namespace {

// Takes the messages of a write whose failure the caller reports in its
// own words (or, at the exit, not at all).
class QuietDialogs : public Dialogs {
 public:
  void Message(const std::string&, const std::string&) override {}
  Answer Question(const std::string&, const std::string&, QuestionButtons, Answer defaultAnswer,
                  QuestionIcon = QuestionIcon::Question) override {
    return defaultAnswer;
  }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<int> PickFromList(const std::string&, const std::string&, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<std::string> PickFolder(const std::string&, const std::string&) override { return std::nullopt; }
};

WriteResult WriteCurrentTestQuietly(AppContext& ctx) {
  QuietDialogs quiet;
  return WriteTest(ctx.test, WriteTarget::CurrentTest, {}, ctx.folder, ctx.prefs, quiet);
}

}  // namespace

std::string CurrentTestWriteProblem(const std::string& folder, const std::string& writeMessage) {
  if (::access(folder.c_str(), W_OK) != 0)
    return "The program folder " + folder + " cannot be written (" + std::strerror(errno) +
           ").  The test you are working on is not kept in it; save it with File, Save As in a folder you can "
           "write to.";
  return writeMessage;
}

void GenerateHandSpecs(AppContext& ctx) {
  // The analysis shortens a lobe at a trailing blank reading and fills gaps
  // for its own use. Run from the refresh between two entries of one row
  // (the degree typed, the lift not yet), that would drop the row the user
  // is typing: the readings stay as typed, only the specs are written.
  struct Readings {
    int count;
    std::vector<LobePoint> points;
  };
  Readings kept[2];
  for (int i = 0; i < 2; ++i) {
    const LobeData& lobe = ctx.test.Lobe(i);
    kept[i].count = lobe.pointCount;
    for (int p = 1; p <= lobe.pointCount; ++p) kept[i].points.push_back(lobe.Point(p));
  }
  const std::string& name = ctx.analysis.currentOutputName;
  MakeOutput(ctx, OutputMode::IntakeSpecs, name, 0);
  MakeOutput(ctx, OutputMode::ExhaustSpecs, name, 1);
  for (int i = 0; i < 2; ++i) {
    LobeData& lobe = ctx.test.Lobe(i);
    lobe.SetPointCount(kept[i].count);
    for (int p = 1; p <= kept[i].count; ++p) lobe.Point(p) = kept[i].points[static_cast<size_t>(p - 1)];
  }
}

LobeSummary ComputeLobeSummary(AppContext& ctx, int lobe) {
  LobeData& l = ctx.test.Lobe(lobe);
  if (l.pointCount <= 0) return {};
  LobeSummary kept = l.summary;
  bool changed = ctx.test.changed;
  MakeOutput(ctx, IsIntakeName(l.name) ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary,
             ctx.analysis.currentOutputName, lobe);
  LobeSummary computed = l.summary;
  l.summary = kept;
  ctx.test.changed = changed;
  return computed;
}

TestFileHooks StandardTestFileHooks() {
  TestFileHooks h;
  h.readCurrentTest = [](AppContext& ctx, const std::string&) {
    return ReadTest(ctx, ReadMode::CurrentTest, {}, OpenTestHooks(ctx)).Ok();
  };
  h.openTest = [](AppContext& ctx, const std::string& path) {
    return ReadTest(ctx, ReadMode::Named, path, CamFileHandOverHooks(ctx)).Ok();
  };
  // Failures writing the exit files are not reported: the exit goes on.
  h.writeCurrentTest = [](AppContext& ctx, const std::string&) {
    WriteResult w = WriteCurrentTestQuietly(ctx);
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
    WriteResult w = WriteCurrentTestQuietly(ctx);
    return w.ok ? std::string() : CurrentTestWriteProblem(ctx.folder.Root(), w.message);
  };
  return h;
}

}  // namespace lobrix
