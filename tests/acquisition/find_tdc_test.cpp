// Finding TDC with a degree wheel: the step under way, the readings and
// their midpoint, and the questions of the mode.
#include "acquisition/find_tdc.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"

namespace lobrix {
namespace {

struct Tdc {
  CamTest test;
  ScriptedDialogs dialogs;
  // Steps 1 to 6 as given; nullptr leaves a step blank.
  void Set(std::array<const char*, kTdcSteps> steps) {
    // Step s is stored in the spec TdcStepSpec(s), and a blank string marks it as not done.
    for (int s = 1; s <= kTdcSteps; ++s)
      test.SetSpec(TdcStepSpec(s), steps[static_cast<size_t>(s - 1)] ? steps[static_cast<size_t>(s - 1)] : "");
  }
};

TEST(FindTdc, CurrentStepIsTheFirstNotDone) {
  struct Case {
    const char* label;
    std::array<const char*, kTdcSteps> steps;
    int current;
    TdcArrows arrows;
    double pointer;
  };
  // Step 1 is done once a method value is stored; steps 2, 5 and 6 need "1", and steps 3 and 4
  // need a reading; the current step is the first one not done, and every step up to it is
  // enabled.
  const Case cases[] = {
      {"nothing chosen", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 1, TdcArrows::None, -1},
      {"method chosen", {"0", "0", nullptr, nullptr, nullptr, nullptr}, 2, TdcArrows::Turn, -1},
      {"zeroed", {"0", "1", nullptr, nullptr, nullptr, nullptr}, 3, TdcArrows::None, -1},
      {"BTDC read", {"0", "1", "20", nullptr, nullptr, nullptr}, 4, TdcArrows::None, 380},
      {"ATDC read", {"0", "1", "20", "340", "0", nullptr}, 5, TdcArrows::Turn, 340},
      {"turned to the midpoint", {"1", "1", "20", "340", "1", "0"}, 6, TdcArrows::None, 360},
      {"pointer set", {"1", "1", "20", "340", "1", "1"}, 7, TdcArrows::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Tdc t;
    t.Set(c.steps);
    // On the 0-360 wheel the pointer follows the latest step: the BTDC reading 20 shows as 360 +
    // 20 = 380, the ATDC reading 340 as 340, the midpoint as 360, and 0 once the pointer is set;
    // -1 means no pointer.
    FindTdcState s = ComputeTdcState(t.test, WheelType::Degrees360);
    EXPECT_EQ(s.currentStep, c.current);
    for (int step = 1; step <= kTdcSteps; ++step)
      EXPECT_EQ(s.enabled[static_cast<size_t>(step - 1)], step <= c.current) << "step " << step;
    EXPECT_EQ(s.arrows, c.arrows);
    EXPECT_DOUBLE_EQ(s.pointer, c.pointer);
  }
}

TEST(FindTdc, MidpointOfTheTwoReadingsByWheelType) {
  struct Case {
    const char* label;
    WheelType type;
    const char* btdc;
    const char* atdc;
    double midpoint;
    const char* text;
  };
  // On the 0-360 wheel, (380 + 340) / 2 = 360, shown as "0"; the quadrant and 0-180-0 cases give
  // 361 and 358, each in the text style of its own wheel.
  const Case cases[] = {
      {"0-360 wheel, 20 and 340", WheelType::Degrees360, "20", "340", 360, "0"},
      {"quadrant wheel, 20 and 18", WheelType::Quadrants, "20", "18", 361, "1  ATDC"},
      {"0-180-0 wheel, 20 and 24", WheelType::BothWays, "20", "24", 358, "2 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Tdc t;
    t.Set({"0", "1", c.btdc, c.atdc, nullptr, nullptr});
    FindTdcState s = ComputeTdcState(t.test, c.type);
    EXPECT_DOUBLE_EQ(s.midpoint, c.midpoint);
    EXPECT_EQ(s.midpointText, c.text);
  }
}

TEST(FindTdc, ReadingsOfDisabledStepsDoNotCount) {
  Tdc t;
  t.Set({"0", "0", "20", "340", nullptr, nullptr});  // step 2 not done yet
  FindTdcState s = ComputeTdcState(t.test, WheelType::Degrees360);
  EXPECT_EQ(s.currentStep, 2);
  // The readings are there, but step 2 is not done, so they count as missing: both points stay -1
  // and there is no midpoint text.
  EXPECT_DOUBLE_EQ(s.btdcPoint, -1);
  EXPECT_DOUBLE_EQ(s.atdcPoint, -1);
  EXPECT_EQ(s.midpointText, "");
}

TEST(FindTdc, SwitchingMethodsAsksFirst) {
  Tdc t;
  EXPECT_TRUE(AllowMethodChange(-1, 1, t.dialogs));  // first choice: no question
  // Choosing the same method again asks nothing.
  EXPECT_TRUE(AllowMethodChange(0, 0, t.dialogs));
  EXPECT_TRUE(t.dialogs.Transcript().empty());
  // Any other change asks first, and No keeps the old method.
  t.dialogs.ExpectQuestion("By changing the 'Method to Determine TDC'", Answer::No);
  EXPECT_FALSE(AllowMethodChange(0, 1, t.dialogs));
  ASSERT_EQ(t.dialogs.Transcript().size(), 1u);
  EXPECT_EQ(t.dialogs.Transcript()[0].title, "Change the  'Method to Determine TDC ?");
  EXPECT_EQ(t.dialogs.Transcript()[0].text,
            "By changing the 'Method to Determine TDC', you may make some of your current entries in this screen (if "
            "any) not applicable.\r\rAre you sure you want to do this ?");
  // Only the answer matters here; Yes allows the change.
  t.dialogs.ExpectQuestion("", Answer::Yes);
  EXPECT_TRUE(AllowMethodChange(1, 0, t.dialogs));
  // Method spec "1" is read as the piston-stop method, and "0" as the dial indicator.
  t.test.SetSpec(kTdcStepMethod, "1");
  EXPECT_EQ(FindTdcMethodOf(t.test), FindTdcMethod::PistonStop);
  t.test.SetSpec(kTdcStepMethod, "0");
  EXPECT_EQ(FindTdcMethodOf(t.test), FindTdcMethod::DialIndicator);
}

TEST(FindTdc, PreviousSettingsKeptOrBlanked) {
  {
    SCOPED_TRACE("no method stored: nothing asked");
    Tdc t;
    // With no method stored there is nothing to keep, so nothing is asked.
    EXPECT_FALSE(KeepPreviousTdcSettings(t.test, t.dialogs));
    EXPECT_TRUE(t.dialogs.Transcript().empty());
  }
  {
    SCOPED_TRACE("Yes keeps them and counts every step done");
    Tdc t;
    t.Set({"1", "1", "20", nullptr, nullptr, nullptr});
    t.dialogs.ExpectQuestion("Do you want to keep the settings", Answer::Yes);
    // Yes keeps the stored specs; with true as the third argument, the state counts every step as
    // done even though steps 4 to 6 are blank.
    EXPECT_TRUE(KeepPreviousTdcSettings(t.test, t.dialogs));
    EXPECT_EQ(t.dialogs.Transcript()[0].title, "Keep Previous TDC Settings ?");
    EXPECT_EQ(t.test.Spec(kTdcStepBtdc), "20");
    EXPECT_EQ(ComputeTdcState(t.test, WheelType::Degrees360, true).currentStep, kTdcDone);
  }
  {
    SCOPED_TRACE("No blanks steps, operator and comment");
    Tdc t;
    t.Set({"1", "1", "20", "340", "1", "1"});
    t.test.SetSpec(kWheelOperator, "Joe");
    t.test.SetSpec(kWheelComment, "engine 2");
    t.test.SetSpec(kWheelFirstReading, "40");
    t.dialogs.ExpectQuestion("", Answer::No);
    // No blanks all six steps along with the operator and the comment, so the state starts again
    // at step 1.
    EXPECT_FALSE(KeepPreviousTdcSettings(t.test, t.dialogs));
    FindTdcState s = ComputeTdcState(t.test, WheelType::Degrees360);
    EXPECT_EQ(s.currentStep, 1);
    EXPECT_DOUBLE_EQ(s.btdcPoint, -1);
    EXPECT_EQ(t.test.Spec(kWheelOperator), "");
    EXPECT_EQ(t.test.Spec(kWheelComment), "");
    EXPECT_EQ(t.test.Spec(kTdcStepAtdc), "");
    EXPECT_EQ(t.test.Spec(kWheelFirstReading), "40");  // not a Find TDC spec
  }
}

TEST(FindTdc, ElectronicsTestGetsTheMessageInstead) {
  CamTest test;
  // kTdcMethod values 2 and 4 both get a message instead of the mode; for 4 the message says TDC
  // is found before measuring rather than in the Record screen.
  test.SetSpec(kTdcMethod, "2");
  EXPECT_EQ(ElectronicsFindTdcMessage(test),
            "This feature is for finding TDC manually, when entering data by hand.\r\rWhen using the Cam Test Stand, "
            "TDC will be determined when you measure the first lobe on the cam in the 'Record(F5)' screen.");
  test.SetSpec(kTdcMethod, "4");
  EXPECT_NE(ElectronicsFindTdcMessage(test).find("determined before you measure"), std::string::npos);
}

}  // namespace
}  // namespace lobrix
