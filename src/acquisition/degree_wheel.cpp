/*
 * Turns the degree-wheel screen's entries into a lobe's degree column. OpenGenerateMode fills the
 * screen specs from the setup and from the current lobe's column. ComputePreview reads those
 * specs, which the user may change, into a start, step, end and duration in stored degrees, using
 * StoredStart to map a side-relative reading onto one scale. PlanColumn expands the preview into
 * the degree list, and GenerateColumn asks before overwriting, writes the column and reports what
 * was done.
 */
#include "acquisition/degree_wheel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/text.h"
#include "forms/install_data.h"
#include "model/wheel_reading.h"

namespace lobrix {

namespace {

// The duration list holds 150 to 500 degrees.
constexpr int kLastDurationIndex = 35;
// A lift below this after one above it is the end of the closing ramp.
constexpr double kRampLift = .015;
// On the first lobe a start above this is taken a turn earlier.
constexpr double kLatestFirstLobeStart = 339;

// A list spec's choice; -1 when nothing is chosen.
int ChoiceOf(const CamTest& test, SpecId id) {
  const std::string& v = test.Spec(id);
  if (SpecTable::IsBlankText(v) || !StartsWithNumber(v)) return -1;
  // Rounds half to even, so "2.5" picks entry 2 and "3.5" picks entry 4; blank, non-numeric or
  // negative text gives -1.
  int index = NarrowToInt(RoundHalfEven(ParseLeadingNumber(v)));
  return index < 0 ? -1 : index;
}

WheelType ScreenWheelType(const CamTest& test) {
  // An unchosen or unknown type falls back to the 0-360 wheel.
  int index = ChoiceOf(test, kWheelScreenType);
  if (index == static_cast<int>(WheelType::Quadrants)) return WheelType::Quadrants;
  if (index == static_cast<int>(WheelType::BothWays)) return WheelType::BothWays;
  return WheelType::Degrees360;
}

std::string Reading(WheelType type, double degree) {
  return FormatWheelReading(static_cast<int>(type), ShortNumber(degree));
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Stored degree of the first reading from the side it lies on.
std::optional<double> StoredStart(double x, WheelType type, int side) {
  // On a 0-360 wheel the reading is the stored degree. Otherwise 40 Before TDC is 320, 40 After
  // BDC is 220 and 40 Before BDC is 140. The BDC sides count only on a quadrant wheel; on the
  // 0-180-0 wheel they give no start, and no side gives no start on either wheel.
  if (type == WheelType::Degrees360) return x;
  switch (static_cast<WheelSide>(side)) {
    case WheelSide::BeforeTdc: return 360 - x;
    case WheelSide::AfterTdc: return x;
    case WheelSide::BeforeBdc:
      if (type == WheelType::Quadrants) return 180 - x;
      break;
    case WheelSide::AfterBdc:
      if (type == WheelType::Quadrants) return 180 + x;
      break;
    case WheelSide::None: break;
  }
  return std::nullopt;
}

// The side of a 0-180-0 wheel's first reading from its stored value.
WheelSide BothWaysSide(double stored) {
  // Examples: 30, 600 and 950 read as After TDC, while 320 and 800 read as Before TDC.
  bool after = stored > 900 || (stored > 540 && stored < 720) || stored < 180;
  return after ? WheelSide::AfterTdc : WheelSide::BeforeTdc;
}

// The step list entry within 0.1 of a step; -1 when none is.
int StepChoiceNear(const std::vector<std::string>& stepEntries, double step) {
  // Takes the first entry within 0.1, so 4.05 picks "4" (index 1) from the default list, and 3
  // matches no entry.
  for (size_t i = 0; i < stepEntries.size(); ++i)
    if (std::fabs(ParseLeadingNumber(stepEntries[i]) - step) <= 0.1) return static_cast<int>(i);
  return -1;
}

bool HasDegree(const LobeData& lobe) { return !Trim(lobe.Point(1).degree).empty(); }

std::string EraseQuestion(const LobeData& lobe, int newCount) {
  // k counts the points past newCount: 60 points cut to 48 asks about the last 12, starting at
  // point 49 and naming point 49's lift.
  int k = lobe.pointCount - newCount;
  const std::string& lift = lobe.Point(newCount + 1).lift;
  std::string liftText = Trim(lift).empty() ? "a blank " : lift + "\" ";
  return "You will be erasing the last" + MessageNumber(k) + " Valve Lifts starting at Point #" +
         MessageNumber(newCount + 1) + " with " + liftText + "Valve Lift.\r\rAre you sure you want to do this?";
}

// A lift above the ramp height followed later by one below it (and above 0).
bool HasClosingRampEnd(const LobeData& lobe, int count) {
  // Blank lifts are skipped, and a lift of 0 never ends the ramp: .010, .200, 0, .012 is true at
  // the fourth lift, while .010, .200, 0 is false.
  bool above = false;
  for (int i = 1; i <= count; ++i) {
    const std::string& text = lobe.Point(i).lift;
    if (Trim(text).empty()) continue;
    double lift = ParseLeadingNumber(text);
    if (lift > kRampLift) above = true;
    if (above && lift < kRampLift && lift > 0) return true;
  }
  return false;
}

}  // namespace

InputScreen WheelScreen(int definition) {
  std::vector<ScreenControl> controls;
  // One control per item from the first reading to the comment, all on the first reading's menu;
  // list specs get a list control and every other kind a typed one.
  for (int item = kWheelFirstReading.item; item <= kWheelComment.item; ++item) {
    ScreenControl c;
    c.spec = {kWheelFirstReading.menu, item};
    SpecKind kind = SpecTable::Kind(c.spec.menu, item);
    c.kind = kind == SpecKind::List ? ControlKind::List : ControlKind::Typed;
    controls.push_back(c);
  }
  controls[static_cast<size_t>(kWheelOperator.item)].kind = ControlKind::FreeText;
  controls[static_cast<size_t>(kWheelComment.item)].kind = ControlKind::FreeText;
  return InputScreen(definition, std::move(controls));
}

void SetAtdcLimits(InputScreen& screen, WheelType type) {
  int i = screen.IndexOf(kTdcStepAtdc);
  if (i < 0) return;
  bool marked = type != WheelType::Degrees360;
  screen.Control(i).def.min = marked ? 0.0f : 270.0f;
  screen.Control(i).def.max = marked ? 90.0f : 359.0f;
}

std::vector<std::string> DefaultStepEntries() { return {"2", "4", "5", "6", "8", "10", "12", "15", "20"}; }

double StepOfChoice(const std::vector<std::string>& stepEntries, int choice) {
  // An out-of-range choice, including -1 for nothing chosen, gives 0, which ComputePreview treats
  // as no step.
  if (choice < 0 || choice >= static_cast<int>(stepEntries.size())) return 0;
  return ParseLeadingNumber(stepEntries[static_cast<size_t>(choice)]);
}

WheelSide SideOfQuadrantText(const std::string& reading) {
  // Matching is on upper-cased substrings, so "40 btdc" gives BeforeTdc; the first match in this
  // order wins.
  std::string t = ToUpperAscii(reading);
  if (t.find("BT") != std::string::npos) return WheelSide::BeforeTdc;
  if (t.find("AT") != std::string::npos) return WheelSide::AfterTdc;
  if (t.find("BBDC") != std::string::npos) return WheelSide::BeforeBdc;
  if (t.find("ABDC") != std::string::npos) return WheelSide::AfterBdc;
  return WheelSide::None;
}

std::vector<std::string> SideEntries(WheelType type, const std::vector<std::string>& current) {
  switch (type) {
    case WheelType::Quadrants:
      // A quadrant wheel keeps a list of four or more entries. The 0-180-0 wheel keeps one of two
      // or fewer, so an empty list stays empty.
      if (current.size() < 4) return {"Before TDC", "After TDC", "Before BDC", "After BDC"};
      return current;
    case WheelType::BothWays:
      if (current.size() > 2) return {"Before 0", "After 0"};
      return current;
    case WheelType::Degrees360: break;
  }
  return {};
}

void OpenGenerateMode(CamTest& test, const std::vector<std::string>& stepEntries) {
  // The screen's step choice and wheel type start as copies of the setup's values.
  test.SetSpec(kWheelStepChoice, test.Spec(kDegreeStep));
  test.SetSpec(kWheelScreenType, test.Spec(kWheelType));
  const LobeData& lobe = test.Current();
  // With no degree at point 1, the reading is cleared, no side is chosen and the duration defaults
  // to index 10, which is 250 degrees.
  if (!HasDegree(lobe)) {
    test.SetSpec(kWheelFirstReading, "");
    test.SetSpec(kWheelSide, "-1");
    test.SetSpec(kWheelDuration, std::to_string(kDefaultDurationIndex));
    return;
  }
  const WheelType type = ScreenWheelType(test);
  const double stored = ParseLeadingNumber(lobe.Point(1).degree);
  const bool onCam = ListIndex(test, kWheelOnCam) == 1;
  std::string first = lobe.Point(1).degree;
  // The reading is halved on a cam wheel, so a stored 640 reads as 320.
  if (onCam) first = FormatPattern(stored / 2, "####.#");
  std::string reading = FormatWheelReading(static_cast<int>(type), first);
  test.SetSpec(kWheelFirstReading, FormatPattern(ParseLeadingNumber(reading), "####0.#"));

  if (type == WheelType::Quadrants)
    test.SetSpec(kWheelSide, std::to_string(static_cast<int>(SideOfQuadrantText(reading))));
  else if (type == WheelType::BothWays)
    test.SetSpec(kWheelSide, std::to_string(static_cast<int>(BothWaysSide(stored))));

  // A cam wheel's column holds twice the wheel's step, as it holds twice
  // its readings.
  double step = std::fabs(stored - ParseLeadingNumber(lobe.Point(2).degree));
  if (onCam) step /= 2;
  // A step found in no entry keeps the copied step choice but counts as 0 for the duration, which
  // then clamps to index 0, 150 degrees.
  int choice = StepChoiceNear(stepEntries, step);
  if (choice >= 0)
    test.SetSpec(kWheelStepChoice, std::to_string(choice));
  else
    step = 0;
  // Index of the nearest 10-degree duration from 150: 51 points at step 4 span 200 degrees, (200 -
  // 150 + 0.5) / 10 = 5.05, so the index is 5; results outside 0 to 35 are clamped.
  long long index = FloorInt(((lobe.pointCount - 1) * step - 150 + 0.5) / 10);
  index = std::max(0LL, std::min<long long>(index, kLastDurationIndex));
  test.SetSpec(kWheelDuration, std::to_string(NarrowToInt(index)));
}

WheelPreview ComputePreview(const CamTest& test, const std::vector<std::string>& stepEntries) {
  WheelPreview p;
  // The reading is floored to whole degrees. A reading that floors to 0, no usable step or no
  // duration leaves the preview blank.
  double x = static_cast<double>(FloorInt(test.SpecNumber(kWheelFirstReading)));
  int durationIndex = ChoiceOf(test, kWheelDuration);
  double s = StepOfChoice(stepEntries, ChoiceOf(test, kWheelStepChoice));
  if (x == 0 || s <= 0 || durationIndex < 0) return p;
  const double d = DurationOfIndex(std::min(durationIndex, kLastDurationIndex));
  // The reading snaps to the nearest multiple of the step: at step 4, 41 becomes 40 and 43 becomes
  // 44.
  x = s * static_cast<double>(FloorInt(0.5 + x / s));
  const WheelType type = ScreenWheelType(test);
  auto start = StoredStart(x, type, ChoiceOf(test, kWheelSide));
  if (!start) return p;
  x = *start;
  p.blank = false;
  p.start = x;
  p.step = s;
  p.duration = d;
  // Example: 40 Before TDC on a quadrant wheel with step 2 and duration 250 gives start 320 and
  // end 2 * floor(0.5 + 570 / 2) = 570.
  p.end = s * static_cast<double>(FloorInt(0.5 + (x + d) / s));
  p.text = LowerAscii(Reading(type, x) + ", " + Reading(type, x + s) + ", " + Reading(type, x + 2 * s) + " ... " +
                      Reading(type, p.end));
  return p;
}

ColumnPlan PlanColumn(const WheelPreview& preview, bool wheelOnCam, bool firstLobe) {
  ColumnPlan plan;
  if (preview.blank || preview.step <= 0) return plan;
  double x = preview.start, s = preview.step, e = preview.end;
  // On a cam wheel the end is the doubled start plus twice the duration, not the preview's rounded
  // end doubled.
  if (wheelOnCam) {
    x *= 2;
    s *= 2;
    e = x + 2 * preview.duration;
  }
  if (firstLobe && x > kLatestFirstLobeStart) {
    x -= 360;
    e -= 360;
  }
  // The 1e-9 keeps an exact multiple from losing its last point to rounding: 320 to 570 at step 2
  // gives 126 degrees.
  long long count = FloorInt((e - x) / s + 1e-9) + 1;
  if (count > kMaxPoints) {
    count = kMaxPoints;
    plan.capped = true;
  }
  for (long long i = 0; i < count; ++i) plan.degrees.push_back(x + s * static_cast<double>(i));
  return plan;
}

GenerateResult GenerateColumn(CamTest& test, const std::vector<std::string>& stepEntries, Dialogs& dialogs) {
  GenerateResult r;
  LobeData& lobe = test.Current();
  // An empty degree column is generated without asking; a No leaves the result Declined.
  if (HasDegree(lobe) &&
      dialogs.Question("By 'Re-Generating' Degree Wheel points, you may re-index all your current Lift readings "
                       "(which may completely 'mess up' or erase the current data).\r\rAre you sure you want to do "
                       "this ?",
                       "Re-Generate Degree Wheel Points ?", QuestionButtons::YesNo, Answer::No) != Answer::Yes)
    return r;
  WheelPreview preview = ComputePreview(test, stepEntries);
  if (preview.blank) {
    dialogs.Message("Degree Wheel Readings can NOT be generated because you have not entered enough information.");
    r.outcome = GenerateOutcome::NotEnough;
    return r;
  }
  ColumnPlan plan = PlanColumn(preview, ListIndex(test, kWheelOnCam) == 1, test.currentLobe == 0);
  const int n = static_cast<int>(plan.degrees.size());
  const int oldCount = lobe.pointCount;
  // Rows past the new column without a lift lose nothing: no question.
  bool liftsLost = false;
  // Only rows past the new count that hold a lift make the erase question appear.
  for (int i = n + 1; i <= oldCount; ++i) liftsLost = liftsLost || !Trim(lobe.Point(i).lift).empty();
  if (n < oldCount && liftsLost &&
      dialogs.Question(EraseQuestion(lobe, n), "Erase Last" + MessageNumber(oldCount - n) + " Valve Lifts ?",
                       QuestionButtons::YesNo, Answer::No) != Answer::Yes)
    return r;

  // The count grows before the degrees are written so that every point up to n exists. Lifts keep
  // their row numbers, so they sit beside the new degrees.
  if (n > oldCount) lobe.SetPointCount(n);
  for (int i = 1; i <= n; ++i) lobe.Point(i).degree = ShortNumber(plan.degrees[static_cast<size_t>(i - 1)]);
  // The ramp check runs on the first n rows before any shrink, and its note is shown only when the
  // column did not shrink.
  const bool rampEnd = HasClosingRampEnd(lobe, n);
  if (oldCount > n) {
    lobe.SetPointCount(n);
  } else if (rampEnd) {
    r.rampNote = true;
    dialogs.Message(
        "Note:  Because there is already a cam lift less than .015 on the closing ramp, these extra Degree Wheel "
        "readings may not be generated.  You may have to generate them 1 at a time by simply typing in Cam Lifts "
        "at the end of the current data column.");
  }
  if (plan.capped) {
    dialogs.Message("A cam lobe holds at most" + MessageNumber(kMaxPoints) + " points, so only the first" +
                    MessageNumber(kMaxPoints) +
                    " Degree Wheel readings were generated.  Use a larger Degree Step or a shorter Duration.");
  }
  r.outcome = GenerateOutcome::Generated;
  r.points = n;
  // erased counts every dropped row, with or without a lift.
  r.erased = std::max(0, oldCount - n);
  r.capped = plan.capped;
  test.MarkChanged();
  return r;
}

std::vector<std::string> OperatorEntries(const ProgramFolder& folder) {
  std::vector<std::string> entries = FillRecentList(folder, kOperatorList, "");
  // The first entry that FillRecentList returns is dropped, and the rest form the drop-down.
  entries.erase(entries.begin());
  return entries;
}

std::string StoreOperator(const ProgramFolder& folder, const std::string& name) {
  // The name is trimmed before it is stored.
  return StoreRecentEntry(folder, kOperatorList, Trim(name));
}

std::vector<std::string> WheelPictureLabels(WheelType type) {
  switch (type) {
    case WheelType::Quadrants: return {"TDC", "45", "90", "45", "BDC", "45", "90", "45"};
    case WheelType::BothWays: return {"0", "45", "90", "135", "180", "135", "90", "45"};
    case WheelType::Degrees360: break;
  }
  return {"0", "45", "90", "135", "180", "225", "270", "315"};
}

}  // namespace lobrix
