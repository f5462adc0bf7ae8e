// The one-time tips shown to new users: their captions and texts, and the
// rules that decide when a screen offers one and what an answer does to the
// tip's flag. The window that shows a tip lives in the front end.
#pragma once

#include <array>
#include <string>

namespace lobrix {

// One flag per tip, kept in the configuration file.
inline constexpr int kTipFlagCount = 40;
using TipFlags = std::array<int, kTipFlagCount>;

// What a tip's flag holds.
inline constexpr int kTipNotShown = 0;
inline constexpr int kTipShownThisRun = 1;  // read back as "not shown" next run
inline constexpr int kTipNeverAgain = 2;

// The tips the program shows, by number.
inline constexpr int kTipInputHelp = 0;
inline constexpr int kTipTestFileOptions = 2;
inline constexpr int kTipIntroToSpecs = 3;
inline constexpr int kTipIntroDeclined = 4;  // the current tip after No on tip 3
inline constexpr int kTipUsersManual = 6;
inline constexpr int kTipEzEntry = 8;
inline constexpr int kTipGraphArrows = 10;
inline constexpr int kTipGraphCursorZoom = 14;
inline constexpr int kTipNewTestPattern = 18;
inline constexpr int kTipGraphComments = 19;
inline constexpr int kTipPrintedComments = 20;
inline constexpr int kTipNewTestNoTest = 21;
inline constexpr int kTipPointColumn = 23;
inline constexpr int kTipMultipleTests = 24;
inline constexpr int kTipSingleTest = 25;
inline constexpr int kTipAdvanceRetard = 26;

// Main-screen refreshes (with the lobe tabs shown) before tip 23 is offered.
inline constexpr int kPointColumnTipRefreshes = 5;

// Which input screen asks: the degree-wheel screen words tip 0 the other way
// round, because its spec names stand left of the boxes.
enum class TipScreen { Other, DegreeWheel };

struct TipContent {
  std::string caption;
  std::string text;           // paragraphs separated by two CRs
  bool asksQuestion = false;  // "Yes" and "No" instead of "OK"
};

// The caption and text of tip `n`; `testName` is the current test's file
// name (tip 18). A number without a tip gives an empty text.
TipContent TipFor(int n, const std::string& testName = {}, TipScreen screen = TipScreen::Other);

// The run's tip state beside the flags: the tip answered last (tip 3's
// Yes leads to the practice window on the next activation), the input
// screen that showed tip 0, the refreshes counted toward tip 23.
struct TipRunState {
  int currentTip = kTipInputHelp;
  int tipZeroScreen = 0;
  int mainRefreshes = 0;
};

enum class TipReply { Ok, No };

inline bool TipDue(const TipFlags& flags, int n) { return flags.at(static_cast<size_t>(n)) == kTipNotShown; }

// Stores the answer: the flag becomes "never again" when the box was ticked,
// else "shown this run"; No on tip 3 declines the introduction.
void RecordTipReply(TipFlags& flags, TipRunState& state, int n, TipReply reply, bool dontShowAgain);

// What an input screen (degree wheel, Test/Cam Setup, Tester Specs) shows
// when it becomes active.
enum class SetupScreenTip { None, InputHelp, IntroQuestion, PracticeWindow };

struct SetupScreenActivation {
  int inputScreen = 0;
  bool beginnerMode = false;
  bool itemOneVisible = false;
};

// Decides the tip for an activation. Choosing the practice window resets the
// current tip, so the window opens once; choosing tip 0 remembers the screen,
// so that tip 3 waits for another screen.
SetupScreenTip OnSetupScreenActivated(const TipFlags& flags, TipRunState& state, const SetupScreenActivation& at);

// Tip 6 is offered from the 11th to the 39th activation of the main window;
// when it is due `activeCount` becomes 100 so that it is offered once a run.
bool TakeUsersManualTip(const TipFlags& flags, int& activeCount);

// Counts a main-screen refresh with the lobe tabs shown; true when tip 23 is
// due now.
bool CountRefreshForPointColumnTip(const TipFlags& flags, TipRunState& state);

// The message of a tip window's Help button.
std::string TipHelpMessage();

}  // namespace lobrix
