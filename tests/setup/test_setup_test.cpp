/*
 * Exercises the cam setup logic through plain inputs and scripted dialogs. The cases cover advance
 * recomputed from the centerlines, duration captions per data type, which changes of data type are
 * refused, asked about or accepted, and timing limits per TDC method. CloseFixture then drives
 * CheckTestSetupClose with a test, preferences, run flags and a snapshot taken at opening. The
 * flags and the restore output persist across repeated Close calls, which the once-per-run advice
 * relies on.
 */
#include "setup/test_setup.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "model/spec_ids.h"

namespace lobrix {
namespace {

TEST(CamAdvance, WorkedOutFromTheCenterlines) {
  struct Case {
    const char* label;
    const char* intake;
    const char* exhaust;
    const char* advance;
    const char* newIntake;
    const char* newExhaust;
    const char* newAdvance;
    const char* warning;
  };
  // The centerlines are rebuilt around their midpoint: intake = midpoint − advance and exhaust =
  // midpoint + advance. For example, 106 and 114 give midpoint 110, and advance −3 moves them to
  // 113 and 107. 108 and 111 with 1.25 give 108.25 and 110.75, shown rounded to 108.3 and 110.8.
  // Blank, −9999 or zero centerlines leave everything unchanged. An advance beyond ±10 warns and
  // falls back to advanceAtFocus.
  const Case cases[] = {
      {"advance", "106", "114", "4", "106", "114", "4.0 Advance", ""},
      {"negative is retard", "106", "114", "-3", "113", "107", "3.0 Retard", ""},
      {"typed retard", "106", "114", "4 Retard", "114", "106", "4.0 Retard", ""},
      {"retard typed negative", "106", "114", "-2 ret", "108", "112", "2.0 Advance", ""},
      {"straight up", "107.5", "112.5", "0 Straight Up", "110", "110", "0 Straight Up", ""},
      {"half degrees", "108", "111", "1.25", "108.3", "110.8", "1.3 Advance", ""},
      {"blank centerline", "", "114", "4.0 Advance", "", "114", "", ""},
      {"unset centerline", "-9999", "114", "4.0 Advance", "-9999", "114", "", ""},
      {"separation out of range", "20", "30", "4", "108", "108", "0 Straight Up", ""},
      {"a zero centerline", "0", "220", "4", "0", "220", "4", ""},
      {"too much advance", "106", "114", "12", "106", "114", "4.0 Advance",
       "You must enter a value between -10 and 10 for Cam Advance."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AdvanceInput in;
    in.intakeCenterline = c.intake;
    in.exhaustCenterline = c.exhaust;
    in.advance = c.advance;
    // On a rejected advance, this is the value the result shows ("too much advance" case).
    in.advanceAtFocus = "4.0 Advance";
    // These bounds decide the "separation out of range" case, where 20 and 30 lie below 60.
    in.intakeMin = in.exhaustMin = 60;
    in.intakeMax = in.exhaustMax = 160;
    AdvanceResult r = UpdateCamAdvance(in);
    EXPECT_EQ(r.intakeCenterline, c.newIntake);
    EXPECT_EQ(r.exhaustCenterline, c.newExhaust);
    EXPECT_EQ(r.advance, c.newAdvance);
    EXPECT_EQ(r.warning, c.warning);
  }
}

TEST(TestSetup, CaptionsFollowTheTypeOfCamData) {
  struct Case {
    DataType type;
    bool metric;
    const char* duration;
    const char* open;
  };
  // Hand data shares the .050 captions. In metric, .050 becomes 1.25 mm and .040 becomes 1 mm.
  const Case cases[] = {
      {DataType::SpecsAt050, false, "Duration @ .050 \"", "Open @ .050 \""},
      {DataType::SpecsAt050, true, "Duration @ 1.25 mm", "Open @ 1.25 mm"},
      {DataType::SpecsAt040, false, "Duration @ .040 \"", "Open @ .040 \""},
      {DataType::SpecsAt040, true, "Duration @ 1 mm", "Open @ 1 mm"},
      {DataType::SpecsAtSeat, true, "Advertised Duration", "Open @ seat "},
      {DataType::Hand, false, "Duration @ .050 \"", "Open @ .050 \""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    CamSpecCaptions captions = CaptionsFor(c.type, c.metric);
    EXPECT_EQ(captions.duration, c.duration);
    EXPECT_EQ(captions.open, c.open);
    // substr(4) drops "Open", so every close caption is "Close" plus the same suffix, e.g. "Close
    // @ .050 \"".
    EXPECT_EQ(captions.close, "Close" + std::string(c.open).substr(4));
  }
}

// The two leading spaces separate this text from the sentence it is appended to.
const char* const kStartNew =
    "  You must start a new Cam Test by clicking on 'File' (upper left corner of the main screen), then 'New (Start "
    "New Test)', then choose 'Using Electronics' to do this.";

TEST(TestSetup, TypeChangePolicy) {
  struct Case {
    const char* label;
    int from, to;
    const char* toText;
    std::optional<Answer> answer;  // a question is asked and answered so
    TypeChangeEffect effect;
    std::string shown;  // the message, or the question's title
  };
  const std::string fileHint =
      "To create a 'Type' for a Cam File, click on File, then Open at the Main Screen.  Then Open a file of a "
      "particular 'Type', like Cam Dr, Cam Pro Plus, etc.";
  // In these cases 0 is hand data, 1 to 3 are built from specs, 4, 5 and 7 are cam file types, and
  // 14 is electronics. Refusals show a message. Changes that are asked about record the question's
  // title, and equal or spec-to-spec changes show nothing.
  const Case cases[] = {
      {"specs to electronics",
       1,
       14,
       "Measured with Electronics",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' from 'Create from Cam Specs' to Measured with Electronics." +
           std::string(kStartNew)},
      {"specs to cam file",
       2,
       4,
       "Cam Dr File",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' from 'Create from Cam Specs' to a 'Cam File Type'.  " + fileHint},
      {"specs to hand, yes", 3, 0, "Measured by Hand", Answer::Yes, TypeChangeEffect::Accepted, "Change File Type ?"},
      {"specs to hand, no", 3, 0, "Measured by Hand", Answer::No, TypeChangeEffect::Refused, "Change File Type ?"},
      {"specs to specs", 1, 3, "x", {}, TypeChangeEffect::Accepted, ""},
      {"hand to electronics",
       0,
       14,
       "Measured with Electronics",
       {},
       TypeChangeEffect::Refused,
       "You can NOT change the 'Type of Cam Data' from 'Measured by Hand' to 'Measured with Electronics'." +
           std::string(kStartNew)},
      {"hand to cam file",
       0,
       7,
       "Comp Cams File, Exhaust",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' from 'Measured by Hand' to a 'Cam File Type'.  " + fileHint +
           "\r\rIf you want to measure a new cam, click on 'File' at top of main screen, then select 'New' to start a "
           "new test.  In the 'New Test' screen you can select 'Measure with Electronics'."},
      {"hand to specs, yes", 0, 1, "x", Answer::Yes, TypeChangeEffect::ReadingsErased, "Change File Type Anyway ?"},
      {"hand to specs, no", 0, 1, "x", Answer::No, TypeChangeEffect::Refused, "Change File Type Anyway ?"},
      {"cam file to electronics",
       5,
       14,
       "Measured with Electronics",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' to Measured with Electronics." + std::string(kStartNew)},
      {"cam file to cam file",
       5,
       4,
       "Cam Dr File",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' from one Cam File Type to another.  You can only change the Type to "
       "'Measured by Hand' if the lobe(s) were created from a Cam File."},
      {"electronics to cam file",
       14,
       4,
       "Cam Dr File",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' from one Cam File Type to another.  You can only change the Type to "
       "'Measured by Hand' if the lobe(s) were created from a Cam File."},
      {"cam file to specs",
       4,
       2,
       "x",
       {},
       TypeChangeEffect::Refused,
       "You can not change the 'Type of Cam Data' from one Cam File Type to 'Create from Cam Specs'.  You can only "
       "change the Type to 'Measured by Hand' if the lobe(s) were created from a Cam File."},
      {"electronics to hand, yes", 14, 0, "Measured by Hand", Answer::Yes, TypeChangeEffect::ReadingsToHand,
       "Change File Type Anyway?"},
      {"same type", 14, 14, "x", {}, TypeChangeEffect::Accepted, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CamTest t;
    t.SetSpec(kDataType, std::to_string(c.from));
    // One lobe with one reading at degree "12" makes erasure and the hand conversion to "24"
    // observable.
    t.SetLobeCount(1);
    t.Lobe(0).SetPointCount(1);
    t.Lobe(0).Point(1) = {"12", ".100"};
    ScriptedDialogs dialogs;
    // Queues the answer for the single question this case expects.
    if (c.answer) dialogs.ExpectQuestion("", *c.answer);
    EXPECT_EQ(ChangeDataType(t, c.from, c.to, c.toText, dialogs), c.effect);
    // Fails if a queued answer was never asked for.
    EXPECT_TRUE(dialogs.AllAnswered());
    if (c.shown.empty()) {
      EXPECT_TRUE(dialogs.Transcript().empty());
    } else {
      ASSERT_EQ(dialogs.Transcript().size(), 1u);
      // For a question the title is compared, otherwise the message body.
      EXPECT_EQ(c.answer ? dialogs.Transcript()[0].title : dialogs.Transcript()[0].text, c.shown);
    }
    // Only a refusal leaves the old type stored in kDataType.
    bool stored = c.effect != TypeChangeEffect::Refused;
    EXPECT_EQ(t.Spec(kDataType), std::to_string(stored ? c.to : c.from));
    // The readings: erased for lobes from specs, doubled into wheel degrees
    // for hand readings of cam-degree data, else kept.
    const LobePoint& p = t.Lobe(0).Point(1);
    if (c.effect == TypeChangeEffect::ReadingsErased)
      EXPECT_EQ(t.Lobe(0).pointCount, 0);
    else
      EXPECT_EQ(p.degree, c.effect == TypeChangeEffect::ReadingsToHand ? "24" : "12");
  }
}

TEST(TestSetup, TypeChangeQuestionTexts) {
  CamTest t;
  ScriptedDialogs dialogs;
  dialogs.ExpectQuestion("", Answer::No);
  // The test has no lobes, so only the question's wording is checked, with No leaving the type
  // alone.
  ChangeDataType(t, 0, 1, "x", dialogs);
  EXPECT_EQ(dialogs.Transcript()[0].text,
            "If you change the 'Type of Cam Data' from 'Measured by Hand' to 'Create from Cam Specs', the current "
            "readings you have taken will be erased.  You are strongly recommended NOT to do this unless you do not "
            "want to keep the current Lift readings.\r\rAre you sure you want to change the Type and loose the current "
            "Lift readings?");
}

TEST(TestSetup, CamTimingLimitsPerMethod) {
  // Method 0 (intake centerline) bounds the timing value to 80–135.
  EXPECT_EQ(CamTimingLimits(0, "Int Centerline of 1st Lobe", false)->min, 80);
  EXPECT_EQ(CamTimingLimits(0, "Int Centerline of 1st Lobe", false)->max, 135);
  // The lift-at-TDC limit is 15 in metric and 0.5 in inches.
  EXPECT_EQ(CamTimingLimits(1, "Lift of 1st Lobe at TDC", true)->max, 15);
  EXPECT_EQ(CamTimingLimits(1, "Lift of 1st Lobe at TDC", false)->max, 0.5);
  EXPECT_EQ(CamTimingLimits(2, "Int Opens @ .050", false)->min, -50);
  EXPECT_EQ(CamTimingLimits(2, "Exh Opens @ .050", false)->max, 140);
  // The encoder-zero method returns no limits at all.
  EXPECT_FALSE(CamTimingLimits(3, "Encoder Zero (no Index)", false));
  EXPECT_TRUE(IsUserTdcMethod("User Finds TDC"));
  EXPECT_FALSE(IsUserTdcMethod("Int Centerline of 1st Lobe"));
}

// A test and the arguments of a closing check.
struct CloseFixture {
  CamTest test;
  Preferences prefs;
  SetupRunFlags flags;
  ScriptedDialogs dialogs;
  // Compared at close time to detect changed timing or a changed design.
  SetupSnapshot atOpen;
  // Set by CheckTestSetupClose when the design must be switched back; each call rewrites it.
  bool restore = false;

  CloseOutcome Close(const std::string& designName = "Custom", bool follower = false) {
    // The three text arguments reappear in messages, e.g. "Because TDC Method is set to … then Cam
    // Timing Value must be …".
    CloseRequest req{atOpen, "Int Centerline of 1st Lobe", "TDC Method", "Cam Timing Value", designName, follower};
    return CheckTestSetupClose(req, prefs, flags, test, dialogs, restore);
  }
};

TEST(TestSetupClose, SmoothingAdviceOncePerRun) {
  CloseFixture f;
  // Hand data with smoothing 0 and a wide degree step triggers the 'Less than Std' advice.
  f.test.SetSpec(kDataType, "0");
  f.test.SetSpec(kDegreeStep, "4");  // 8 degrees
  f.test.SetSpec(kSmoothing, "0");
  // Cancel keeps the screen open and marks the advice as given in flags.
  f.dialogs.ExpectQuestion("It is recommended that you use 'Less than Std' smoothing", Answer::Cancel);
  EXPECT_EQ(f.Close(), CloseOutcome::StayOpen);
  EXPECT_EQ(f.dialogs.Transcript()[0].title, "Change to 'Less than Std' Smoothing?");
  // Asked once per run: the next close goes through untouched.
  EXPECT_EQ(f.Close(), CloseOutcome::Close);
  EXPECT_EQ(f.test.Spec(kSmoothing), "0");

  CloseFixture yes;
  yes.test.SetSpec(kDegreeStep, "4");
  // Yes sets smoothing to "1" and lets the screen close.
  yes.dialogs.ExpectQuestion("", Answer::Yes);
  EXPECT_EQ(yes.Close(), CloseOutcome::Close);
  EXPECT_EQ(yes.test.Spec(kSmoothing), "1");

  // Switched off in the Preferences.
  CloseFixture off;
  off.test.SetSpec(kDegreeStep, "4");
  // WarnSmoothing item 1 suppresses the advice, so no dialog appears.
  off.prefs.SetItem(Preferences::WarnSmoothing, 1);
  EXPECT_EQ(off.Close(), CloseOutcome::Close);
  EXPECT_TRUE(off.dialogs.Transcript().empty());
}

TEST(TestSetupClose, NoSmoothingIsQuestioned) {
  for (const char* step : {"0", "4"}) {  // 2 and 8 degrees
    SCOPED_TRACE(step);
    CloseFixture f;
    // Pre-marking the advice isolates the separate 'None' question.
    f.flags.smoothingAdviceGiven = true;
    f.test.SetSpec(kDegreeStep, step);
    // "2" is the 'None' setting.
    f.test.SetSpec(kSmoothing, "2");
    f.dialogs.ExpectQuestion("Note:  Setting Smoothing to 'None' is not recommended", Answer::No);
    EXPECT_EQ(f.Close(), CloseOutcome::Close);
    EXPECT_EQ(f.dialogs.Transcript()[0].title, "Use Smoothing set to 'None' Anyway?");
    // Answering No replaces None with a step-dependent value: "1" at 8 degrees, "0" at 2 degrees.
    EXPECT_EQ(f.test.Spec(kSmoothing), std::string(step) == "4" ? "1" : "0");
  }
}

TEST(TestSetupClose, ElectronicChecks) {
  CloseFixture f;
  f.test.SetSpec(kDataType, "14");
  f.test.SetSpec(kTdcMethod, "0");
  // 70 lies below the 80–135 range of method 0, so the close is refused with a message.
  f.test.SetSpec(kCamTiming, "70");
  f.test.SetSpec(kEncoderIndex, "-999999");
  f.atOpen = TakeSnapshot(f.test, "Custom", false);
  EXPECT_EQ(f.Close(), CloseOutcome::StayOpen);
  EXPECT_EQ(f.dialogs.Messages().back(),
            "Because TDC Method is set to Int Centerline of 1st Lobe, then Cam Timing Value must be between  80 and  "
            "135 before you can close this screen.");

  // A lobe placed, then the timing changed: No, and the old values come back.
  f.test.SetSpec(kCamTiming, "108");
  // With a valid timing that differs from the snapshot's 70, and the encoder index now set, the
  // check asks whether lobes were measured.
  f.test.SetSpec(kEncoderIndex, "1234");
  f.dialogs.ExpectQuestion("It appears that you have started or completed measuring lobes", Answer::No);
  // No, then Yes to reloading, restores the snapshot's timing and keeps the screen open.
  f.dialogs.ExpectQuestion("Do you want the original values reloaded", Answer::Yes);
  EXPECT_EQ(f.Close(), CloseOutcome::StayOpen);
  EXPECT_EQ(f.test.Spec(kCamTiming), "70");
  EXPECT_TRUE(f.dialogs.AllAnswered());

  // Aligning the snapshot makes 110 a fresh change. Yes accepts it with the remeasure warning.
  f.atOpen.camTiming = "108";
  f.test.SetSpec(kCamTiming, "110");
  f.dialogs.ExpectQuestion("It appears", Answer::Yes);
  EXPECT_EQ(f.Close(), CloseOutcome::Close);
  EXPECT_EQ(f.dialogs.Messages().back(),
            "You must remeasure all lobes for this change to have an accurace effect on the measurements.");
}

TEST(TestSetupClose, FollowerDesignChange) {
  CloseFixture f;
  f.test.SetSpec(kDataType, "14");
  f.test.SetSpec(kTdcMethod, "4");
  f.atOpen = TakeSnapshot(f.test, "Chevrolet Small Block V8", false);
  // A change between designs without the follower asks nothing.
  EXPECT_EQ(f.Close("Ford 289/302 V8", false), CloseOutcome::Close);

  f.dialogs.ExpectQuestion("You have changed to a Cam Design which includes some 'Virtual Follower' specs", Answer::No);
  // No to a follower design sets restore and names the design at opening as the one switched back
  // to.
  EXPECT_EQ(f.Close("My Rocker Cam", true), CloseOutcome::StayOpen);
  EXPECT_TRUE(f.restore);
  EXPECT_EQ(f.dialogs.Messages().back(), "The Cam Design will be switched back to Chevrolet Small Block V8");

  f.dialogs.ExpectQuestion("", Answer::Yes);
  // Yes asks for the follower details instead and clears restore from the previous call.
  EXPECT_EQ(f.Close("My Rocker Cam", true), CloseOutcome::OpenFollowerDetails);
  EXPECT_FALSE(f.restore);
}

TEST(TestSetupClose, CylindersToTestHeldInsideTheLayout) {
  struct Case {
    const char* value;
    const char* held;
  };
  // The layout value "5" allows 6 cylinders. 0, 9 and −9999 fall outside and become 6, while 4 is
  // kept.
  const Case cases[] = {{"0", "6"}, {"9", "6"}, {"4", "4"}, {"-9999", "6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CamTest t;
    t.SetSpec(kLayoutCylinders, "5");
    t.SetSpec(kCylindersToTest, c.value);
    HoldCylindersToTest(t);
    EXPECT_EQ(t.Spec(kCylindersToTest), c.held);
  }
}

// Closing the setup after the cam design changed names every lobe from the
// new layout before any view or analysis sees the test.
TEST(TestSetupClose, ChangedDesignRenamesTheLobesAtOnce) {
  CloseFixture f;
  f.test.SetSpec(kDataType, "14");
  f.test.SetSpec(kTdcMethod, "3");
  f.test.SetLobeCount(16);
  for (int i = 0; i < 16; ++i) f.test.Lobe(i).name = (i % 2 ? "E " : "I ") + std::to_string(i / 2 + 1);
  f.atOpen = TakeSnapshot(f.test, "SBC", false);
  f.test.SetSpec(kLayoutCylinders, "3");
  f.test.SetSpec(kLayoutArrangement, "1");
  f.test.SetSpec(kIntakesPerCylinder, "1");
  f.test.SetSpec(kCylindersToTest, "0");
  // The layout text lists eight intake lobes, which is why the lobe count drops from 16 to 8.
  f.test.SetSpec(kLayoutText, "F-I1A-I1B-J-I2A-I2B-J-I3A-I3B-J-I4A-I4B");
  EXPECT_EQ(f.Close("Twin Cam Inline 4, Intake Cam"), CloseOutcome::Close);
  ASSERT_EQ(f.test.lobeCount, 8);
  EXPECT_EQ(f.test.Lobe(0).name, "Int #1A");
  EXPECT_EQ(f.test.Lobe(1).name, "Int #1B");
  EXPECT_EQ(f.test.Lobe(7).name, "Int #4B");
}

}  // namespace
}  // namespace lobrix
