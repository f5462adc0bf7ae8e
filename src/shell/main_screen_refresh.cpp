#include "shell/main_screen_refresh.h"

#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "shell/cam_sketch.h"
#include "shell/follower_flow.h"
#include "shell/lobe_tabs.h"

namespace lobrix {

// ---- Refresh ------------------------------------------------------------

void ApplyLobeStep(AppContext& ctx, MainScreenState& screen) {
  CamTest& test = ctx.test;
  if (screen.lobeStep == 0) return;
  int sign = screen.lobeStep > 0 ? 1 : -1;
  bool alongSketch = ctx.prefs.Item(Preferences::NextLobeIs) == 1 && IsElectronicsTest(test);
  bool moved = false;
  if (alongSketch) {
    CamSketch sketch = DrawCam(test);
    int shape = CurrentLobeShape(test, sketch);
    if (sketch.lobeShapes > 0 && shape >= 0) {
      int next = (shape + sign + sketch.lobeShapes) % sketch.lobeShapes;
      moved = FindNextLobe(test, screen, sketch, next);
    }
  }
  if (!moved) test.SetCurrentLobe(test.currentLobe + sign);
  KeepCurrentTabVisible(screen, test);
  if (screen.lobeStep == 2 || screen.lobeStep == -2) screen.lobeStep = 0;
}

std::string NoTestMessage() {
  return "Click on 'File' in the upper left corner, then select 'New' to start a new cam measurement test, or one "
         "of the 'Open' options to open a previous cam measurement test.\r\r"
         "Note:  If you start a new test, first Open a previous test which is similar to the new one (degree wheel, "
         "duration, lift increments): it becomes the pattern for the new test and saves typing in many specs.";
}

namespace {

// The summary line belongs to electronics tests. A lobe whose file brought
// no summary gets one computed, once per lobe and change, so a message of
// the analysis is not repeated at every refresh. The test's own summary
// texts stay as they are.
void ShowLobeSummary(AppContext& ctx, MainScreenState& screen, const MainScreenHooks& hooks) {
  const CamTest& test = ctx.test;
  if (!IsElectronicsTest(test)) {
    screen.shownSummary.Clear();
    screen.summaryLobe = -1;
    return;
  }
  const LobeSummary& own = test.Current().summary;
  bool ownEmpty = own[LobeSummary::LobeLift].empty() && own[LobeSummary::CenterLine].empty();
  if (!ownEmpty || !hooks.lobeSummary) {
    screen.shownSummary = own;
    screen.summaryLobe = -1;
  } else if (screen.summaryLobe != test.currentLobe || screen.summaryTest != test.testPath) {
    screen.shownSummary = hooks.lobeSummary(ctx, test.currentLobe);
    screen.summaryLobe = test.currentLobe;
    screen.summaryTest = test.testPath;
  }
}

}  // namespace

RefreshResult RefreshMainScreen(AppContext& ctx, MainScreenState& screen, const MainScreenHooks& hooks) {
  CamTest& test = ctx.test;
  RefreshResult r;
  ++screen.refreshCount;
  ApplyLobeStep(ctx, screen);

  bool electronics = IsElectronicsTest(test);
  r.showRecordCommand = electronics;
  // A test made from cam specs has no readings of its own: its lobes are
  // built once for each test and set of specs.
  if (ctx.run.testLoaded && BuildSpecLobesOnce(ctx, screen.specLobesFor))
    screen.summaryLobe = -1;

  if (test.changed && screen.specsChanged) {
    r.busy = true;
    if (IsHandTest(test) && hooks.generateSpecs) hooks.generateSpecs(ctx);
    std::string problem = hooks.writeCurrentTest ? hooks.writeCurrentTest(ctx) : std::string();
    // A folder that cannot be written stays so: saying it at every commit
    // would only bury the work in messages.
    if (!problem.empty() && !screen.writeProblemShown) {
      screen.writeProblemShown = true;
      ctx.dialogs.Message(problem);
    }
    screen.specsChanged = false;
    screen.summaryLobe = -1;
  }

  if (electronics) {
    r.handButtons = false;
    r.followerButton = true;
    r.followerLabel =
        test.SpecNumber(kFollowerType) > 1 ? "Lift simulated by Virtual Follower" : "Lift measured by Actual Follower";
  } else {
    r.handButtons = true;
  }
  // Every view shows the names the setup gives, at once after any change.
  NameTestLobes(test);
  // The current lobe stays inside the lobes in use.
  test.SetCurrentLobe(test.currentLobe);
  KeepCurrentTabVisible(screen, test);
  r.handButtonsEnabled = IsHandTest(test);

  r.testShown = ctx.run.testLoaded;
  if (!r.testShown) r.startMessage = NoTestMessage();

  ShowLobeSummary(ctx, screen, hooks);

  if (screen.lobeStep == 1 || screen.lobeStep == -1) {
    screen.lobeStep = 0;
    r.reopenRecording = true;
  }
  return r;
}

}  // namespace lobrix
