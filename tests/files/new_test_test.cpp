/*
 * Checks how a new test is built from the current one. BuildNewTest takes the current test as a
 * pattern, a NewTestRequest with what was typed for the new test, and NewTestInputs with the time,
 * the date and, for electronics, a layout. It returns a NewTestBuild holding the new test and what
 * it had to assume. PatternTest is a hand test with readings, a measured copy, results and a full
 * setup, so each test can see which parts are kept and which are cleared. The electronics choice
 * check, the default folder and the setup line are also checked on their own.
 */
#include "files/new_test.h"

#include <gtest/gtest.h>

#include "model/test_facts.h"

namespace lobrix {
namespace {

// A hand test with readings, a measured copy and results.
CamTest PatternTest() {
  CamTest t;
  t.SetLobeCount(2);
  t.Lobe(0).name = "Int 1";
  t.Lobe(1).name = "Exh 1";
  for (int i = 0; i < 2; ++i) {
    LobeData& l = t.Lobe(i);
    l.SetPointCount(3);
    l.Point(1) = {"10", ".010"};
    l.Point(2) = {"50", ".400"};
    l.Point(3) = {"90", ".010"};
    l.summary[LobeSummary::LobeLift] = ".400";
  }
  // The pattern is given a measured copy so that the new test has a real one to drop.
  t.MakeMeasuredCopy();
  t.SetSpec(kDataType, "0");
  t.SetSpec(kDegreeStep, "2");  // 5 degrees
  t.SetSpec(kLifterType, "1");
  t.SetSpec(kHandCylinder, "0");
  t.SetSpec(kRockerRatio, "1.5");
  t.SetSpec(kRockerRatio.Exhaust(), "1.5");
  t.SetSpec(kValveLash, "0");
  t.SetSpec(kValveLash.Exhaust(), "0");
  t.SetSpec(kWheelType, "1");
  // Centerline and quick intake lift are specs of this cam, which a new test must blank. The setup
  // specs above it are kept.
  t.SetSpec(kCenterline, "106");
  t.SetSpec(kQuickIntakeLift, ".400");
  t.comments = "old comments";
  return t;
}

NewTestRequest Request() {
  NewTestRequest r;
  r.subFolder = "Shop";
  r.fileName = "NEW1";
  r.camNumber = "CR-2";
  r.operatorName = "Pat";
  r.grind = "G-7";
  r.comments = "fresh";
  return r;
}

NewTestInputs Inputs() {
  NewTestInputs in;
  in.time = "2:02 pm";
  in.date = "12/12/2026";
  return in;
}

TEST(NewTest, StartsEmptyWithTheSetupKeptAndNothingMeasuredCarried) {
  const CamTest current = PatternTest();
  // With default Preferences and no blank setting, no default needs filling in.
  NewTestBuild b = BuildNewTest(current, Request(), Inputs(), Preferences{});
  const CamTest& t = b.test;
  EXPECT_EQ(b.defaultsFilled, 0);
  EXPECT_EQ(t.Lobe(0).pointCount, 36) << "5 degree steps";
  EXPECT_EQ(t.Lobe(1).pointCount, 36);
  for (int i = 0; i < 2; ++i) {
    // Point 2 held a reading in the pattern, and each point of the new test starts blank.
    EXPECT_EQ(t.Lobe(i).Point(2), LobePoint{});
    EXPECT_TRUE(t.Lobe(i).measured.empty());
    EXPECT_EQ(t.Lobe(i).summary, LobeSummary{});
  }
  EXPECT_FALSE(HasMeasuredCopy(t));
  EXPECT_EQ(t.Spec(kRockerRatio), "1.5");
  EXPECT_EQ(t.Spec(kWheelType), "1");
  EXPECT_EQ(t.Spec(kCenterline), "") << "cam specs of the old test are blanked";
  EXPECT_EQ(t.Spec(kQuickIntakeLift), "");
  EXPECT_EQ(t.Spec(1, 5), "-1");
  EXPECT_EQ(t.Spec(kCamNumber), "CR-2");
  EXPECT_EQ(t.Spec(kOperator), "Pat");
  EXPECT_EQ(t.Spec(kGrind), "G-7");
  EXPECT_EQ(t.comments, "fresh");
  EXPECT_EQ(t.testDate, "12/12/2026");
  EXPECT_EQ(t.testTime, "2:02 pm");
  EXPECT_EQ(current, PatternTest()) << "the current test is not touched";
}

TEST(NewTest, PointCountsPerDegreeStep) {
  struct Case {
    const char* step;
    int points;
  };
  // 2, 4, 5, 6, 8, 10, 12, 15, 20 degrees, then "User Entered".
  const Case cases[] = {{"0", 90}, {"1", 45}, {"2", 36}, {"3", 30}, {"4", 22},
                        {"5", 18}, {"6", 15}, {"7", 12}, {"8", 9},  {"9", 2}};
  // Each count in the table is 180 divided by the step, rounded down: 8 degrees gives 22 and 15
  // gives 12. The user-entered step starts with 2 points.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    CamTest t = PatternTest();
    t.SetSpec(kDegreeStep, c.step);
    // NewTestPointCount and the built test must agree, on both lobes.
    EXPECT_EQ(NewTestPointCount(t), c.points);
    NewTestBuild b = BuildNewTest(t, Request(), Inputs(), Preferences{});
    EXPECT_EQ(b.test.Lobe(0).pointCount, c.points);
    EXPECT_EQ(b.test.Lobe(1).pointCount, c.points);
  }
}

TEST(NewTest, BlankCriticalSettingsGetDefaultsAndAreCounted) {
  for (bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "mm" : "inch");
    CamTest t = PatternTest();
    // Five critical settings are made unusable in different ways: out of range (-1 and wheel type
    // 7), empty, or the -9999 blank mark. Each one counts toward defaultsFilled.
    t.SetSpec(kDegreeStep, "-1");
    t.SetSpec(kLifterType, "");
    t.SetSpec(kRockerRatio.Exhaust(), "");
    t.SetSpec(kValveLash, "-9999");
    t.SetSpec(kWheelType, "7");
    Preferences prefs;
    prefs.metric = metric;
    NewTestBuild b = BuildNewTest(t, Request(), Inputs(), prefs);
    EXPECT_EQ(b.defaultsFilled, 5);
    EXPECT_EQ(b.test.Spec(kDegreeStep), "2");
    EXPECT_EQ(b.test.Spec(kLifterType), "4");
    EXPECT_EQ(b.test.Spec(kRockerRatio.Exhaust()), "1");
    // The valve lash default follows the unit in the Preferences: 0.5 in millimetres, 0.02 in
    // inches.
    EXPECT_EQ(b.test.Spec(kValveLash), metric ? "0.5" : "0.02");
    EXPECT_EQ(b.test.Spec(kWheelType), "0");
  }
  // The count is put into the message as it stands.
  EXPECT_EQ(DefaultsFilledMessage(5),
            "5 critical settings in the 'Test/Cam Setup' screen were blank, but will be filled in with default "
            "values.  Check these 'Test/Cam Setup' settings to make sure they work well for your setup.");
}

TEST(NewTest, TypeOfCamData) {
  struct Case {
    const char* type;
    bool electronics;
    const char* result;
    bool assumed;
  };
  // A new test is measured: by hand, or with the electronics when ticked;
  // never a cam file or cam specs like its pattern.
  const Case cases[] = {{"2", false, "0", false},  {"5", false, "0", false},  {"6", false, "0", false},
                        {"14", false, "0", false}, {"-1", false, "0", true}, {"0", true, "14", false}};
  // A new test is always measured, so every data type of the pattern gives hand data ("0") unless
  // electronics is ticked, which gives "14".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CamTest t = PatternTest();
    t.SetSpec(kDataType, c.type);
    NewTestRequest r = Request();
    r.electronics = c.electronics;
    // A valid electronics choice is set in every case.
    r.choice = {0, "Custom", 0, "Int Centerline of 1st Lobe", "110", "", 0};
    NewTestBuild b = BuildNewTest(t, r, Inputs(), Preferences{});
    EXPECT_EQ(b.test.Spec(kDataType), c.result);
    // Only the unknown type -1 makes the builder report through assumedByHand that it took the
    // test as a hand test.
    EXPECT_EQ(b.assumedByHand, c.assumed);
  }
}

TEST(NewTest, ElectronicsChoices) {
  // Each cam-timing method has its own default: the lift at TDC is .1 in inches and 2.5 in
  // millimetres, and User Finds TDC has none.
  EXPECT_EQ(DefaultCamTiming("Int Centerline of 1st Lobe", false), "110");
  EXPECT_EQ(DefaultCamTiming("Int Opens @ .050 (1st Lobe)", false), "0");
  EXPECT_EQ(DefaultCamTiming("Lift of 1st Lobe at TDC", false), ".1");
  EXPECT_EQ(DefaultCamTiming("Lift of 1st Lobe at TDC", true), "2.5");
  EXPECT_EQ(DefaultCamTiming("User Finds TDC", false), "");

  const std::string ending = " in the 'Specs for Electronic' section before starting a new test.";
  ElectronicsChoice none;
  // An empty choice gets a single message naming all three fields that must be selected.
  EXPECT_EQ(CheckElectronicsChoice(none, false).message,
            "Cam Design and TDC Method and Number of  Cyls to Test   MUST be selected" + ending);
  struct Case {
    int method;
    const char* text;
    const char* value;
    bool ok;
  };
  // The intake centerline is accepted at 80 and at 135 but refused at 79 and empty. The lift at
  // TDC passes at .5 but not at .6. A method that needs no value passes with none.
  const Case cases[] = {
      {0, "Int Centerline of 1st Lobe", "110", true},
      {0, "Int Centerline of 1st Lobe", "79", false},
      {0, "Int Centerline of 1st Lobe", "135", true},
      {0, "Int Centerline of 1st Lobe", "", false},
      {1, "Lift of 1st Lobe at TDC", ".5", true},
      {1, "Lift of 1st Lobe at TDC", ".6", false},
      {2, "Int Opens @ .050 (1st Lobe)", "-50", true},
      {2, "Exh Closes", "140", true},
      {4, "User Finds TDC", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.value);
    ElectronicsChoice ch{0, "Custom", c.method, c.text, c.value, "", 0};
    ChoiceCheck check = CheckElectronicsChoice(ch, false);
    EXPECT_EQ(check.message.empty(), c.ok);
    if (!c.ok) {
      // Every refusal puts the focus on the cam timing field.
      EXPECT_EQ(check.focus, ElectronicsField::CamTiming);
    }
  }
  ElectronicsChoice center{0, "Custom", 0, "Int Centerline of 1st Lobe", "200", "", 0};
  // The message gives the range with both of its limits.
  EXPECT_EQ(CheckElectronicsChoice(center, false).message,
            "Cam Timing Value   MUST be set between 80 and 135" + ending);
}

TEST(NewTest, FoldersAndSetupLine) {
  // The delivered EXAMPLES folder, in any case, is swapped for My-Tests, while other folders are
  // kept.
  EXPECT_EQ(DefaultNewTestFolder("EXAMPLES"), "My-Tests");
  EXPECT_EQ(DefaultNewTestFolder("examples"), "My-Tests");
  EXPECT_EQ(DefaultNewTestFolder("Shop"), "Shop");
  CamTest t = PatternTest();
  // Wheel type 1 reads Quadrants, step "2" reads 5 degrees and lifter type 1 reads Hydraulic.
  // Passing false gives the blank text whatever the specs hold.
  EXPECT_EQ(SetupSummaryLine(t, true),
            "Degree Wheel Type: Quadrants  in 5 degree steps for a Hydraulic lifter (follower) cam.");
  t.SetSpec(kDegreeStep, "9");
  t.SetSpec(kLifterType, "4");
  EXPECT_EQ(SetupSummaryLine(t, true),
            "Degree Wheel Type: Quadrants  in User Entered degree steps for a Solid lifter (follower) cam.");
  EXPECT_EQ(SetupSummaryLine(t, false), "Test/Cam Setup Options are blank.");
}

// A new electronics test names every lobe from its layout at once, so the
// third lobe of an inline four is cylinder 2's intake when it is recorded.
TEST(NewTest, ElectronicsTestNamesEveryLobeFromItsLayout) {
  CamTest inline4;
  // These are the layout specs of an inline four with firing order 1-3-4-2. The layout text lists
  // the intake and exhaust of each of 4 cylinders.
  inline4.SetSpec(kLayoutCylinders, "3");
  inline4.SetSpec(kLayoutArrangement, "3");
  inline4.SetSpec(kFiringOrder, "1-3-4-2");
  inline4.SetSpec(kLayoutText, "F-I1-E1-J-I2-E2-J-I3-E3-J-I4-E4-J");
  const LayoutRecord layout = LayoutOfTest(inline4, "Inline 4 OHV (1-3-4-2)");
  NewTestRequest r = Request();
  r.electronics = true;
  r.choice = ElectronicsChoice{1, "Inline 4 OHV (1-3-4-2)", 0, "Int Centerline of 1st Lobe", "110", "", 0};
  NewTestInputs in = Inputs();
  // The layout is passed by pointer, so it must stay alive until BuildNewTest returns.
  in.layout = &layout;
  NewTestBuild b = BuildNewTest(PatternTest(), r, in, Preferences{});
  // There are two lobes for each of the four cylinders, all named at once from the layout.
  ASSERT_EQ(b.test.lobeCount, 8);
  std::vector<std::string> names;
  for (int i = 0; i < b.test.lobeCount; ++i) names.push_back(b.test.Lobe(i).name);
  EXPECT_EQ(names, (std::vector<std::string>{"Int #1", "Exh #1", "Int #2", "Exh #2", "Int #3", "Exh #3", "Int #4",
                                             "Exh #4"}));
  // The third lobe's name is read back as an intake of cylinder 2, so the name alone carries its
  // place.
  EXPECT_EQ(KindOfName(b.test.Lobe(2).name), LobeKind::Intake);
  EXPECT_EQ(CylinderOfName(b.test.Lobe(2).name), 2);
}

}  // namespace
}  // namespace lobrix
