/*
 * Builds the caption and text of each numbered tip and applies the rules that decide when a setup
 * screen, the main window or a main-screen refresh offers one. TipFor maps a tip number to its
 * content. RecordTipReply writes an answer into the caller's flag array and TipRunState.
 * OnSetupScreenActivated, TakeUsersManualTip and CountRefreshForPointColumnTip later read both to
 * decide the next tip. Every piece of state lives in those caller-owned objects, so the functions
 * here keep nothing between calls.
 */
#include "forms/tips.h"

#include <initializer_list>
#include <utility>

#include "base/version.h"

namespace lobrix {

namespace {

// Caption for every tip that has none of its own, including numbers that fall to the default case.
std::string DefaultCaption() { return ProductName() + " Tip"; }

// Puts two CRs between parts, with none at the start or end, which is the paragraph form
// TipContent::text expects. For example, {"a", "b"} gives "a\r\rb".
std::string Paragraphs(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += "\r\r";
    text += part;
  }
  return text;
}

// Tip 0 lists two ways to get help. The degree-wheel screen swaps them so that "Click on the spec
// name" comes first.
TipContent InputHelpTip(TipScreen screen) {
  std::string first = "    Click on the input box";
  std::string second = "    Click on the spec name";
  if (screen == TipScreen::DegreeWheel) std::swap(first, second);
  return {DefaultCaption(),
          Paragraphs({"Any time you need help on an input:", first + ", or", second,
                      "And a brief definition is given here with a page # in the manual for more details."})};
}

}  // namespace

// Only the numbers listed here have content. Any other number, such as 1, 5 or the declined marker
// 4, reaches the default and gets an empty text under the default caption.
TipContent TipFor(int n, const std::string& testName, TipScreen screen) {
  switch (n) {
    case kTipInputHelp: return InputHelpTip(screen);
    // The only tip built with the third member set, so it is the only one answered with Yes and
    // No. RecordTipReply treats its No specially.
    case kTipIntroToSpecs:
      return {"Intro to Changing Specs?",
              "Do you want a brief 1 screen introduction to entering specs into this Windows Programs?", true};
    case kTipTestFileOptions:
      return {"Important Test File Options",
              Paragraphs({"To start a New Test, click on 'File', then 'New Test'.",
                          "To Open a past test which has been saved, click on 'File', then 'Open'."})};
    case kTipUsersManual:
      return {"User's Manual",
              Paragraphs({"To view the User's Manual, click on OK to clear this message.",
                          "Then click on Help at the top of the Main Screen, then click on Display User's Manual.  "
                          "It will be displayed in Acrobat (tm), from which you can also print the manual.  (Click "
                          "on Help, then Display Version 3.2's New Features or Display Readme.doc File to read about "
                          "recent changes.)"})};
    case kTipEzEntry:
      return {DefaultCaption(),
              "This screen can save you tremendous amounts of time when entering cam lift data.  After you have "
              "entered the first 2 lifts, you only need to use the arrow keys and the insert key to enter the "
              "remaining lift points.  Once you clear this message, click on Help for more explanation."};
    case kTipGraphArrows:
      return {DefaultCaption(),
              "Tip:  The 'Arrow' buttons (like the one you just clicked on) let you Shift or Zoom the graph left, "
              "right, up or down.  If you want to Zoom or Shift at a faster rate, hold down the shift key while "
              "clicking on these buttons."};
    case kTipGraphCursorZoom:
      return {DefaultCaption(),
              Paragraphs({"Click on a data point on a graph line to display the value of the graph line (show "
                          "Cursor).",
                          "Click (not near a graph line) and drag the mouse to draw a box around part of the graph "
                          "to zoom in on that part.  Then click the 'Full View' button to display the graph full "
                          "size."})};
    // The current test's name becomes its own indented paragraph. An empty testName still leaves
    // that paragraph in place, holding only the indent.
    case kTipNewTestPattern:
      return {DefaultCaption(),
              Paragraphs({"Any Specs which you Pick to Keep for this New Test will be based on the current test: ",
                          "      " + testName,
                          "If a different test would more closely match this new test (reducing the number of "
                          "changes you will have to make in specs), click on 'Cancel' at the top.  Then click on "
                          "'File' and 'Open' at the Main Screen to select a better test on which to base this New "
                          "Test."})};
    case kTipGraphComments:
      return {DefaultCaption(),
              "Changes made to Test Comments are temporary and are not saved to the Test File.  Choosing different "
              "tests to graph or Backing out of the Graph Screen will erase them.  Therefore, you should print the "
              "graph soon after making changes."};
    case kTipPrintedComments:
      return {DefaultCaption(),
              "Click on 'Format' at the top, left of the Graph Screen, then select 'Edit Printed Comments and Data "
              "Output' to add or remove comments to the printed graphs, even add tables listing the actual data "
              "values which were graphed."};
    case kTipNewTestNoTest:
      return {DefaultCaption(),
              Paragraphs({"There currently is no test data displayed.",
                          std::string("When") +
                              " starting a New Cam Measurement Test, it is usually best to first Open a previous Cam "
                              "test which is simular to the New Test you will be running (similar Degree Wheel, "
                              "duration, lift increments, etc.)  This previous Cam test will then be the 'pattern' "
                              "or 'template' for the New Test and will save you from having to type in many specs "
                              "to describe this New Test.  This also ensures consistency between your tests and "
                              "reduces the possibility of errors.",
                          "To abort starting this new test, click on 'Cancel (don't start new test)' at the top of "
                          "this screen when this message has been cleared."})};
    case kTipPointColumn:
      return {DefaultCaption(),
              Paragraphs({"Did you know: You can click on the Point # in the left 'Point' column of the Test Data "
                          "table to be presented with options to insert, delete or erase that particular row of "
                          "data.",
                          "Click on the column name at the top of a column for Copy Down and Erase options for that "
                          "column."})};
    case kTipMultipleTests:
      return {DefaultCaption(),
              "Graphing Multiple Tests will graph all tests marked 'Yes' to 'Graph?' in the History Log.  Clicking "
              "on 'History Log' will allow you more control over which tests are graphed."};
    case kTipSingleTest:
      return {DefaultCaption(),
              "Graphing a Single Test will graph only the Current Test, the test shown in square brackets [ ] at the "
              "top of the screen, also the test currently shown on the Main Screen."};
    case kTipAdvanceRetard:
      return {DefaultCaption(),
              "These 6 'Advance/Retard' buttons let you advance or retard individual lobes or the entire cam which "
              "is highlighted in Pink in the Legend to the right.  Click on a different Legend to change the cam "
              "being worked with (being highlighted in pink).  Other Options are available under 'View'."};
    // An empty text, so callers can tell that no tip exists for this number.
    default: return {DefaultCaption(), {}};
  }
}

// flags.at throws std::out_of_range for n outside 0 to 39. A ticked box wins over the reply.
// currentTip records the tip just answered, except that No on tip 3 stores 4, so the
// practice-window branch in OnSetupScreenActivated, which looks only for 3, never fires.
void RecordTipReply(TipFlags& flags, TipRunState& state, int n, TipReply reply, bool dontShowAgain) {
  flags.at(static_cast<size_t>(n)) = dontShowAgain ? kTipNeverAgain : kTipShownThisRun;
  state.currentTip = (n == kTipIntroToSpecs && reply == TipReply::No) ? kTipIntroDeclined : n;
}

// Checks run in a fixed order. Beginner mode gates everything. A pending Yes to tip 3 comes next,
// then tip 0, then tip 3 itself, so at most one tip is chosen per activation.
SetupScreenTip OnSetupScreenActivated(const TipFlags& flags, TipRunState& state, const SetupScreenActivation& at) {
  if (!at.beginnerMode) return SetupScreenTip::None;
  // Still 3 here means tip 3 was answered with Yes. Moving currentTip to tip 0 makes the practice
  // window open on this activation only.
  if (state.currentTip == kTipIntroToSpecs) {
    state.currentTip = kTipInputHelp;
    return SetupScreenTip::PracticeWindow;
  }
  // Tip 0 needs item one on screen. Remembering the screen it was shown on keeps tip 3 from
  // following on that same screen.
  if (TipDue(flags, kTipInputHelp) && at.itemOneVisible) {
    state.tipZeroScreen = at.inputScreen;
    return SetupScreenTip::InputHelp;
  }
  // The default tipZeroScreen of 0 also holds back tip 3 on screen 0 until tip 0 has recorded some
  // other screen.
  if (TipDue(flags, kTipIntroToSpecs) && at.inputScreen != state.tipZeroScreen) return SetupScreenTip::IntroQuestion;
  return SetupScreenTip::None;
}

// Offered only while activeCount is between 11 and 39, inclusive. For example, a count of 12
// returns true and becomes 100, so every later call fails the upper bound for the rest of the run.
bool TakeUsersManualTip(const TipFlags& flags, int& activeCount) {
  if (!TipDue(flags, kTipUsersManual) || activeCount < 11 || activeCount > 39) return false;
  activeCount = 100;
  return true;
}

bool CountRefreshForPointColumnTip(const TipFlags& flags, TipRunState& state) {
  if (!TipDue(flags, kTipPointColumn)) return false;
  // The counter stops at kPointColumnTipRefreshes. From the fifth counted refresh on, every call
  // returns true until a reply changes the tip's flag. The counter is never reset here.
  if (state.mainRefreshes < kPointColumnTipRefreshes) ++state.mainRefreshes;
  return state.mainRefreshes >= kPointColumnTipRefreshes;
}

// Text shown by a tip window's Help button; it explains the two states RecordTipReply can store.
std::string TipHelpMessage() {
  return Paragraphs({"This message will not display again until you restart the program just by clicking on 'OK'.",
                     "Click on 'Don't show this again' and then on 'OK' to never show this message again, even when "
                     "you restart the program.",
                     "You can restart the displaying of these help tips by clicking on 'Preferences' at the top of "
                     "the Main Screen and then clicking on 'Restart Displaying Help Tips'."});
}

}  // namespace lobrix
