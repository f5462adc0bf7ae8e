/*
 * Implements the Test Setup screen. It builds the controls, rules on changes to the Type of Cam
 * Data, keeps cam advance and the intake and exhaust centerlines in step, supplies captions and
 * limits, and decides whether the screen may close. ChangeDataType maps each type to a group and
 * lets DecideTypeChange refuse, confirm, erase or convert readings before the new type is stored.
 * CheckTestSetupClose compares the test against the SetupSnapshot taken at open. It runs smoothing
 * advice, then the timing-limit, timing-change and design-change checks for electronic tests, and
 * finally holds the cylinder count and renames the lobes. Each smoothing advice appears at most
 * once for as long as the caller keeps the same SetupRunFlags.
 */
#include "setup/test_setup.h"

#include <cmath>

#include "base/text.h"
#include "model/lobe_naming.h"
#include "model/spec_ids.h"
#include "setup/cam_layouts.h"

namespace lobrix {

InputScreen TestSetupScreen() {
  std::vector<ScreenControl> controls;
  // Each control's kind follows the spec table: lists stay lists, free text stays free text, and
  // every other kind becomes a typed field.
  auto add = [&](int item) {
    ScreenControl c;
    c.spec = {kDataType.menu, item};
    SpecKind kind = SpecTable::Kind(c.spec.menu, item);
    c.kind = kind == SpecKind::List ? ControlKind::List
                                    : (kind == SpecKind::FreeText ? ControlKind::FreeText : ControlKind::Typed);
    controls.push_back(c);
  };
  // Items 0 to 28 sit at positions equal to their item numbers; items 35 to 38 follow at positions
  // 29 to 32.
  for (int item = 0; item <= 28; ++item) add(item);
  for (int item = 35; item <= 38; ++item) add(item);
  // The advance is typed as well as picked ("3.5 Retard").
  controls[static_cast<size_t>(kAdvance.item)].kind = ControlKind::FreeText;
  // The cylinders-to-test list is appended last, after the 33 menu controls, with its caption and
  // help text set here.
  ScreenControl cylinders;
  cylinders.spec = kCylindersToTest;
  cylinders.kind = ControlKind::List;
  cylinders.inDefinition = false;
  cylinders.def.name = "Number of  Cyls to Test";
  cylinders.def.help = "How many cylinders of the cam layout are measured: All, or the first 1 to 16.";
  controls.push_back(cylinders);
  return InputScreen(kTestSetupScreen, std::move(controls));
}

// ---- Type of cam data ------------------------------------------------------

namespace {

enum class TypeGroup { Hand, Specs, CamFile, Electronics, Other };

// Maps a type number onto the groups by enum ranges; any number outside those ranges falls to
// Other.
TypeGroup GroupOf(int type) {
  if (type == static_cast<int>(DataType::Hand)) return TypeGroup::Hand;
  if (type >= static_cast<int>(DataType::SpecsAt050) && type <= static_cast<int>(DataType::SpecsAtSeat))
    return TypeGroup::Specs;
  if (type >= static_cast<int>(DataType::CamDr) && type <= static_cast<int>(DataType::AndrewsExhaust))
    return TypeGroup::CamFile;
  if (type == static_cast<int>(DataType::Electronics)) return TypeGroup::Electronics;
  return TypeGroup::Other;
}

const char* const kStartNewTest =
    "  You must start a new Cam Test by clicking on 'File' (upper left corner of the main screen), then 'New (Start "
    "New Test)', then choose 'Using Electronics' to do this.";
const char* const kOpenCamFileHint =
    "To create a 'Type' for a Cam File, click on File, then Open at the Main Screen.  Then Open a file of a particular "
    "'Type', like Cam Dr, Cam Pro Plus, etc.";
const char* const kOnlyToHand =
    "  You can only change the Type to 'Measured by Hand' if the lobe(s) were created from a Cam File.";

TypeChangeEffect Refuse(Dialogs& dialogs, const std::string& text) {
  dialogs.Message(text);
  return TypeChangeEffect::Refused;
}

bool AskYes(Dialogs& dialogs, const std::string& text, const std::string& title) {
  return dialogs.Question(text, title, QuestionButtons::YesNo, Answer::Yes) == Answer::Yes;
}

TypeChangeEffect DecideTypeChange(CamTest& test, TypeGroup from, TypeGroup to, const std::string& toText,
                                  Dialogs& dialogs) {
  // Specs: going to Electronics or to a cam-file type is refused. Going to Hand needs a Yes and
  // keeps the readings. Any other target, including another Specs type, is accepted.
  if (from == TypeGroup::Specs) {
    if (to == TypeGroup::Electronics)
      return Refuse(dialogs, "You can not change the 'Type of Cam Data' from 'Create from Cam Specs' to " + toText +
                                 "." + kStartNewTest);
    if (to == TypeGroup::CamFile)
      return Refuse(dialogs, std::string("You can not change the 'Type of Cam Data' from 'Create from Cam Specs' to "
                                         "a 'Cam File Type'.  ") +
                                 kOpenCamFileHint);
    if (to == TypeGroup::Hand &&
        !AskYes(dialogs,
                "If you change the 'Type of Cam Data' from 'Create from Cam Specs' to 'Measured by Hand', you WILL now "
                "be able to edit the current readings by hand.\r\rIs this the change you want to make?",
                "Change File Type ?"))
      return TypeChangeEffect::Refused;
    return TypeChangeEffect::Accepted;
  }
  // Hand: Electronics and cam-file targets are refused. Going to Specs needs a Yes and clears
  // every lobe, returning ReadingsErased. Other targets are accepted.
  if (from == TypeGroup::Hand) {
    if (to == TypeGroup::Electronics)
      return Refuse(dialogs, "You can NOT change the 'Type of Cam Data' from 'Measured by Hand' to '" + toText + "'." +
                                 kStartNewTest);
    if (to == TypeGroup::CamFile)
      return Refuse(dialogs, std::string("You can not change the 'Type of Cam Data' from 'Measured by Hand' to a "
                                         "'Cam File Type'.  ") +
                                 kOpenCamFileHint +
                                 "\r\rIf you want to measure a new cam, click on 'File' at top of main screen, then "
                                 "select 'New' to start a new test.  In the 'New Test' screen you can select 'Measure "
                                 "with Electronics'.");
    if (to == TypeGroup::Specs) {
      if (!AskYes(dialogs,
                  "If you change the 'Type of Cam Data' from 'Measured by Hand' to 'Create from Cam Specs', the "
                  "current readings you have taken will be erased.  You are strongly recommended NOT to do this "
                  "unless you do not want to keep the current Lift readings.\r\rAre you sure you want to change the "
                  "Type and loose the current Lift readings?",
                  "Change File Type Anyway ?"))
        return TypeChangeEffect::Refused;
      test.ClearLobes();
      return TypeChangeEffect::ReadingsErased;
    }
    return TypeChangeEffect::Accepted;
  }
  // Cam-file and electronic tests can only become Hand, which needs a Yes and doubles the recorded
  // degrees. Electronics, cam-file and Specs targets are refused, and an Other target falls
  // through to Accepted.
  if (from == TypeGroup::CamFile || from == TypeGroup::Electronics) {
    if (to == TypeGroup::Electronics)
      return Refuse(dialogs, "You can not change the 'Type of Cam Data' to " + toText + "." + kStartNewTest);
    if (to == TypeGroup::CamFile)
      return Refuse(dialogs, std::string("You can not change the 'Type of Cam Data' from one Cam File Type to "
                                         "another.") +
                                 kOnlyToHand);
    if (to == TypeGroup::Specs)
      return Refuse(dialogs, std::string("You can not change the 'Type of Cam Data' from one Cam File Type to 'Create "
                                         "from Cam Specs'.") +
                                 kOnlyToHand);
    if (to == TypeGroup::Hand) {
      if (!AskYes(dialogs,
                  "If you change the 'Type of Cam Data' to 'Measured by Hand', you will not be able to go back to this "
                  "cam file's original Type, unless you reopen the original cam file again.\r\rAre you sure you want "
                  "the change Type?",
                  "Change File Type Anyway?"))
        return TypeChangeEffect::Refused;
      ConvertReadingsToHandDegrees(test);
      return TypeChangeEffect::ReadingsToHand;
    }
  }
  // Reached for an Other source type, or for a cam-file or electronic source going to Other.
  return TypeChangeEffect::Accepted;
}

}  // namespace

TypeChangeEffect ChangeDataType(CamTest& test, int from, int to, const std::string& toText, Dialogs& dialogs) {
  // Picking the same type again is accepted with no dialog and without marking the test changed.
  if (from == to) return TypeChangeEffect::Accepted;
  TypeChangeEffect effect = DecideTypeChange(test, GroupOf(from), GroupOf(to), toText, dialogs);
  // Only an accepted change stores the new type number and marks the test changed.
  if (effect == TypeChangeEffect::Refused) return effect;
  test.SetSpec(kDataType, std::to_string(to));
  test.MarkChanged();
  return effect;
}

void ConvertReadingsToHandDegrees(CamTest& test) {
  for (auto& lobe : test.lobes) {
    // Both the point lists and the measured lists are rewritten. Blank degrees are left as they
    // are, and the others double, so 45 becomes 90.
    for (auto* points : {&lobe.points, &lobe.measured})
      for (auto& p : *points)
        if (!Trim(p.degree).empty()) p.degree = ShortNumber(ParseLeadingNumber(p.degree) * 2.0);
  }
}

// ---- Cam advance -----------------------------------------------------------

namespace {

// "###.0", read back and written without leading blanks.
std::string CenterlineText(double v) { return ShortNumber(ParseLeadingNumber(FormatPattern(v, "###.0"))); }

bool Outside(double v, float min, float max) {
  // Compares in float against the float limits, so a double just past a limit that rounds onto it
  // counts as inside.
  auto f = static_cast<float>(v);
  return f < min || f > max;
}

}  // namespace

AdvanceResult UpdateCamAdvance(const AdvanceInput& in) {
  AdvanceResult r{in.intakeCenterline, in.exhaustCenterline, in.advance, {}, false};
  // Without both centerlines the advance cannot be derived, so it is cleared; changed is true only
  // if it held text.
  if (SpecTable::IsBlankText(Trim(in.intakeCenterline)) || SpecTable::IsBlankText(Trim(in.exhaustCenterline))) {
    r.changed = !r.advance.empty();
    r.advance.clear();
    return r;
  }
  double intake = ParseLeadingNumber(r.intakeCenterline);
  double exhaust = ParseLeadingNumber(r.exhaustCenterline);
  double average = (intake + exhaust) / 2;
  // An average centerline outside 50 to 150 resets both centerlines to one value with zero
  // advance. That value is "108" when both are outside their own limits, otherwise the intake's
  // text. For example, intake 30 and exhaust 40 give an average of 35; if both break their limits,
  // both become 108.
  if (average < 50 || average > 150) {
    if (Outside(intake, in.intakeMin, in.intakeMax) && Outside(exhaust, in.exhaustMin, in.exhaustMax))
      r.intakeCenterline = "108";
    r.exhaustCenterline = r.intakeCenterline;
    intake = exhaust = ParseLeadingNumber(r.intakeCenterline);
    average = (intake + exhaust) / 2;
    r.advance = "0 Straight Up";
    r.changed = true;
  }
  // A zero centerline leaves the advance text and the centerlines as they are.
  if (intake == 0 || exhaust == 0) return r;
  double v = ParseLeadingNumber(r.advance);
  // When the advance field is enabled, more than 10 degrees either way restores in.advanceAtFocus
  // and returns a warning.
  if (in.advanceEnabled && std::fabs(v) > 10) {
    r.warning = "You must enter a value between -10 and 10 for Cam Advance.";
    r.advance = in.advanceAtFocus;
    return r;
  }
  // A typed "Retard" turns the number's sign: "4 Retard" is four degrees late.
  const bool retardTyped = ToUpperAscii(r.advance).find("RET") != std::string::npos;
  if (v == 0)
    r.advance = "0 Straight Up";
  else
    r.advance = FormatPattern(std::fabs(v), "###.0") + ((v > 0) != retardTyped ? " Advance" : " Retard");
  if (retardTyped) v = -v;
  // Advance moves the intake earlier and the exhaust later by the same amount around the average.
  // For example, intake 106 and exhaust 110 give an average of 108; "4 Advance" yields intake 104
  // and exhaust 112, and "4 Retard" yields 112 and 104.
  double newIntake = average - v;
  r.intakeCenterline = CenterlineText(newIntake);
  r.exhaustCenterline = CenterlineText(2 * average - newIntake);
  r.changed = true;
  return r;
}

// ---- Captions and limits ---------------------------------------------------

CamSpecCaptions CaptionsFor(DataType type, bool metric) {
  std::string height;
  // Specs at the seat use "seat " as the height, SpecsAt040 uses 1 mm or .040 inch, and every
  // other type uses 1.25 mm or .050 inch.
  if (type == DataType::SpecsAtSeat)
    height = "seat ";
  else if (type == DataType::SpecsAt040)
    height = metric ? "1 mm" : ".040 \"";
  else
    height = metric ? "1.25 mm" : ".050 \"";
  CamSpecCaptions c;
  c.open = "Open @ " + height;
  c.close = "Close @ " + height;
  c.duration = type == DataType::SpecsAtSeat ? "Advertised Duration" : "Duration @ " + height;
  return c;
}

// Leading blanks and case are ignored, so " user set" counts.
bool IsUserTdcMethod(const std::string& methodText) { return StartsWith(ToUpperAscii(TrimLeft(methodText)), "USER"); }

std::optional<Limits> CamTimingLimits(int method, const std::string& methodText, bool metric) {
  // The method is the TDC method's list index. Index 2 takes its range from whether the method's
  // text mentions EXH, and any other index besides 0 and 1 has no limits.
  switch (method) {
    case 0: return Limits{80, 135};
    case 1: return metric ? Limits{0.2, 15} : Limits{0.01, 0.5};
    case 2:
      if (ToUpperAscii(methodText).find("EXH") != std::string::npos) return Limits{0, 140};
      return Limits{-50, 80};
    default: return std::nullopt;
  }
}

double ValveLashMax(bool metric) { return metric ? 3.0 : 0.04; }

// ---- Closing ---------------------------------------------------------------

SetupSnapshot TakeSnapshot(const CamTest& test, const std::string& designName, bool followerInUse) {
  // Records the three timing specs, the design name and whether a follower is in use, for
  // comparison at close.
  return {test.Spec(kTdcMethod), test.Spec(kCamTiming), test.Spec(kTdcExtra), test.Spec(kCamDesign), designName,
          followerInUse};
}

namespace {

const char* const kCancelSentence =
    "(Click on 'Cancel' to return to the Test Options screen.  These warnings can be turned off in the Preferences "
    "menu.)";

enum class Smoothing { Standard = 0, LessThanStd = 1, None = 2 };

// False when the user chose to go back to the screen.
bool SmoothingAdvice(const Preferences& prefs, SetupRunFlags& flags, CamTest& test, Dialogs& dialogs) {
  // Advice applies only to hand tests while item 3 is 0 (Yes).
  if (!IsHandTest(test) || prefs.Item(Preferences::WarnSmoothing) != 0) return true;
  // Coarse means a degree step above 6, for example 10-degree increments.
  const bool coarse = DegreeStepOf(test) > 6;
  const auto smoothing = static_cast<Smoothing>(ListIndex(test, kSmoothing));
  // Coarse steps without Less than Std smoothing get the first advice once. Otherwise a smoothing
  // of None gets the second advice once, and that includes a coarse test whose first advice was
  // already given.
  if (coarse && smoothing != Smoothing::LessThanStd && !flags.smoothingAdviceGiven) {
    flags.smoothingAdviceGiven = true;
    Answer a = dialogs.Question(
        "It is recommended that you use 'Less than Std' smoothing if you are using Deg Incs (degree wheel increments) "
        "which are larger than 6 degrees.\r\rWould you like the program to change Smoothing to the recommended 'Less "
        "than Std'?\r\r" +
            std::string(kCancelSentence),
        "Change to 'Less than Std' Smoothing?", QuestionButtons::YesNoCancel, Answer::Yes);
    // Cancel keeps the screen open; No leaves the smoothing as it is.
    if (a == Answer::Cancel) return false;
    if (a == Answer::Yes) test.SetSpec(kSmoothing, std::to_string(static_cast<int>(Smoothing::LessThanStd)));
  } else if (smoothing == Smoothing::None && !flags.noSmoothingAdviceGiven) {
    flags.noSmoothingAdviceGiven = true;
    Answer a = dialogs.Question(
        "Note:  Setting Smoothing to 'None' is not recommended for any good analysis of Velocity, Acceleration or "
        "Jerk.\r\rAre you sure you want to use Smoothing set to 'None'?\r\r" +
            std::string(kCancelSentence),
        "Use Smoothing set to 'None' Anyway?", QuestionButtons::YesNoCancel, Answer::Yes);
    // Cancel keeps the screen open; Yes keeps None.
    if (a == Answer::Cancel) return false;
    // No: the smoothing the advice above recommends for this step.
    if (a == Answer::No)
      test.SetSpec(kSmoothing, std::to_string(static_cast<int>(coarse ? Smoothing::LessThanStd : Smoothing::Standard)));
  }
  return true;
}

bool TimingInLimits(const CloseRequest& req, const Preferences& prefs, const CamTest& test, Dialogs& dialogs) {
  // User TDC methods and methods without limits skip the check.
  if (IsUserTdcMethod(req.tdcMethodText)) return true;
  auto limits = CamTimingLimits(ListIndex(test, kTdcMethod), req.tdcMethodText, prefs.metric);
  if (!limits) return true;
  double v = test.SpecNumber(kCamTiming);
  // A blank Cam Timing always fails, whatever number it reads as.
  if (!test.IsBlankSpec(kCamTiming) && v >= limits->min && v <= limits->max) return true;
  dialogs.Message("Because " + req.tdcMethodCaption + " is set to " + req.tdcMethodText + ", then " +
                  req.camTimingCaption + " must be between " + MessageNumber(limits->min) + " and " +
                  MessageNumber(limits->max) + " before you can close this screen.");
  return false;
}

// False when the screen stays open.
bool TimingChangeAccepted(const CloseRequest& req, CamTest& test, Dialogs& dialogs) {
  const SetupSnapshot& o = req.atOpen;
  // Any change to the TDC method, the cam timing or the extra TDC spec counts, compared as exact
  // text against the snapshot.
  bool changed = test.Spec(kTdcMethod) != o.tdcMethod || test.Spec(kCamTiming) != o.camTiming ||
                 test.Spec(kTdcExtra) != o.tdcExtra;
  // The question is asked only once a lobe has been placed.
  if (!LobeHasBeenPlaced(test) || !changed) return true;
  Answer a = dialogs.Question(
      "It appears that you have started or completed measuring lobes on this cam and have now changed the TDC "
      "Method/Cam Timing values in this screen.  The program will NOT change the timing of the cam lobes already "
      "measured.  Unless you are going to remeasure ALL LOBES, it is strongly recommended you DO NOT do this.\r\rAre "
      "you sure you want to make this change?",
      "Change Cam TDC Method/Timing Values Anyway?", QuestionButtons::YesNo, Answer::No);
  if (a == Answer::Yes) {
    dialogs.Message("You must remeasure all lobes for this change to have an accurace effect on the measurements.");
    return true;
  }
  // After a No the screen stays open, whether or not the original values are reloaded.
  if (dialogs.Question("Do you want the original values reloaded to the TDC Method and Cam Timing specs?",
                       "Reload Original Values?", QuestionButtons::YesNo, Answer::Yes) == Answer::Yes) {
    test.SetSpec(kTdcMethod, o.tdcMethod);
    test.SetSpec(kCamTiming, o.camTiming);
    test.SetSpec(kTdcExtra, o.tdcExtra);
  }
  return false;
}

}  // namespace

CloseOutcome CheckTestSetupClose(const CloseRequest& req, const Preferences& prefs, SetupRunFlags& flags, CamTest& test,
                                 Dialogs& dialogs, bool& restoreDesign) {
  // restoreDesign is reset first, so every return leaves it defined.
  restoreDesign = false;
  if (!SmoothingAdvice(prefs, flags, test, dialogs)) return CloseOutcome::StayOpen;
  // The timing and design checks apply only to electronic tests.
  if (IsElectronicsTest(test)) {
    if (!TimingInLimits(req, prefs, test, dialogs)) return CloseOutcome::StayOpen;
    if (!TimingChangeAccepted(req, test, dialogs)) return CloseOutcome::StayOpen;
    const SetupSnapshot& o = req.atOpen;
    // Design names are compared ignoring case and surrounding blanks.
    bool designChanged = !EqualsIgnoreCase(Trim(req.designName), Trim(o.camDesignName));
    // The question is asked only when the old or the new design uses the follower specs.
    if (designChanged && (o.followerInUse || req.followerInUse)) {
      Answer a = dialogs.Question(
          "You have changed to a Cam Design which includes some 'Virtual Follower' specs (or now does NOT include "
          "'Virtual Follower' specs), meaning the program will simulate the valve motion based on the pointer motion "
          "used to measure the cam.  This will likely significantly change all the lift data.\r\rAre you sure you "
          "want to make this significant change?",
          "Use These New 'Virtual Follower' Specs?", QuestionButtons::YesNo, Answer::Yes);
      if (a == Answer::Yes) {
        dialogs.Message(
            "The program will now open the 'Plus Version Details' screen where you can view these new settings.  When "
            "you back out of this screen, the program will Re-Figure the valve lift based on these specs.");
        return CloseOutcome::OpenFollowerDetails;
      }
      // After a No the caller is told to switch the design back, and the screen stays open.
      restoreDesign = true;
      dialogs.Message("The Cam Design will be switched back to " + o.camDesignName);
      return CloseOutcome::StayOpen;
    }
  }
  // Both final steps run only when the screen is actually closing.
  HoldCylindersToTest(test);
  // A changed design or number of cylinders renames the lobes at once, so
  // no view or analysis takes a lobe for the kind its old name gave.
  NameTestLobes(test);
  return CloseOutcome::Close;
}

void HoldCylindersToTest(CamTest& test) {
  // Writes CylindersToTest's value back only when the stored list index differs, so an unchanged
  // test is not touched.
  int held = CylindersToTest(test);
  if (ListIndex(test, kCylindersToTest) != held) test.SetSpec(kCylindersToTest, std::to_string(held));
}

}  // namespace lobrix
