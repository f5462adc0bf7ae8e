/*
 * Tests for calculation menus and the cam layout check they rely on. Each session reads a menu's
 * definition from the installed menu files. A behaviour object, made by a Make…Menu function,
 * gives the session its rules and writes to the cam test or a callback. Tests drive a session
 * through ChooseRow, TypeRow, EnterRow and LeaveRow, then call FirstButton. FirstButton returns
 * Close when the inputs are accepted and stored, or StayOpen after a message in the scripted
 * dialogs, in which case the test is left as it was. The cam layout check is also called on its
 * own to compare its message text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "forms/calc_menu.h"
#include "model/test_facts.h"
#include "setup/calc_menus.h"
#include "shell/calc_menus.h"
#include "setup/layout_check.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// The installed menu files, as the program reads them.
const ProgramFolder kInstall{LOBRIX_INSTALL_DATA};

// Every menu here except the operator menu is read from the installed folder. The behaviour is
// moved into the session, so the caller keeps no handle to it.
CalcMenuSession Open(CalcMenuNumber n, std::unique_ptr<CalcBehaviour> b, Dialogs& d) {
  return CalcMenuSession(kInstall, n, std::move(b), d);
}

// ---- Cam layout check ----------------------------------------------------------

LayoutCheckInput Layout(int cylinders, const char* order, const char* text) {
  // Starts from one lobe of each kind per cylinder. The two captions are the names that the
  // check's messages quote.
  LayoutCheckInput in;
  in.cylinders = cylinders;
  in.arrangement = static_cast<int>(ArrangementChoice::OneOfEach);
  in.firingOrder = order;
  in.layoutText = text;
  in.firingOrderCaption = "Firing Order";
  in.layoutTextCaption = "Lobe and Journal Order";
  return in;
}

TEST(CamLayoutCheck, Messages) {
  struct Case {
    const char* label;
    LayoutCheckInput in;
    const char* expected;
  };
  LayoutCheckInput twoIntakes = Layout(1, "1", "F-I1A-J-E1");
  twoIntakes.arrangement = static_cast<int>(ArrangementChoice::AsSetBelow);
  twoIntakes.intakesPerCylinder = 2;
  LayoutCheckInput intakeOnly = Layout(2, "1-2", "I1-E1");
  intakeOnly.arrangement = static_cast<int>(ArrangementChoice::IntakeOnly);
  LayoutCheckInput letterTooFar = twoIntakes;
  letterTooFar.layoutText = "I1A-I1C";
  // Positions are counted 1-based over the whole text, separators included. In "F-I1-E1-J-X", the
  // X is the 11th character, and its suffix follows the last digit of the number ("11st"). Two
  // lobes per cylinder allow only letters A and B, so the C in "I1A-I1C" at position 7 is refused.
  // An empty expected message means the layout is accepted.
  const Case cases[] = {
      {"a cylinder missing from the firing order", Layout(8, "1-8-4-3-6-5-7", "I1-E1"),
       "Firing Order is missing Cyl # 2.  You must fix this problem before the program can accept these inputs."},
      {"the suffix follows the last digit: 11st", Layout(8, "1-8-4-3-6-5-7-2", "F-I1-E1-J-X"),
       "The  11st character is 'X' in the Lobe and Journal Order is not valid or will cause a problem with the "
       "program."},
      {"a blank in the firing order", Layout(2, "1 2", "I1"),
       "The  2nd character is 'blank' in the Firing Order is not valid or will cause a problem with the program."},
      {"a cylinder above 2N", Layout(2, "1-5", "I1"),
       "The  3rd character is '5' in the Firing Order is not valid or will cause a problem with the program."},
      {"an exhaust on an intake-only cam", intakeOnly,
       "The  4th character is 'E' in the Lobe and Journal Order is not valid or will cause a problem with the "
       "program (because you have selected the 'Number Cyls on Cam' as 'Intake Only')."},
      {"a third lobe letter on two lobes per cylinder", letterTooFar,
       "The  7th character is 'C' in the Lobe and Journal Order is not valid or will cause a problem with the "
       "program."},
      {"a missing lobe lists its forms", Layout(2, "1-2", "J-I1-E1-I2-J"),
       "Cam Layout is missing Lobe -E2-.  You must fix this problem before the program can accept these inputs."},
      {"a missing intake", Layout(1, "1", "J-E1"),
       "Cam Layout is missing Lobe -I1-.  You must fix this problem before the program can accept these inputs."},
      {"lower case is read in capitals; lobes at both ends count", Layout(2, "1-2", "i1-e1-j-i2-e2"), ""},
      {"a two-digit cylinder",
       Layout(12, "1-12-2-11-3-10-4-9-5-8-6-7",
              "I1-E1-I2-E2-I3-E3-I4-E4-I5-E5-I6-E6-I7-E7-I8-E8-I9-E9-I10-E10-I11-E11-I12-E12"),
       ""},
      {"a lobe letter within the count", twoIntakes, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CheckCamLayout(c.in).message, c.expected);
  }
  // Besides its message, the check returns the layout text in capitals, which is the form the menu
  // stores.
  EXPECT_EQ(CheckCamLayout(Layout(2, "1-2", "i1-e1-j-i2-e2")).layoutText, "I1-E1-J-I2-E2");
}

// ---- Menus 10 and 11 ------------------------------------------------------------

class LayoutMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cylinder spec holds a list index, so "3" gives four cylinders.
    test.SetSpec(kLayoutCylinders, "3");  // 4 cylinders
    test.SetSpec(kLayoutArrangement, "3");
    test.SetSpec(kFiringOrder, "1-3-4-2");
    test.SetSpec(kLayoutText, "J-I1-E1-I2-E2-J-I3-E3-I4-E4-J");
    // A saved index beyond the list's end, used to check that the menu keeps indexes inside their
    // lists.
    test.SetSpec(kBoreGroups, "7");  // outside its list
  }
  CamTest test;
  ScriptedDialogs dialogs;
  LayoutMenuResult result;
};

TEST_F(LayoutMenus, SavedIndexesAreHeldInsideTheirLists) {
  auto s = Open(CalcMenuNumber::LifterBoreAngle,
                MakeLayoutDetailsMenu(CalcMenuNumber::LifterBoreAngle, test, "Custom", result), dialogs);
  // The saved 7 is shown as index 3, the last index of the list.
  EXPECT_EQ(s.Menu().Row(1).index, 3);
  for (int r = 2; r <= 10; ++r) EXPECT_TRUE(s.Menu().Row(r).enabled) << r;
  // Choosing index 1 leaves row 4 enabled and disables rows 5 through 10. The typed angle is then
  // stored as group 1's angle, and index 1 is stored as "1".
  s.ChooseRow(1, 1);
  EXPECT_TRUE(s.Menu().Row(4).enabled);
  EXPECT_FALSE(s.Menu().Row(5).enabled);
  EXPECT_FALSE(s.Menu().Row(10).enabled);
  s.TypeRow(2, "12.5");
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(test.Spec(kBoreGroups), "1");
  EXPECT_EQ(test.Spec(BoreGroupAngle(1)), "12.5");
  EXPECT_TRUE(test.changed);
}

TEST_F(LayoutMenus, CamLayoutStoresEveryRowItShows) {
  auto s = Open(CalcMenuNumber::CamLayout, MakeLayoutDetailsMenu(CalcMenuNumber::CamLayout, test, "Custom", result),
                dialogs);
  // The firing order appears as typed text in row 5.
  ASSERT_EQ(s.Menu().RowCount(), 12);
  EXPECT_EQ(s.Menu().Row(5).text, "1-3-4-2");
  // Row 2 selects the lobe arrangement. Index 1 (intake lobes only) shows row 3 and hides row 4.
  // Index 3 disables row 7, and choosing index 1 in row 6 enables it again.
  s.ChooseRow(2, 1);  // intake lobes only
  EXPECT_TRUE(s.Menu().Row(3).visible);
  EXPECT_FALSE(s.Menu().Row(4).visible);
  s.ChooseRow(2, 3);
  EXPECT_FALSE(s.Menu().Row(7).enabled);
  s.ChooseRow(6, 1);
  EXPECT_TRUE(s.Menu().Row(7).enabled);
  s.ChooseRow(12, 1);
  // The layout is typed in lower case and stored in capitals, as the layout check returns it.
  s.TypeRow(9, "j-i1-e1-i2-e2-j-i3-e3-i4-e4-j");
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(test.Spec(kOffSpacing), "1");
  EXPECT_EQ(test.Spec(8, 11), "1");
  EXPECT_EQ(test.Spec(kLayoutText), "J-I1-E1-I2-E2-J-I3-E3-I4-E4-J");
  // The design is already named "Custom", so nothing is switched.
  EXPECT_FALSE(result.switchToCustom);
}

TEST_F(LayoutMenus, CamLayoutRefusesAFaultyLayout) {
  auto s = Open(CalcMenuNumber::CamLayout, MakeLayoutDetailsMenu(CalcMenuNumber::CamLayout, test, "Custom", result),
                dialogs);
  // A firing order missing cylinder 2 fails the layout check. Its message is followed by the help
  // hint, and neither the spec nor the changed flag is touched.
  s.TypeRow(5, "1-3-4");
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{
                "Firing Order is missing Cyl # 2.  You must fix this problem before the program can accept these "
                "inputs.",
                kLayoutHelpHint}));
  EXPECT_EQ(test.Spec(kFiringOrder), "1-3-4-2");
  EXPECT_FALSE(test.changed);
}

TEST_F(LayoutMenus, ChangingANamedDesignAsksAndSwitchesToCustom) {
  auto behaviour = MakeLayoutDetailsMenu(CalcMenuNumber::CamLayout, test, "SB Chevy V8", result);
  // Under a named design, the menu warns on opening that any change will switch the design to
  // custom specs.
  EXPECT_EQ(behaviour->OpeningMessage(),
            "The Specs in this screen (except 'Encoder Mounted On') are set because the 'Cam Type' is set to 'SB "
            "Chevy V8' in the Test Options.  If you change any of them, the 'Cam Type' will be switched to 'Use "
            "Specs Below'.\r\n\r\nAlso, any changes you make may require you to remeasure any lobes you have "
            "measured.");
  auto s = Open(CalcMenuNumber::CamLayout, std::move(behaviour), dialogs);
  // Unchanged: nothing is asked.
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_FALSE(result.switchToCustom);

  s.TypeRow(5, "1-2-4-3");
  // Questions are scripted before the button press that asks them. Answering No keeps the menu
  // open and tells the user how to leave without keeping the change.
  dialogs.ExpectQuestion("Are you sure you want to make this major change?", Answer::No);
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(dialogs.Messages().back(),
            "Click on 'Cancel' to return to the Test Options screen without keeping these changes.");
  // A Yes answer closes the menu, stores the new firing order and sets switchToCustom for the
  // caller to act on.
  dialogs.ExpectQuestion("'Cam Type' in the Test Options screen be changed", Answer::Yes);
  EXPECT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_TRUE(result.switchToCustom);
  EXPECT_EQ(test.Spec(kFiringOrder), "1-2-4-3");
  EXPECT_EQ(dialogs.Transcript()[0].title, "Change 'Cam Type' Specs?");
}

// ---- Menu 15 ---------------------------------------------------------------------

TEST(TimeMenu, HalfPastTwelveInTheAfternoon) {
  CamTest test;
  test.testTime = "9:05 am";
  test.testDate = "01/02/2020";
  FakeClock clock;
  // The fake clock sets the time the menu starts from, so the saved "9:05 am" appears only as the
  // old value in output 2.
  clock.now = {2026, 12, 13, 12, 30, 0};
  ScriptedDialogs dialogs;
  auto s = Open(CalcMenuNumber::Time, MakeTimeMenu(test, clock), dialogs);
  const CalcMenu& m = s.Menu();
  // The hour list starts at 1, so 12 pm sits at index 11. Minutes map directly to indexes, so 30
  // is index 30.
  EXPECT_EQ(m.Row(1).index, 11);
  EXPECT_EQ(m.Row(1).Choice(), "12");
  EXPECT_EQ(m.Row(2).index, 30);
  EXPECT_EQ(m.Row(3).Choice(), "pm");
  EXPECT_EQ(m.Output(1).text, "12:30 pm  12/13/2026");
  EXPECT_EQ(m.Output(2).text, "9:05 am  01/02/2020");
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  // Closing stores the clock's time and date in the test and marks it changed.
  EXPECT_EQ(test.testTime, "12:30 pm");
  EXPECT_EQ(test.testDate, "12/13/2026");
  EXPECT_TRUE(test.changed);
}

TEST(TimeMenu, MidnightAndAYearPastTheList) {
  CamTest test;
  FakeClock clock;
  // Hour 0 is shown as "12" with "am". The year 2150 lies past the year list and is clamped to its
  // last entry.
  clock.now = {2150, 1, 1, 0, 5, 0};
  ScriptedDialogs dialogs;
  auto s = Open(CalcMenuNumber::Time, MakeTimeMenu(test, clock), dialogs);
  EXPECT_EQ(s.Menu().Row(1).Choice(), "12");
  EXPECT_EQ(s.Menu().Row(3).Choice(), "am");
  // The year is held inside its list.
  EXPECT_EQ(s.Menu().Row(6).index, static_cast<int>(s.Menu().Row(6).def.entries.size()) - 1);
}

// A date the calendar does not have gets the menu's range warning and is
// not stored; 29 February of a leap year is a date.
TEST(TimeMenu, ADayTheMonthDoesNotHaveIsRefused) {
  struct Case {
    int month, day, year;
    const char* warning;  // empty: stored
  };
  const Case cases[] = {
      {2, 31, 2026, "Day = 31.  Value must be between  1 and  28 ."},
      {2, 29, 2026, "Day = 29.  Value must be between  1 and  28 ."},
      {4, 31, 2026, "Day = 31.  Value must be between  1 and  30 ."},
      {2, 29, 2028, ""},
      {12, 31, 2026, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + "/" + std::to_string(c.year));
    CamTest test;
    test.testDate = "01/02/2020";
    FakeClock clock;
    clock.now = {2026, 12, 13, 12, 30, 0};
    ScriptedDialogs dialogs;
    auto s = Open(CalcMenuNumber::Time, MakeTimeMenu(test, clock), dialogs);
    // Month and day indexes are one less than their values, and the year index counts from 1980.
    // So 2/29/2028 selects indexes 1, 28 and 48.
    s.ChooseRow(4, c.month - 1);
    s.ChooseRow(5, c.day - 1);
    s.ChooseRow(6, c.year - 1980);
    // A non-empty warning means the date is not a calendar date: the warning is shown under the
    // title "Warning", the menu stays open and the stored date is unchanged. February 2026 allows
    // 28 days, April allows 30, and the leap year 2028 allows 29.
    if (*c.warning) {
      EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
      EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{c.warning}));
      EXPECT_EQ(dialogs.MessageTitles(), (std::vector<std::string>{"Warning"}));
      EXPECT_EQ(test.testDate, "01/02/2020");
      EXPECT_FALSE(test.changed);
    } else {
      EXPECT_EQ(s.FirstButton(), MenuClose::Close);
      EXPECT_TRUE(dialogs.Messages().empty());
    }
  }
}

// A number too large to hold is out of range, not "Inf" read as 0 that
// passes and fails later as a spec not entered.
TEST(CalcMenuNumbers, ANumberThatIsNotFiniteGetsTheRangeWarning) {
  CamTest test;
  ScriptedDialogs dialogs;
  // Row 3 is the shift in cam degrees, limited to -360..360. The edit callback does nothing,
  // because only input checking is under test.
  auto s = Open(CalcMenuNumber::Edit, MakeEditMenu(test, [](CamTest&, LobeEdit, double) {}), dialogs);
  s.TypeRow(3, "110");
  // An accepted 110 becomes the value that later refused input falls back to.
  ASSERT_TRUE(s.LeaveRow(3));
  for (const char* huge : {"1e999", "-1e999"}) {
    SCOPED_TRACE(huge);
    dialogs.Clear();
    // The row is entered again before each retype, as a user would do, so each huge value is
    // checked on its own.
    s.EnterRow(3);
    s.TypeRow(3, huge);
    // "1e999" does not fit a double and reads as an infinity. It fails the range test, LeaveRow
    // returns false, the warning quotes the text as typed, and the row goes back to "110".
    EXPECT_FALSE(s.LeaveRow(3));
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"Shift, cam degrees = " + std::string(huge) +
                                                            ".  Value must be between -360 and  360 ."}));
    EXPECT_EQ(s.Menu().Row(3).text, "110");
  }
}

// ---- Menu 16 ---------------------------------------------------------------------

TEST(OperatorMenu, NewNameGoesFirstWithoutCaseDuplicates) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  // The menu definitions are copied into a fresh folder so that writing the operator list touches
  // only that folder.
  std::filesystem::copy(LOBRIX_INSTALL_DATA "/CALC", dir.Path("CALC"));
  ASSERT_EQ(WriteLinesAtomic(dir.Path("operator.qvx"), {"ABC", "Xyz"}), "");
  CamTest test;
  test.SetSpec(kOperator, "xyz");
  ScriptedDialogs dialogs;
  CalcMenuSession s(folder, CalcMenuNumber::Operator, MakeOperatorMenu(test, folder), dialogs);
  // Row 2 picks between a new name (index 0) and a saved one (index 1). The stored "xyz" matches
  // the saved "Xyz" regardless of case, so the saved name is chosen.
  EXPECT_EQ(s.Menu().Row(2).index, 1);  // a saved name
  EXPECT_EQ(s.Menu().Row(1).Choice(), "Xyz");
  EXPECT_EQ(s.Menu().Output(1).text, "Xyz");
  // Output 2 shows the stored spec as it was, while output 1 shows the name that would be kept.
  EXPECT_EQ(s.Menu().Output(2).text, "xyz");
  EXPECT_FALSE(s.Menu().Row(3).enabled);

  // Switching to a new name disables the saved-name list in row 1 and makes output 1 follow the
  // typed name.
  s.ChooseRow(2, 0);
  s.TypeRow(3, "Abc");
  s.LeaveRow(3);
  EXPECT_FALSE(s.Menu().Row(1).enabled);
  EXPECT_EQ(s.Menu().Output(1).text, "Abc");
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  EXPECT_EQ(test.Spec(kOperator), "Abc");
  EXPECT_TRUE(test.changed);
  // The new name goes first in the list, and the saved "ABC" is dropped because it differs from
  // "Abc" only in case.
  EXPECT_EQ(SplitLines(*ReadFileBytes(dir.Path("operator.qvx"))), (std::vector<std::string>{"Abc", "Xyz"}));
}

TEST(OperatorMenu, MissingListStartsWithANewName) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  std::filesystem::copy(LOBRIX_INSTALL_DATA "/CALC", dir.Path("CALC"));
  CamTest test;
  ScriptedDialogs dialogs;
  CalcMenuSession s(folder, CalcMenuNumber::Operator, MakeOperatorMenu(test, folder), dialogs);
  // With no list file, the menu starts on a new name. Closing without typing one is refused with a
  // message.
  EXPECT_EQ(s.Menu().Row(2).index, 0);
  EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"No Operator has been picked.  No Operator can be used."}));
}

// ---- Menu 35 ---------------------------------------------------------------------

class EditMenu : public ::testing::Test {
 protected:
  // Lobe 0 holds three points and lobe 1 holds four. This lets the tests check that a copy
  // replaces the point count and that a swap exchanges counts.
  void SetUp() override {
    test.SetLobeCount(2);
    Fill(test.Lobe(0), {{"300", ".010"}, {"310", ".050"}, {"320", ".100"}});
    Fill(test.Lobe(1), {{"100", ".020"}, {"110", ".040"}, {"120", ".060"}, {"130", ".080"}});
  }
  // Points are numbered from 1, so the count must be set before any point is written.
  static void Fill(LobeData& lobe, std::vector<LobePoint> points) {
    lobe.SetPointCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) lobe.Point(static_cast<int>(i) + 1) = points[i];
  }
  // Each call opens a new session on the same test and dialogs, which lets one test run several
  // refusals in turn.
  CalcMenuSession Menu() { return Open(CalcMenuNumber::Edit, MakeEditMenu(test, ApplyLobeEdit), dialogs); }
  CamTest test;
  ScriptedDialogs dialogs;
};

TEST_F(EditMenu, CopyIntakeToExhaustWithAShift) {
  auto s = Menu();
  // The direction row is enabled only once row 1 selects a copy.
  EXPECT_FALSE(s.Menu().Row(2).enabled);
  s.ChooseRow(1, 1);
  EXPECT_TRUE(s.Menu().Row(2).enabled);
  s.ChooseRow(2, 0);
  s.TypeRow(3, "110");
  ASSERT_EQ(s.FirstButton(), MenuClose::Close);
  const LobeData& e = test.Lobe(1);
  // A shift of 110 cam degrees moves each copied point by 220 crank degrees: 300 becomes 80 and
  // 320 becomes 100. The exhaust takes the intake's count of 3.
  ASSERT_EQ(e.pointCount, 3);
  EXPECT_EQ(e.Point(1), (LobePoint{"80", ".010"}));
  EXPECT_EQ(e.Point(3), (LobePoint{"100", ".100"}));
  EXPECT_EQ(e.Point(4), LobePoint{});  // the old fourth point is gone
  EXPECT_EQ(test.Lobe(0).Point(1).degree, "300");
  EXPECT_TRUE(test.changed);
}

TEST_F(EditMenu, SwapMovesBothWays) {
  // A swap with shift 5 moves points by 10 crank degrees each way: exhaust 130 becomes intake 140,
  // and intake 300 becomes exhaust 290. The two lobes also exchange their point counts.
  ApplyLobeEdit(test, LobeEdit::Swap, 5);
  EXPECT_EQ(test.Lobe(0).pointCount, 4);
  EXPECT_EQ(test.Lobe(0).Point(4), (LobePoint{"140", ".080"}));
  EXPECT_EQ(test.Lobe(1).pointCount, 3);
  EXPECT_EQ(test.Lobe(1).Point(1), (LobePoint{"290", ".010"}));
}

TEST_F(EditMenu, RefusalsChangeNothing) {
  const CamTest before = test;
  {
    auto s = Menu();
    s.ChooseRow(1, 1);
    s.ChooseRow(2, 0);
    // A zero shift is refused, as is a copy with no direction chosen. The first two messages in
    // the expected list come from these two refusals.
    s.TypeRow(3, "0");
    EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  }
  {
    auto s = Menu();
    s.ChooseRow(1, 1);  // a copy without a direction
    s.TypeRow(3, "10");
    EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  }
  // With data type "14", even a shift is refused, with the electronics message. The data type is
  // put back before comparing, because SetSpec itself changed the test.
  test.SetSpec(kDataType, "14");
  {
    auto s = Menu();
    s.ChooseRow(1, 0);
    s.TypeRow(3, "10");
    EXPECT_EQ(s.FirstButton(), MenuClose::StayOpen);
  }
  test.SetSpec(kDataType, before.Spec(kDataType));
  EXPECT_EQ(test, before);
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<std::string>{"Some critical specs has not been entered.  Edit is not possible.",
                                      "Some critical specs has not been entered.  Edit is not possible.",
                                      kElectronicsEditRefusal}));
}

// ---- Menus 40 to 42 ----------------------------------------------------------------

TEST(AngleDistanceMenu, AngleAndDistance) {
  struct Case {
    const char* label;
    const char *a, *b, *angle, *distance;
  } cases[] = {
      {"3-4-5", "3", "4", "36.9", "5."},
      {"b = 0 gives 90 degrees", "2", "0", "90.0", "2."},
      {"below 1 has no leading zero", ".3", ".4", "36.9", ".5"},
      {"a blank row blanks both", "3", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedDialogs dialogs;
    int pair = -1;
    std::string angle, distance;
    // The callback receives the pair number with the angle and distance texts. On the
    // AngleDistance2 menu, the pair is 1.
    auto s = Open(CalcMenuNumber::AngleDistance2,
                  MakeAngleDistanceMenu(
                      CalcMenuNumber::AngleDistance2,
                      [&](int p, const std::string& an, const std::string& d) { pair = p, angle = an, distance = d; }),
                  dialogs);
    s.TypeRow(1, c.a);
    s.LeaveRow(1);
    s.TypeRow(2, c.b);
    s.LeaveRow(2);
    EXPECT_EQ(s.Menu().Output(1).text, c.angle);
    EXPECT_EQ(s.Menu().Output(2).text, c.distance);
    // A blank row leaves both outputs blank, so the close button is checked only for cases that
    // produced an angle.
    if (*c.angle) {
      ASSERT_EQ(s.FirstButton(), MenuClose::Close);
      EXPECT_EQ(pair, 1);
      EXPECT_EQ(angle, c.angle);
      EXPECT_EQ(distance, c.distance);
    }
  }
}

}  // namespace
}  // namespace lobrix
