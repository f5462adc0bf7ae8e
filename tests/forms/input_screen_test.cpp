/*
 * Checks an input screen built by TestSetupScreen against the installed data, in inch and metric
 * form. Load reads the control definitions and list files and reports any problem through
 * ScriptedDialogs, which records each message instead of showing it. Every test calls Load before
 * asking anything, because names, lists and limits only exist after it. ListChoice and ListText
 * turn a stored value into a list position or its text. Leave range-checks typed text and falls
 * back to the control's previous text.
 */
#include "forms/input_screen.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "setup/test_setup.h"

namespace lobrix {
namespace {

const ProgramFolder kInstall{LOBRIX_INSTALL_DATA};

TEST(InputScreen, SetupScreenReadsItsDefinitionsAndLists) {
  for (bool metric : {false, true}) {
    SCOPED_TRACE(metric);
    InputScreen screen = TestSetupScreen();
    ScriptedDialogs dialogs;
    // Load returns 33 controls read while Count reports 34, so the two numbers differ by one.
    EXPECT_EQ(screen.Load(kInstall, metric, dialogs), 33);
    EXPECT_TRUE(dialogs.Messages().empty());
    ASSERT_EQ(screen.Count(), 34);
    int type = screen.IndexOf(kDataType);
    EXPECT_EQ(screen.Control(type).def.name, "Type of Cam Data");
    EXPECT_EQ(screen.Control(type).entries.size(), 15u);
    EXPECT_FALSE(screen.HelpLine(screen.IndexOf(kValveLash)).empty());
    // Items 35 to 38 follow item 28 in the file.
    EXPECT_EQ(screen.IndexOf(kTdcMethod), 29);
    EXPECT_EQ(screen.Control(screen.IndexOf(kCylindersToTest)).entries.front(), "All");
    // The metric flag switches the lash limit from .04 inch to 3 mm.
    EXPECT_EQ(screen.Control(screen.IndexOf(kValveLash)).def.max, metric ? 3.0f : 0.04f);
  }
}

TEST(InputScreen, ListIndexesStayInsideTheirLists) {
  InputScreen screen = TestSetupScreen();
  ScriptedDialogs dialogs;
  screen.Load(kInstall, false, dialogs);
  int smoothing = screen.IndexOf(kSmoothing);
  struct Case {
    const char* value;
    int choice;
  };
  // The smoothing list holds three entries, so only 0 to 2 are valid. "3" is one past the end, and
  // negative, empty, huge or non-numeric text all give -1.
  const Case cases[] = {{"0", 0}, {"2", 2}, {"3", -1}, {"-1", -1}, {"", -1}, {"-9999", -1}, {"1e300", -1}, {"x", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(screen.ListChoice(smoothing, c.value), c.choice);
  }
  // "1" names entry 1. "7" lies outside the list and gives empty text rather than failing.
  EXPECT_EQ(screen.ListText(smoothing, "1"), "Less than Std");
  EXPECT_EQ(screen.ListText(smoothing, "7"), "");
}

TEST(InputScreen, MissingListFileIsReportedAndLeavesTheListEmpty) {
  // A one-control screen for menu 3 with no data folder: the message names menu 3 and spec 28, and
  // the empty list maps every value to -1.
  InputScreen screen(3, {{kSmoothing, ControlKind::List, true, {}, {}, {}}});
  ScriptedDialogs dialogs;
  screen.Load(ProgramFolder("/nonexistent"), false, dialogs);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Combo Data for Menu # 3, Spec # 28 is not readable.  You "
                                                         "may need to reinstall this program."});
  EXPECT_EQ(screen.ListChoice(0, "0"), -1);
}

TEST(InputScreen, LeavingAControl) {
  InputScreen screen = TestSetupScreen();
  ScriptedDialogs dialogs;
  screen.Load(kInstall, false, dialogs);
  int lash = screen.IndexOf(kValveLash);
  // A rejected value restores this previous text, as the next checks show.
  screen.Control(lash).previous = ".012";
  LeaveCheckResult r = screen.Leave(lash, ".05");
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.text, ".012");
  EXPECT_EQ(r.warning, "Intake Valve Lash = .05.  Value must be between  0 and  .04 .");
  // An accepted value comes back in short form: "0.040" becomes ".04", with the leading zero and
  // trailing zero dropped.
  r = screen.Leave(lash, "0.040");
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(r.text, ".04");
  // Empty text passes through unchanged rather than being rejected.
  EXPECT_EQ(screen.Leave(lash, "").text, "");
  // The advance is typed text, never range checked.
  EXPECT_EQ(screen.Leave(screen.IndexOf(kAdvance), "3 Retard").text, "3 Retard");
}

TEST(InputScreen, FillingControlsFlagIsSetForItsScope) {
  bool filling = false;
  {
    // Nested guards leave the flag set when the inner one ends; only the outer guard clears it.
    FillingControls guard(filling);
    EXPECT_TRUE(filling);
    { FillingControls inner(filling); }
    EXPECT_TRUE(filling);
  }
  EXPECT_FALSE(filling);
}

}  // namespace
}  // namespace lobrix
