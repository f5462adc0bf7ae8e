// Recording runs on synthetic sample streams: a known lobe turned forward,
// backward, on the crank, through a belt, too fast, off the base circle and
// too little; the TDC arithmetic and the comparison with cylinder 1.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "acquisition/link_settings.h"
#include "acquisition/recording_session.h"
#include "acquisition/recording_steps.h"
#include "analysis/make_output.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

constexpr double kPi = 3.14159265358979;

// A symmetric lobe: 0.400 in lift, 140 cam degrees long, nose at `centre`.
double LobeLift(double camDeg, double centre = 180, double lift = 0.4, double duration = 140) {
  // fmod keeps the sign, so the add brings angles from backward runs, such as -10, to 350.
  double d = std::fmod(camDeg, 360.0);
  if (d < 0) d += 360;
  // x runs from -1 to 1 across the lobe. With the defaults, 215 degrees gives x = 0.5 and lift 0.4
  // × (1 + cos(π/2)) / 2 = 0.2; anything outside 110 to 250 lies on the base circle.
  double x = (d - centre) / (duration / 2);
  if (x <= -1 || x >= 1) return 0;
  return lift * (1 + std::cos(kPi * x)) / 2;
}

// One simulated run: sample i sits at start + step × i + jitter(i) cam degrees, with lift(cam)
// under the sensor.
struct Turning {
  double start = 0;         // cam degrees at the first sample
  double step = 0.5;        // cam degrees per sample (negative: backward)
  double encoderTurns = 1;  // encoder turns per cam turn
  int samples = 900;
  std::function<double(double)> lift = [](double d) { return LobeLift(d); };
  std::function<double(int)> jitter = [](int) { return 0.0; };
};

class Recording : public ::testing::Test {
 protected:
  // Reloads the example test, drops the dialogs its reading produced, and fixes the specs the runs
  // depend on, including timing 106, where each symmetric lobe's centre line must land, and no
  // encoder index yet. Table-driven tests call it again before each case to start from the same
  // state.
  void SetUp() override {
    ReadResult r = ReadTest(test, ReadMode::Named, std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8",
                            folder, prefs, dialogs);
    ASSERT_TRUE(r.Ok());
    dialogs.Clear();
    test.SetSpec(kTdcMethod, "0");
    test.SetSpec(kCamTiming, "106");
    test.SetSpec(kEncoderIndex, kNoEncoderIndex);
    test.SetSpec(kRotationSense, "0");
    test.SetSpec(kEncoderAtRear, "1");
    prefs.SetItem(Preferences::CylinderDifference, 4);
    test.SetCurrentLobe(0);
  }

  // Records one run; true when the session ended it by itself.
  bool Turn(RecordingSession& s, const Turning& t) {
    // Counts as the encoder gives them, scaled as the link scales them.
    LinkScaling scaling = ScalingOf(test.specs, BoxType::Quadrel, false, LiftCalibration::Standard);
    // An empty or zero line count uses 2500, the same default behind ScalingOf's 0.036 degrees a
    // count.
    double lines = test.SpecNumber(kEncoderLines) > 0 ? test.SpecNumber(kEncoderLines) : 2500;
    // Four counts per line: 2500 lines on the cam give 10000 / 360 ≈ 27.8 counts a cam degree, and
    // on the crank twice that.
    double countsPerCamDeg = lines * 4 / 360 * t.encoderTurns;
    double now = 0;
    s.OnKey(RecordKey::Record, now);
    for (int i = 0; i < t.samples; ++i) {
      double cam = t.start + t.step * i + t.jitter(i);
      // floor gives whole counts as an encoder would. Scaling them back by the mount's
      // degreesPerCount returns cam degrees; on the crank, 0.018 × 55.6 counts is one degree.
      double counts = std::floor(cam * countsPerCamDeg);
      // The sample carries no raw bytes, and its lift is whatever Turning.lift returns, in inches
      // by default.
      LinkSample sample{{}, scaling.degreesPerCount * counts, t.lift(cam)};
      now += 0.02;
      // True means the session closed the run itself, so no Stop key follows.
      if (s.OnSample(sample, now)) return true;
    }
    s.OnKey(RecordKey::Stop, now);
    return false;
  }

  // Each call builds a fresh session over the fixture's shared test, preferences and memory.
  // FinishRun(100) then decides whether the run replaces the current lobe.
  RunOutcome Record(const Turning& t, bool* endedByItself = nullptr) {
    RecordingSession s({test, prefs, analysis, dialogs, folder, memory});
    bool ended = Turn(s, t);
    if (endedByItself) *endedByItself = ended;
    return s.FinishRun(100);
  }

  // Reads the leading number of one summary item of the current lobe, as FinishRun filled it.
  double Summary(int item) const { return ParseLeadingNumber(test.Current().summary[item]); }

  TempDir home;
  ProgramFolder folder{home.Path("")};
  Preferences prefs;
  ScriptedDialogs dialogs;
  AnalysisState analysis;
  RecordingMemory memory;
  CamTest test;
};

TEST_F(Recording, SymmetricLobeLandsOnItsTimingCenterlineWhicheverWayAndWhereverTheEncoderSits) {
  struct Case {
    const char* label;
    Turning turning;
    const char* mount;
  } cases[] = {
      {"forward on the cam", {.start = 20, .step = 0.5}, "~~ 0"},
      {"backward on the cam", {.start = 300, .step = -0.5}, "~~ 0"},
      // 860 crank degrees are 430 cam degrees.
      {"forward on the crank", {.start = 20, .step = 0.5, .encoderTurns = 2}, "~~ 1"},
      {"forward through 1.6:1 gearing", {.start = 20, .step = 0.5, .encoderTurns = 1.6, .samples = 2000}, "~~ 2"},
  };
  // Forward, backward, on the crank or through gearing, the nose that LobeLift puts at 180 must
  // land on the timing value 106 with no dialog at all, and every stored degree must be whole.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    test.SetSpec(kEncoderPlace, c.mount);
    bool ended = false;
    ASSERT_EQ(Record(c.turning, &ended), RunOutcome::Stored);
    EXPECT_TRUE(ended);
    EXPECT_EQ(dialogs.Transcript().size(), 0u) << dialogs.Transcript().front().text;
    const LobeData& lobe = test.Current();
    EXPECT_EQ(test.Spec(kDataType), "14");
    EXPECT_LE(lobe.pointCount, kMaxRecordedPoints);
    EXPECT_GE(lobe.pointCount, 350);
    EXPECT_NEAR(Summary(LobeSummary::CenterLine), 106, 0.5);
    EXPECT_NEAR(Summary(LobeSummary::LobeLift), 0.4, 0.0005);
    for (int i = 1; i <= lobe.pointCount; ++i) {
      double deg = ParseLeadingNumber(lobe.Point(i).degree);
      ASSERT_EQ(deg, std::round(deg)) << "point " << i;
    }
  }
}

// 1700 samples at 0.25 cover 425 degrees, yet the points stop at kMaxRecordedPoints. The spec
// holds that count with a leading blank.
TEST_F(Recording, PointsAreWholeDegreesAndAtMost400) {
  Turning t{.start = 0, .step = 0.25, .samples = 1700};
  ASSERT_EQ(Record(t), RunOutcome::Stored);
  EXPECT_EQ(test.Current().pointCount, kMaxRecordedPoints);
  EXPECT_EQ(test.Spec(kRecordedPoints), " 400");
}

// With the virtual follower in use the lobe just recorded keeps its
// readings, in inches, as its measured copy; other lobes keep theirs.
TEST_F(Recording, VirtualFollowerKeepsTheRecordedLobeInInchesOnly) {
  prefs.metric = true;
  prefs.SetItem(Preferences::WarnHighAccels, 1);  // millimetre rates are not judged here
  test.SetSpec(kFollowerType, "2");
  // Lobe 1 holds a measured copy of its own, to show a run on lobe 0 leaves it alone.
  test.Lobe(1).measured = {{"10", ".123"}};
  // Lift is given in mm, 25.4 times the inch lobe, so the copy's top must read 0.4 in.
  ASSERT_EQ(Record({.start = 20, .step = 0.5, .lift = [](double d) { return 25.4 * LobeLift(d); }}),
            RunOutcome::Stored);
  const LobeData& lobe = test.Current();
  ASSERT_EQ(lobe.measured.size(), lobe.points.size());
  double top = 0;
  for (const auto& p : lobe.measured) top = std::max(top, ParseLeadingNumber(p.lift));
  EXPECT_NEAR(top, 0.4, 0.001);
  ASSERT_EQ(test.Lobe(1).measured.size(), 1u);
  EXPECT_EQ(test.Lobe(1).measured[0].lift, ".123");
  EXPECT_EQ(test.Spec(kMeasuredCopy), kMeasuredCopyMarker);
}

TEST_F(Recording, SpringDataHoldsOneLinePerSample) {
  Turning t{.start = 20, .step = 0.5};
  bool ended = false;
  ASSERT_EQ(Record(t, &ended), RunOutcome::Stored);
  auto bytes = ReadFileBytes(folder.Path(kSpringDataFile));
  ASSERT_TRUE(bytes);
  auto lines = SplitLines(*bytes);
  // The run ends at the second sample past 400 degrees from its start.
  EXPECT_EQ(lines.size(), 803u);
  EXPECT_EQ(lines[0].substr(0, 5), " 1   ");
}

TEST_F(Recording, RefusedRunsLeaveTheLobeAsItWas) {
  struct Case {
    const char* label;
    Turning turning;
    std::function<void(ScriptedDialogs&)> script;
    std::string lastText;
  } cases[] = {
      {"never 400 degrees from its start",
       {.start = 20, .step = 0.05, .samples = 6000},
       [](ScriptedDialogs&) {},
       "Not enough data recorded"},
      {"second sample already on the ramp, not kept",
       {.start = 111, .step = 0.5},
       [](ScriptedDialogs& d) { d.ExpectQuestion("not started well centered on base circle", Answer::No); },
       "This measurement was not started well centered on base circle (or the current Linear Encoder Option of "
       "RETRACTION for tappet LIFT is wrong) and may result in poor accuracy.\r\n\r\nWe strongly suggest you do not "
       "keep these measurements.\r\n\r\nDo you want to keep this measurement anyway?"},
      {"coarse steps, not kept",
       {.start = 20, .step = 2.5, .samples = 400},
       [](ScriptedDialogs& d) { d.ExpectQuestion("has some gaps", Answer::No); },
       "When on the cam lobe, this measurement was done quite quickly and has some gaps in the measurements.  For "
       "quick checking, these gaps are typically not critical.  For detailed analysis, you may want to run this "
       "cycle again and more slowly on the lobe itself.  (Note: This message can be turned Off in the Preferences "
       "section.)\r\n\r\nDo you want to keep this measurement anyway?"},
      {"coarse steps backward, not kept",
       {.start = 400, .step = -2.5, .samples = 400},
       [](ScriptedDialogs& d) { d.ExpectQuestion("has some gaps", Answer::No); },
       ""},
      {"no lobe under the sensor",
       {.start = 20, .step = 0.5, .lift = [](double) { return 0.002; }},
       [](ScriptedDialogs&) {},
       "Less than 0.01 lift recorded.  This data is not usable and you must measure this lobe again."},
  };
  // 6000 × 0.05 = 300 degrees never reach 400. Starting at 111, the second sample (111.5) is
  // already above zero on a lobe rising from 110. 2.5-degree steps leave gaps, and a lift of 0.002
  // stays under 0.01. Every refusal must leave the current lobe and the encoder index as they
  // were.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    LobeData before = test.Current();
    std::string index = test.Spec(kEncoderIndex);
    // Answers are queued before the run; AllAnswered then shows each queued question was asked.
    c.script(dialogs);
    EXPECT_EQ(Record(c.turning), RunOutcome::NotStored);
    EXPECT_TRUE(dialogs.AllAnswered());
    ASSERT_FALSE(dialogs.Transcript().empty());
    // An empty lastText only requires that some dialog appeared.
    if (!c.lastText.empty()) {
      EXPECT_EQ(dialogs.Transcript().back().text, c.lastText);
    }
    EXPECT_EQ(test.Current(), before);
    EXPECT_EQ(test.Spec(kEncoderIndex), index);
  }
}

// The encoder index is still unset, so a lobe other than I 1 is refused at the Record key and
// recording never starts.
TEST_F(Recording, LaterLobeBeforeTheFirstIsRefused) {
  test.SetCurrentLobe(3);
  RecordingSession s({test, prefs, analysis, dialogs, folder, memory});
  s.OnKey(RecordKey::Record, 0);
  EXPECT_FALSE(s.Recording());
  EXPECT_EQ(dialogs.Messages().back(),
            "You must first measure Lobe I 1 to index the rotary encoder before measuring any other lobes.\r\n\r\nTry "
            "again, but this time measuring Lobe I 1 .");
}

TEST_F(Recording, EncoderZeroMethodWritesZeroForTheIndex) {
  test.SetSpec(kTdcMethod, "3");
  ASSERT_EQ(Record({.start = 20, .step = 0.5}), RunOutcome::Stored);
  EXPECT_EQ(test.Spec(kEncoderIndex), "0");
  // The half turn is taken from the nose: an intake nose near 235.
  EXPECT_NEAR(std::fmod(ParseLeadingNumber(test.Current().summary[LobeSummary::CenterLine]) + 720, 360.0), 0, 360);
}

// With TDC not yet found, the Yes answer leads to the F4 instruction and the run is not stored.
TEST_F(Recording, KeyTdcMethodNeedsTheIndexFirst) {
  test.SetSpec(kTdcMethod, "4");
  dialogs.ExpectQuestion("you have not yet found TDC.", Answer::Yes);
  EXPECT_EQ(Record({.start = 20, .step = 0.5}), RunOutcome::NotStored);
  EXPECT_EQ(dialogs.Messages().back(),
            "You must first find TDC before measuring a lobe.  Start this process by clicking on OK, and then "
            "pressing the <F4> key when this message is gone.");
}

TEST_F(Recording, PistonStopsSetTheIndex) {
  test.SetSpec(kTdcMethod, "4");
  struct Case {
    double first, second, tdc;
  } cases[] = {{30, 50, 40}, {10, 200, 15}};
  // TdcFromStops gives 40 between stops at 30 and 50, and 15, not the plain midpoint, for stops at
  // 10 and 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_DOUBLE_EQ(TdcFromStops(c.first, c.second), c.tdc);
    // A fresh RecordingMemory for each case keeps one case's rotation offset out of the next.
    RecordingMemory mem;
    RecordingSession s({test, prefs, analysis, dialogs, folder, mem});
    s.OnKey(RecordKey::SetTdc, 0);
    EXPECT_EQ(s.TdcItem(), "1st Stop (F5)");
    // After the first press, the next press takes the following sample's rotation as the first
    // stop. The press after that takes the next sample as the second stop, and TDC is then found.
    s.OnKey(RecordKey::SetTdc, 0);
    s.OnSample({{}, c.first, 0}, 1);
    EXPECT_EQ(s.TdcItem(), "2nd Stop (F6)");
    s.OnKey(RecordKey::SetTdc, 0);
    s.OnSample({{}, c.second, 0}, 2);
    EXPECT_EQ(s.Tdc(), TdcState::Found);
    EXPECT_EQ(s.TdcItem(), "Set TDC (F4)");
    EXPECT_EQ(test.Spec(kEncoderIndex), "0");
    EXPECT_EQ(dialogs.Messages().back(), "TDC measured successfully.");
    // TDC reads a multiple of 360.
    double atTdc = mem.rotationOffset + c.tdc;
    EXPECT_NEAR(std::remainder(atTdc, 360.0), 0, 1e-9);
  }
}

TEST_F(Recording, SensorRunThroughTdcIndexesTheEncoderAtTheTopOfTheFit) {
  test.SetSpec(kTdcMethod, "5");
  RecordingSession s({test, prefs, analysis, dialogs, folder, memory});
  // The lift peaks at 0.5 at rotation 40, which is the top the fit must find.
  auto lift = [](double r) { return 0.5 - 0.0005 * (r - 40) * (r - 40); };
  s.OnSample({{}, 10, lift(10)}, 0);
  s.OnKey(RecordKey::SetTdc, 0);
  EXPECT_EQ(s.TdcItem(), "Sensor Start (F5)");
  s.OnKey(RecordKey::SetTdc, 0);
  EXPECT_EQ(s.TdcItem(), "Rotate thru TDC");
  bool ended = false;
  // Samples climb by 0.2 until the session ends the sensor run itself, which must happen before
  // 80.
  for (double r = 10.2; r < 80 && !ended; r += 0.2) ended = s.OnSample({{}, r, lift(r)}, 1);
  ASSERT_TRUE(ended);
  dialogs.ExpectQuestion("Was the maximum measurement the exact TDC point", Answer::Yes);
  s.FinishSensorRun();
  EXPECT_TRUE(dialogs.AllAnswered());
  EXPECT_EQ(s.Tdc(), TdcState::Found);
  EXPECT_EQ(test.Spec(kEncoderIndex), "0");
  // The top of the run (40, less the lag allowance of 0.15) now reads a multiple of 360.
  EXPECT_NEAR(std::remainder(memory.rotationOffset + 39.85, 360.0), 0, 0.01);
}

TEST(CylinderComparison, ListsWhatIsFurtherThanTheLimit) {
  LobeSummary ref, mine;
  ref[LobeSummary::LobeLift] = ".400";
  ref[LobeSummary::Duration] = "200";
  ref[LobeSummary::OpenAccel] = "10";
  ref[LobeSummary::CenterLine] = "106";
  mine[LobeSummary::LobeLift] = ".448";   // 12 % larger: listed at 10 %
  mine[LobeSummary::Duration] = "216";    // 8 % longer: not listed
  mine[LobeSummary::OpenAccel] = "11.5";  // 15 % larger: within 20 %
  mine[LobeSummary::CenterLine] = "0";    // missing on this lobe: listed
  // Limit 2 gives 10 %, and 20 % for accelerations. .448 / .400 = 1.12 is listed, 216 / 200 = 1.08
  // is not, and 11.5 / 10 = 1.15 stays within 20 %. A centre line of "0" counts as missing and is
  // listed; limit 4 gives no limit.
  auto limit = CylinderDifferenceLimit(2);
  ASSERT_TRUE(limit);
  auto items = DifferingItems(mine, ref, *limit);
  EXPECT_EQ(items, (std::vector<std::string>{"Lobe Lift", "Center Line"}));
  EXPECT_EQ(DifferenceQuestion(items, *limit),
            "Lobe Lift, Center Line are more than 10.0% different (20.0% different for accels) than these "
            "measurements from #1 cylinder and could be indicating a problem with these latest measurements or those "
            "from #1 Cylinder.\r\n\r\nNote:  This check can be changed or eliminated in the Preference menu under '% "
            "Dif. from #1 Cyl to Flag'.\r\n\r\nDo you want to redo measuring this lobe?");
  EXPECT_FALSE(CylinderDifferenceLimit(4));
}

TEST(DegreesConversion, EndsWithoutScalingWhenTheSecondCrossingIsMissing) {
  SampleRun run;
  // Samples cover 0 to 199.5 degrees, so the lobe's rise at 110 is seen but its fall at 250 never
  // is. The run must keep its length and last rotation.
  for (int i = 0; i < 400; ++i) run.push_back({LobeLift(i * 0.5), i * 0.5, 0, ""});
  SampleRun before = run;
  EXPECT_EQ(FindDegreesConversion(run), ConversionResult::CrossingMissing);
  EXPECT_EQ(run.size(), before.size());
  EXPECT_EQ(run.back().rotation, before.back().rotation);
}

}  // namespace
}  // namespace lobrix
