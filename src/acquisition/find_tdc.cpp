/*
 * Derives the progress of the six-step Find TDC procedure from the specs a test already holds, and
 * asks the questions that guard it. Each step's value lives in the spec TdcStepSpec returns, one
 * item after another starting at kTdcStepMethod. ComputeTdcState walks these in order to find the
 * first unfinished step, enables the steps up to it, and turns the step 3 and 4 readings into
 * stored degrees, their midpoint and the picture's pointer. AllowMethodChange and
 * KeepPreviousTdcSettings consult the Dialogs object; on No, the latter resets every step spec.
 */
#include "acquisition/find_tdc.h"

#include "base/text.h"
#include "model/wheel_reading.h"

namespace lobrix {

namespace {

constexpr int kStepBtdc = 3;
constexpr int kStepAtdc = 4;
// The electronics TDC method that finds TDC before the first lobe.
constexpr int kTdcBeforeFirstLobe = 4;

// Both the spec table's own blank marker and whitespace-only text count as empty.
bool IsBlank(const std::string& text) { return SpecTable::IsBlankText(text) || Trim(text).empty(); }

// Returns the spec's number rounded half-even, or -1 when the spec is blank or does not start with
// a number. That -1 is also what KeepPreviousTdcSettings writes to clear a choice.
int ChoiceOf(const CamTest& test, SpecId id) {
  const std::string& v = test.Spec(id);
  if (IsBlank(v) || !StartsWithNumber(v)) return -1;
  return NarrowToInt(RoundHalfEven(ParseLeadingNumber(v)));
}

// Step 1 is done with any choice of 0 or more, and steps 3 and 4 with any nonblank text. The other
// steps need a choice of 1 or more, so a stored 0 or -1 leaves them undone.
bool StepDone(const CamTest& test, int step) {
  SpecId id = TdcStepSpec(step);
  if (step == 1) return ChoiceOf(test, id) >= 0;
  if (step == kStepBtdc || step == kStepAtdc) return !IsBlank(test.Spec(id));
  return ChoiceOf(test, id) >= 1;
}

// Steps 3 and 5 point at the BTDC and ATDC readings, and step 4 at ATDC once it is known, else at
// BTDC. Step 6 points at the midpoint, the done state at 0, and steps 1 and 2 nowhere. A reading
// not yet known leaves -1.
double PointerFor(const FindTdcState& s) {
  switch (s.currentStep) {
    case 3: return s.btdcPoint;
    case 4: return s.atdcPoint >= 0 ? s.atdcPoint : s.btdcPoint;
    case 5: return s.atdcPoint;
    case 6: return s.midpoint;
    case kTdcDone: return 0;
    default: return -1;
  }
}

}  // namespace

// Step 1 is the method spec itself; step n is n − 1 items further along in the same menu.
SpecId TdcStepSpec(int step) { return {kTdcStepMethod.menu, kTdcStepMethod.item + step - 1}; }

FindTdcMethod FindTdcMethodOf(const CamTest& test) {
  // Any choice other than 1, including an unset -1, counts as the dial indicator.
  return ChoiceOf(test, kTdcStepMethod) == 1 ? FindTdcMethod::PistonStop : FindTdcMethod::DialIndicator;
}

FindTdcState ComputeTdcState(const CamTest& test, WheelType type, bool keptAsDone) {
  FindTdcState s;
  s.currentStep = kTdcDone;
  // With keptAsDone the loop never runs, so the state stays at kTdcDone and all six steps end up
  // enabled.
  for (int step = 1; step <= kTdcSteps && !keptAsDone; ++step) {
    if (!StepDone(test, step)) {
      s.currentStep = step;
      break;
    }
  }
  for (int step = 1; step <= kTdcSteps; ++step) s.enabled[static_cast<size_t>(step - 1)] = step <= s.currentStep;

  // A reading counts only while its step is enabled, so a value left in a later step is ignored.
  auto reading = [&](int step) -> const std::string* {
    const std::string& v = test.Spec(TdcStepSpec(step));
    return s.enabled[static_cast<size_t>(step - 1)] && !IsBlank(v) ? &v : nullptr;
  };
  // BTDC is stored 360 above its reading. Example: on a 360-degree wheel, BTDC 20 gives 380 and
  // ATDC 20 stays 20, so the midpoint is 200; on other wheels ATDC 20 becomes 340 and the midpoint
  // 360.
  if (const std::string* b = reading(kStepBtdc)) s.btdcPoint = 360 + ParseLeadingNumber(*b);
  if (const std::string* a = reading(kStepAtdc)) {
    double v = ParseLeadingNumber(*a);
    s.atdcPoint = type == WheelType::Degrees360 ? v : 360 - v;
  }
  if (s.btdcPoint >= 0 && s.atdcPoint >= 0) {
    s.midpoint = (s.btdcPoint + s.atdcPoint) / 2;
    s.midpointText = FormatWheelReading(static_cast<int>(type), ShortNumber(s.midpoint));
  }
  // Only steps 2 and 5 show the turn arrows.
  s.arrows = s.currentStep == 2 || s.currentStep == 5 ? TdcArrows::Turn : TdcArrows::None;
  s.pointer = PointerFor(s);
  return s;
}

bool AllowMethodChange(int from, int to, Dialogs& dialogs) {
  // No question is asked for the first choice (from below 0) or for choosing the same method
  // again.
  if (from < 0 || from == to) return true;
  return dialogs.Question(
             "By changing the 'Method to Determine TDC', you may make some of your current entries in "
             "this screen (if any) not applicable.\r\rAre you sure you want to do this ?",
             "Change the  'Method to Determine TDC ?", QuestionButtons::YesNo, Answer::No) == Answer::Yes;
}

bool KeepPreviousTdcSettings(CamTest& test, Dialogs& dialogs) {
  // With no method stored there is nothing to keep, so false comes back without asking.
  if (ChoiceOf(test, kTdcStepMethod) < 0) return false;
  Answer a = dialogs.Question(
      "Do you want to keep the settings from when you first found TDC for this cam?\r\rAnswer 'No' and these specs "
      "for finding TDC will be blanked out so you can start with a clean sheet.",
      "Keep Previous TDC Settings ?", QuestionButtons::YesNo, Answer::Yes);
  if (a == Answer::Yes) return true;
  // Steps 3 and 4 hold readings and are blanked; the others hold choices and get -1, which
  // ChoiceOf reads as unset.
  for (int step = 1; step <= kTdcSteps; ++step) {
    SpecId id = TdcStepSpec(step);
    bool text = step == kStepBtdc || step == kStepAtdc;
    test.SetSpec(id, text ? "" : "-1");
  }
  test.SetSpec(kWheelOperator, "");
  test.SetSpec(kWheelComment, "");
  test.MarkChanged();
  return false;
}

std::string ElectronicsFindTdcMessage(const CamTest& test) {
  // Only kTdcBeforeFirstLobe gives the wording "before"; any other method gives "when".
  bool before = ListIndex(test, kTdcMethod) == kTdcBeforeFirstLobe;
  return std::string(
             "This feature is for finding TDC manually, when entering data by hand.\r\rWhen using the Cam "
             "Test Stand, TDC will be determined") +
         (before ? " before" : " when") + " you measure the first lobe on the cam in the 'Record(F5)' screen.";
}

}  // namespace lobrix
