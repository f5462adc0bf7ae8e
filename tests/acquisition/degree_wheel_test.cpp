// The degree-wheel screen: the preview, the generated column with its
// questions, the first reading read back, the folding of readings and the
// operator list.
#include "acquisition/degree_wheel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "model/wheel_reading.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// These are the step choices in the order the screen lists them; as the previews below show, index
// 0 gives a 2-degree step, 1 gives 4, 2 gives 5 and 5 gives 10.
const std::vector<std::string> kSteps = DefaultStepEntries();

// A hand test with an intake (lobe 0) and an exhaust (lobe 1) lobe, the
// wheel screen filled in as the user would.
struct Wheel {
  // Every column and reading in these tests goes into the current lobe of this test, and its
  // changed flag shows whether generating wrote anything.
  CamTest test;
  // Records each message and question shown and answers questions in the order ExpectQuestion
  // scripted them; Messages and Transcript let tests check the exact wording.
  ScriptedDialogs dialogs;

  // By the case labels, wheelType 0 is the 0-360 wheel, 1 the quadrant wheel and 2 the 0-180-0
  // wheel; side -1 means no side chosen; stepIndex and durationIndex are positions in the screen's
  // lists, not degrees.
  Wheel(int wheelType, const char* first, int side, int stepIndex, int durationIndex, bool onCam = false,
        int lobe = 1) {
    test.SetSpec(kDataType, "0");
    test.SetSpec(kWheelType, std::to_string(wheelType));
    test.SetSpec(kWheelOnCam, onCam ? "1" : "0");
    test.SetLobeCount(2);
    test.Lobe(0).name = "Intake #1";
    test.Lobe(1).name = "Exhaust #1";
    // The default lobe 1 is the exhaust lobe, which keeps the first-lobe start shift out of tests
    // that don't set a lobe.
    test.SetCurrentLobe(lobe);
    test.SetSpec(kWheelScreenType, std::to_string(wheelType));
    test.SetSpec(kWheelFirstReading, first);
    test.SetSpec(kWheelSide, std::to_string(side));
    test.SetSpec(kWheelStepChoice, std::to_string(stepIndex));
    test.SetSpec(kWheelDuration, std::to_string(durationIndex));
  }
  // Points are numbered from 1, so the loop runs from 1 to pointCount inclusive.
  std::vector<std::string> Degrees() const {
    std::vector<std::string> out;
    for (int i = 1; i <= test.Current().pointCount; ++i) out.push_back(test.Current().Point(i).degree);
    return out;
  }
};

TEST(DegreeWheel, GeneratesTheColumnThePreviewDescribes) {
  struct Case {
    const char* label;
    int type;
    const char* first;
    int side, step, duration;
    bool onCam;
    const char* preview;
    int points;
    const char* firstDegree;
    const char* lastDegree;
  };
  // In the first case, 40 before TDC on the crank is 360 - 40 = 320, and stepping by 2 up to 570
  // gives (570 - 320) / 2 + 1 = 126 points, a span of 250 = 40 + 180 + 30 as in the preview; on
  // the cam every degree doubles, giving 640 to 1140 at a step of 4.
  const Case cases[] = {
      {"quadrants, before TDC 40, step 2, crank", 1, "40", 0, 0, 10, false, "40 btdc, 38 btdc, 36 btdc ... 30 abdc",
       126, "320", "570"},
      {"the same on the cam", 1, "40", 0, 0, 10, true, "40 btdc, 38 btdc, 36 btdc ... 30 abdc", 126, "640", "1140"},
      {"43 with step 5 rounds to 45", 1, "43", 0, 2, 10, false, "45 btdc, 40 btdc, 35 btdc ... 25 abdc", 51, "315",
       "565"},
      {"after BDC 60 on a 0-360 wheel", 0, "60", -1, 5, 0, false, "60, 70, 80 ... 210", 16, "60", "210"},
      {"before BDC 70 on quadrants rounds to 72", 1, "70", 2, 1, 0, false, "72 bbdc, 68 bbdc, 64 bbdc ... 80 abdc", 39,
       "108", "260"},
      {"0-180-0 wheel, after 20", 2, "20", 1, 2, 5, false, "20, 25, 30 ... 140", 41, "20", "220"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Wheel w(c.type, c.first, c.side, c.step, c.duration, c.onCam);
    // The preview and the column come from the same inputs, so their first values agree: 45 before
    // TDC is 315, and 72 before BDC is 180 - 72 = 108.
    EXPECT_EQ(ComputePreview(w.test, kSteps).text, c.preview);
    GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
    ASSERT_EQ(r.outcome, GenerateOutcome::Generated);
    EXPECT_EQ(r.points, c.points);
    auto d = w.Degrees();
    ASSERT_EQ(static_cast<int>(d.size()), c.points);
    EXPECT_EQ(d.front(), c.firstDegree);
    EXPECT_EQ(d.back(), c.lastDegree);
    // When generating over a lobe with no points, the test is marked changed and no dialog appears
    // at all.
    EXPECT_TRUE(w.test.changed);
    EXPECT_TRUE(w.dialogs.Transcript().empty());
  }
}

TEST(DegreeWheel, RefusesWhatIsNotEnoughToGenerate) {
  struct Case {
    const char* label;
    int type;
    const char* first;
    int side, step;
  };
  // Each case leaves out one thing that generating needs, or gives a side that this wheel type
  // does not take.
  const Case cases[] = {
      {"blank first reading", 1, "", 0, 0},
      {"first reading 0", 0, "0", -1, 0},
      {"no side on a quadrant wheel", 1, "40", -1, 0},
      {"no step", 0, "40", -1, -1},
      {"a before-BDC side on the 0-180-0 wheel", 2, "40", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Duration index 10 is filled in for every case, so only the field the case names can cause
    // the refusal.
    Wheel w(c.type, c.first, c.side, c.step, 10);
    EXPECT_TRUE(ComputePreview(w.test, kSteps).blank);
    GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
    EXPECT_EQ(r.outcome, GenerateOutcome::NotEnough);
    // A refusal shows exactly this one message, asks nothing, writes no points and leaves changed
    // false.
    EXPECT_EQ(w.dialogs.Messages(),
              std::vector<std::string>{
                  "Degree Wheel Readings can NOT be generated because you have not entered enough information."});
    EXPECT_EQ(w.test.Current().pointCount, 0);
    EXPECT_FALSE(w.test.changed);
  }
}

// A lobe of 130 points with lifts, generated again over a 126-point column.
struct OverExistingLifts : Wheel {
  // The degrees run from 302 to 560 by 2 and every lift is .1 except point 127, so the erase
  // question has a distinct lift to name; the new 126-point column leaves points 127 to 130, four
  // lifts, to erase.
  OverExistingLifts() : Wheel(1, "40", 0, 0, 10) {
    LobeData& lobe = test.Current();
    lobe.SetPointCount(130);
    for (int i = 1; i <= 130; ++i) {
      lobe.Point(i).degree = std::to_string(300 + 2 * i);
      lobe.Point(i).lift = i == 127 ? ".012" : ".1";
    }
  }
};

TEST(DegreeWheel, AsksBeforeErasingTheLiftsPastTheNewColumn) {
  OverExistingLifts w;
  // The re-generate warning comes first, and the erase question follows because the new column is
  // shorter than the lobe.
  w.dialogs.ExpectQuestion("By 'Re-Generating'", Answer::Yes);
  w.dialogs.ExpectQuestion("You will be erasing", Answer::Yes);
  GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
  ASSERT_EQ(r.outcome, GenerateOutcome::Generated);
  const auto& shown = w.dialogs.Transcript();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, "Re-Generate Degree Wheel Points ?");
  EXPECT_EQ(shown[0].text,
            "By 'Re-Generating' Degree Wheel points, you may re-index all your current Lift readings (which may "
            "completely 'mess up' or erase the current data).\r\rAre you sure you want to do this ?");
  EXPECT_EQ(shown[1].title, "Erase Last 4 Valve Lifts ?");
  EXPECT_EQ(shown[1].text,
            "You will be erasing the last 4 Valve Lifts starting at Point # 127 with .012\" Valve Lift.\r\rAre you "
            "sure you want to do this?");
  // Lifts stay with their point numbers, not with their degrees: point 126 keeps .1 beside its new
  // degree 570, and every point past 126 is cleared.
  EXPECT_EQ(r.erased, 4);
  EXPECT_EQ(w.test.Current().pointCount, 126);
  EXPECT_EQ(w.test.Current().Point(126).degree, "570");
  EXPECT_EQ(w.test.Current().Point(126).lift, ".1");  // lifts stay beside their new degrees
  EXPECT_EQ(w.test.Current().Point(127).lift, "");
}

TEST(DegreeWheel, AnswerNoLeavesTheLobeAsItWas) {
  // At declineAt 0 the first question is refused, so no erase question is scripted; at 1 the first
  // question is accepted and the second is refused.
  for (int declineAt : {0, 1}) {
    SCOPED_TRACE(declineAt == 0 ? "no to re-generating" : "no to erasing");
    OverExistingLifts w;
    // This whole-lobe copy is taken before generating; comparing it afterwards shows that
    // declining either question writes nothing, not even the degrees.
    const LobeData before = w.test.Current();
    w.dialogs.ExpectQuestion("By 'Re-Generating'", declineAt == 0 ? Answer::No : Answer::Yes);
    if (declineAt == 1) w.dialogs.ExpectQuestion("You will be erasing", Answer::No);
    GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
    EXPECT_EQ(r.outcome, GenerateOutcome::Declined);
    EXPECT_EQ(w.test.Current(), before);
    EXPECT_FALSE(w.test.changed);
    // AllAnswered confirms that each scripted question was asked; at declineAt 1 this shows the
    // erase question is still reached.
    EXPECT_TRUE(w.dialogs.AllAnswered());
  }
}

TEST(DegreeWheel, EraseQuestionNamesABlankLift) {
  OverExistingLifts w;
  // Point 127 is the first point erased, so blanking its lift changes the wording from a number to
  // "a blank Valve Lift".
  w.test.Current().Point(127).lift = "";
  // The answers only let both questions appear; the No ends generating, and only the text of the
  // second question is checked.
  w.dialogs.ExpectQuestion("", Answer::Yes);
  w.dialogs.ExpectQuestion("", Answer::No);
  GenerateColumn(w.test, kSteps, w.dialogs);
  EXPECT_EQ(w.dialogs.Transcript()[1].text,
            "You will be erasing the last 4 Valve Lifts starting at Point # 127 with a blank Valve Lift.\r\rAre you "
            "sure you want to do this?");
}

// The rows of an empty new test hold no lifts: a shorter column erases
// nothing and asks nothing.
TEST(DegreeWheel, ShorterColumnOverRowsWithoutLiftsAsksNothing) {
  OverExistingLifts w;
  LobeData& lobe = w.test.Current();
  // Resetting every point to its default removes all lifts, so nothing can be lost, and neither
  // question appears even though four rows go away.
  for (int i = 1; i <= 130; ++i) lobe.Point(i) = {};
  GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
  ASSERT_EQ(r.outcome, GenerateOutcome::Generated);
  EXPECT_TRUE(w.dialogs.Transcript().empty());
  EXPECT_EQ(w.test.Current().pointCount, 126);
}

TEST(DegreeWheel, NotesAClosingRampAlreadyInTheData) {
  // A 0-360 wheel starting at 300; the four existing points run from 292 to 298 and carry lifts
  // below .015, which this test expects to produce the ramp note.
  Wheel w(0, "300", -1, 0, 10);
  LobeData& lobe = w.test.Current();
  lobe.SetPointCount(4);
  const char* lifts[] = {".001", ".020", ".030", ".010"};
  for (int i = 1; i <= 4; ++i) {
    lobe.Point(i).degree = std::to_string(290 + 2 * i);
    lobe.Point(i).lift = lifts[i - 1];
  }
  // Only the re-generate question is scripted, because the new 126-point column is longer than the
  // 4 existing points and no lift is erased.
  w.dialogs.ExpectQuestion("By 'Re-Generating'", Answer::Yes);
  GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
  EXPECT_TRUE(r.rampNote);
  ASSERT_EQ(w.dialogs.Messages().size(), 1u);
  EXPECT_TRUE(StartsWith(w.dialogs.Messages()[0], "Note:  Because there is already a cam lift less than .015"));
  EXPECT_EQ(lobe.pointCount, 126);
  // The note does not change the data; the lifts stay with their point numbers, so point 4 still
  // reads .010.
  EXPECT_EQ(lobe.Point(4).lift, ".010");
}

// The first lobe takes a start above 339 a turn earlier; the end moves with
// it, so the column keeps the span of the preview.
TEST(DegreeWheel, FirstLobeStartShiftMovesTheEndToo) {
  struct Case {
    const char* label;
    int lobe;
    bool onCam;
    int points;
    const char* first;
    const char* last;
  };
  // 10 before TDC on the crank is 350; on the intake lobe that is above 339 and moves back a whole
  // turn to -10, and the end moves from 600 to 240, so both columns hold 126 points at a 2-degree
  // step.
  const Case cases[] = {
      {"intake, crank: 350 becomes -10", 0, false, 126, "-10", "240"},
      {"exhaust keeps 350", 1, false, 126, "350", "600"},
      {"intake on the cam: 700 becomes 340", 0, true, 126, "340", "840"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Here the lobe comes from the case, unlike the other tests, which keep the default exhaust
    // lobe.
    Wheel w(1, "10", 0, 0, 10, c.onCam, c.lobe);
    GenerateResult r = GenerateColumn(w.test, kSteps, w.dialogs);
    EXPECT_EQ(r.points, c.points);
    EXPECT_EQ(w.Degrees().front(), c.first);
    EXPECT_EQ(w.Degrees().back(), c.last);
  }
}

TEST(DegreeWheel, ColumnNeverPassesWhatALobeHolds) {
  WheelPreview p;
  p.blank = false;
  p.start = 10;
  p.step = 1;
  p.duration = 500;
  p.end = 510;
  // A plan from 10 to 510 at one degree would need 501 points; PlanColumn stops at kMaxPoints and
  // sets capped.
  ColumnPlan plan = PlanColumn(p, false, false);
  EXPECT_TRUE(plan.capped);
  EXPECT_EQ(static_cast<int>(plan.degrees.size()), kMaxPoints);

  Wheel w(0, "10", -1, 0, 0);
  // A step list with only one entry, 1 degree, makes step index 0 mean one degree, and with
  // duration choice 35 the column runs past what a lobe holds.
  const std::vector<std::string> oneDegree{"1"};
  w.test.SetSpec(kWheelDuration, "35");
  GenerateResult r = GenerateColumn(w.test, oneDegree, w.dialogs);
  EXPECT_TRUE(r.capped);
  EXPECT_EQ(w.test.Current().pointCount, kMaxPoints);
  // The message names the same 421-point limit that pointCount is checked against through
  // kMaxPoints.
  EXPECT_EQ(w.dialogs.Messages(),
            std::vector<std::string>{"A cam lobe holds at most 421 points, so only the first 421 Degree Wheel "
                                     "readings were generated.  Use a larger Degree Step or a shorter Duration."});
}

TEST(DegreeWheel, OpeningReadsTheFirstReadingBack) {
  struct Case {
    const char* label;
    int type;
    bool onCam;
    const char* first;
    const char* second;
    int points;
    const char* reading;
    const char* side;
    const char* step;
    const char* duration;
  };
  // The first point gives the reading and the side, and the gap to the second point gives the
  // step: 320 is 40 before TDC on the crank and 322 - 320 = 2 is list index 0; on the cam, 640 and
  // 644 halve to the same 40 and 2.
  const Case cases[] = {
      {"quadrants before TDC", 1, false, "320", "322", 126, "40.", "0", "0", "10"},
      {"quadrants on the cam", 1, true, "640", "644", 126, "40.", "0", "0", "10"},
      {"quadrants after BDC", 1, false, "200", "205", 51, "20.", "3", "2", "10"},
      {"0-180-0 below 180 is after", 2, false, "20", "25", 41, "20.", "1", "2", "5"},
      {"0-180-0 at 320 is before", 2, false, "320", "325", 41, "40.", "0", "2", "5"},
      {"0-360 wheel", 0, false, "60", "70", 16, "60.", "-1", "5", "0"},
      {"a step off the list keeps the setup's", 0, false, "60", "63", 16, "60.", "-1", "1", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The side, step and duration fields start at -1, so every value checked is one that
    // OpenGenerateMode wrote.
    Wheel w(c.type, "", -1, -1, -1, c.onCam);
    w.test.SetSpec(kDegreeStep, "1");
    LobeData& lobe = w.test.Current();
    lobe.SetPointCount(c.points);
    lobe.Point(1).degree = c.first;
    lobe.Point(2).degree = c.second;
    OpenGenerateMode(w.test, kSteps);
    // The reading is written with a trailing decimal point, as in "40.".
    EXPECT_EQ(w.test.Spec(kWheelFirstReading), c.reading);
    EXPECT_EQ(w.test.Spec(kWheelSide), c.side);
    EXPECT_EQ(w.test.Spec(kWheelStepChoice), c.step);
    EXPECT_EQ(w.test.Spec(kWheelDuration), c.duration);
    EXPECT_EQ(w.test.Spec(kWheelScreenType), std::to_string(c.type));
  }
  // With no points in the lobe, opening clears the reading and the side and sets the duration back
  // to 10, whatever the screen held before.
  Wheel blank(1, "40", 1, 0, 3);
  OpenGenerateMode(blank.test, kSteps);
  EXPECT_EQ(blank.test.Spec(kWheelFirstReading), "");
  EXPECT_EQ(blank.test.Spec(kWheelSide), "-1");
  EXPECT_EQ(blank.test.Spec(kWheelDuration), "10");
}

TEST(DegreeWheel, ReadingsFoldByWholeTurns) {
  struct Case {
    int type;
    const char* value;
    const char* expected;
  };
  // Readings fold by 360: -725 + 3 * 360 = 355, which the 0-360 wheel shows as is and the quadrant
  // wheel shows as 360 - 355 = 5 before TDC; whole turns show as "*   TDC", and single digits are
  // padded, as in "5  BTDC".
  const Case cases[] = {
      {1, "1140", "60 ATDC"}, {1, "-725", "5  BTDC"}, {1, "1080", "*   TDC"}, {0, "1140", "60"},
      {0, "-725", "355"},     {1, "-720", "*   TDC"}, {2, "1100", "20"},      {1, "725", "5  ATDC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " on wheel type " + std::to_string(c.type));
    EXPECT_EQ(FormatWheelReading(c.type, c.value), c.expected);
  }
}

// The file is read whole and in binary, so the test sees the CR LF pairs exactly as written.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DegreeWheel, OperatorListPutsTheNameFirstOnce) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  {
    std::ofstream out(dir.Path("operator.qvx"), std::ios::binary);
    // The list ends with a blank line, which OperatorEntries skips.
    out << "JOE\r\nAnn\r\n\r\n";
  }
  EXPECT_EQ(OperatorEntries(folder), (std::vector<std::string>{"JOE", "Ann"}));
  // Storing "Joe" replaces "JOE", so the match ignores case; the new spelling goes first, and the
  // file is rewritten without the blank line.
  EXPECT_EQ(StoreOperator(folder, "Joe"), "");
  EXPECT_EQ(FileText(dir.Path("operator.qvx")), "Joe\r\nAnn\r\n");
  // Storing "ann" moves Ann to the front and Joe down, and each name appears only once.
  EXPECT_EQ(StoreOperator(folder, "ann"), "");
  EXPECT_EQ(FileText(dir.Path("operator.qvx")), "ann\r\nJoe\r\n");
  // A name made only of spaces is not stored, and the list stays the same.
  EXPECT_EQ(StoreOperator(folder, "  "), "");
  EXPECT_EQ(OperatorEntries(folder), (std::vector<std::string>{"ann", "Joe"}));
}

TEST(DegreeWheel, MissingOperatorListGivesAnEmptyListAndStoresOneName) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  EXPECT_TRUE(OperatorEntries(folder).empty());
  // StoreOperator creates the missing file with just the one name.
  EXPECT_EQ(StoreOperator(folder, "Joe"), "");
  EXPECT_EQ(FileText(dir.Path("operator.qvx")), "Joe\r\n");
}

}  // namespace
}  // namespace lobrix
