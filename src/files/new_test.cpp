/*
 * Implements the rules for starting a new test: it checks the electronics choices, offers folder
 * names and messages, and assembles the test. BuildNewTest works on a copy of the current test. It
 * may apply a cam layout while keeping three follower settings, then sets the data type and fills
 * blank critical defaults. Next it clears every lobe's readings and summaries and blanks the
 * report menus and most setup items. Last it writes the request's texts and electronics choices
 * and names the lobes. ReadMasterEncoderSpecs supplies the values the build copies into menu 5.
 */
#include "files/new_test.h"

#include <algorithm>

#include "base/text.h"
#include "base/text_file.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "setup/test_setup.h"

namespace lobrix {

namespace {

// Joined to the program folder by folder.Path.
constexpr const char* kMasterEncoderFile = "\\stdbench.qvx";
constexpr int kEncoderMenu = 5;
// The smallest degree-step index whose readings are coarse enough to be
// left unsmoothed (8 degrees).
constexpr int kCoarseStepIndex = 4;
constexpr int kMenu3LastItem = 39;
// Menus 1 and 2, the report options and the quick summary, are global
// indexes 0 to 19.
constexpr int kReportMenusEnd = 20;
// The highest lobe index that is reset when every slot gets a fresh point count.
constexpr int kLastLobeSlot = kMaxLobes - 1;
// A new test starts with "-1" in this report option.
constexpr SpecId kReportLobeChoice{1, 5};
// Virtual follower settings a new test keeps when it loads a cam design.
constexpr SpecId kFollowerKept1{10, 21};
constexpr SpecId kFollowerKept2{10, 39};

// Matching ignores case only when part is already uppercase, because only text is uppercased.
bool Contains(const std::string& text, const char* part) { return ToUpperAscii(text).find(part) != std::string::npos; }

// A blank item of the Test/Cam setup: "-1" for a list, empty otherwise.
void BlankSetupItem(CamTest& test, int item) {
  // A list item blanks to "-1", meaning no choice. The advance item is a list but blanks to empty
  // text.
  const bool list = SpecTable::Kind(kDataType.menu, item) == SpecKind::List && item != kAdvance.item;
  test.SetSpec(kDataType.menu, item, list ? "-1" : "");
}

// A list spec counts as blank when its index is negative or it is marked blank. Any other spec
// counts as blank when it holds only whitespace or is marked blank.
bool BlankForDefault(const CamTest& test, SpecId id) {
  if (SpecTable::Kind(id.menu, id.item) == SpecKind::List) return ListIndex(test, id) < 0 || test.IsBlankSpec(id);
  return Trim(test.Spec(id)).empty() || test.IsBlankSpec(id);
}

std::string StepText(const CamTest& test) {
  // A step of 0 cannot give a point count, so it is shown as "User Entered" too.
  if (IsUserEntered(test) || DegreeStepOf(test) == 0) return "User Entered";
  return ShortNumber(DegreeStepOf(test));
}

// nullopt for a user TDC method, so CheckElectronicsChoice accepts any timing. Method index 4, for
// example, is checked against the limits of index 2.
std::optional<Limits> TimingLimits(const ElectronicsChoice& c, bool metric) {
  if (IsUserTdcMethod(c.tdcMethodText)) return std::nullopt;
  // Every method after the second checks a timing value like the third.
  return CamTimingLimits(std::min(c.tdcMethod, 2), c.tdcMethodText, metric);
}

}  // namespace

// nullopt only when the file cannot be read. Lines past the tenth are ignored, and a shorter file
// leaves the remaining values empty.
std::optional<MasterEncoderSpecs> ReadMasterEncoderSpecs(const ProgramFolder& folder) {
  auto bytes = ReadFileBytes(folder.Path(kMasterEncoderFile));
  if (!bytes) return std::nullopt;
  MasterEncoderSpecs specs{};
  std::vector<std::string> lines = SplitLines(*bytes);
  for (size_t i = 0; i < specs.size() && i < lines.size(); ++i) specs[i] = lines[i];
  return specs;
}

// The order of the tests decides overlaps: a text naming both "center" and "TDC" gets "110".
// Contains makes the match case-blind.
std::string DefaultCamTiming(const std::string& tdcMethodText, bool metric) {
  if (IsUserTdcMethod(tdcMethodText)) return {};
  if (Contains(tdcMethodText, "CENTER")) return "110";
  if (Contains(tdcMethodText, "OPEN")) return "0";
  if (Contains(tdcMethodText, "TDC")) return metric ? "2.5" : ".1";
  return {};
}

// Unchosen lists are reported together before the timing is looked at. For example, with no cam
// design and no TDC method the message starts "Cam Design and TDC Method   MUST be selected".
ChoiceCheck CheckElectronicsChoice(const ElectronicsChoice& c, bool metric) {
  const std::string ending = " in the 'Specs for Electronic' section before starting a new test.";
  std::vector<std::string> missing;
  if (c.camDesign < 0) missing.push_back("Cam Design");
  if (c.tdcMethod < 0) missing.push_back("TDC Method");
  if (c.cylinders < 0) missing.push_back("Number of  Cyls to Test");
  if (!missing.empty()) {
    std::string joined;
    for (const auto& m : missing) joined += (joined.empty() ? "" : " and ") + m;
    return {joined + "   MUST be selected" + ending, ElectronicsField::None};
  }
  auto limits = TimingLimits(c, metric);
  if (!limits) return {};
  const double v = ParseLeadingNumber(c.camTiming);
  // The timing passes only when it is non-blank, starts with a number and lies within the limits,
  // ends included. Text such as "abc" fails even when its parsed 0 falls inside the limits.
  if (!Trim(c.camTiming).empty() && StartsWithNumber(c.camTiming) && v >= limits->min && v <= limits->max) return {};
  return {"Cam Timing Value   MUST be set between " + ShortNumber(limits->min) + " and " + ShortNumber(limits->max) +
              ending,
          ElectronicsField::CamTiming};
}

std::string ExamplesRefusal(const std::string& term, bool onlyExamples) {
  std::string text = "The program requires that you choose a different " + term +
                     " Name than 'EXAMPLES'.  Mixing in your New Tests with the Examples provided with the program "
                     "may cause confusion in the future.";
  if (onlyExamples)
    text += "\r\rClick on 'Add' and enter a New " + term + " Name.  " + term +
            " Names can also be other catagories, like Engine Families (SBChev, BBChev, etc.).";
  return text;
}

std::string DefaultNewTestFolder(const std::string& currentFolder) {
  // "examples" in any case, or a blank folder, gives "My-Tests".
  return EqualsIgnoreCase(currentFolder, "EXAMPLES") || Trim(currentFolder).empty() ? std::string("My-Tests")
                                                                                    : currentFolder;
}

std::string SetupSummaryLine(const CamTest& test, bool testLoaded) {
  if (!testLoaded) return "Test/Cam Setup Options are blank.";
  // Indexed by the wheel type's enum value, so WheelTypeOf must give 0 to 2.
  static const char* const kWheels[] = {"0 to 360", "Quadrants", "0 to 180 both ways"};
  return std::string("Degree Wheel Type: ") + kWheels[static_cast<int>(WheelTypeOf(test))] + "  in " + StepText(test) +
         " degree steps for a " + (IsSolidLifter(test) ? "Solid" : "Hydraulic") + " lifter (follower) cam.";
}

int FillCriticalDefaults(CamTest& test, bool metric) {
  int filled = 0;
  // Writes the default only when the setting is blank and counts each write, so the caller can
  // report how many were filled.
  auto fill = [&](SpecId id, const char* value) {
    if (!BlankForDefault(test, id)) return;
    test.SetSpec(id, value);
    ++filled;
  };
  fill(kDegreeStep, "2");
  fill(kLifterType, "4");
  fill(kHandCylinder, "0");
  fill(kRockerRatio, "1");
  fill(kRockerRatio.Exhaust(), "1");
  fill(kValveLash, metric ? "0.5" : "0.02");
  fill(kValveLash.Exhaust(), metric ? "0.5" : "0.02");
  const int wheel = ListIndex(test, kWheelType);
  // A wheel index outside 0 to 2 is reset as well, even when the spec is not blank.
  if (wheel < 0 || wheel > 2 || test.IsBlankSpec(kWheelType)) {
    SetWheelType(test, WheelType::Degrees360);
    ++filled;
  }
  return filled;
}

int NewTestPointCount(const CamTest& test) {
  const double step = DegreeStepOf(test);
  if (IsUserEntered(test) || step <= 0) return 2;
  // Step 2 gives 90 points and step 8 gives 22 (180 / 8 = 22.5, floored).
  return NarrowToInt(FloorInt(180.0 / step));
}

std::string DefaultsFilledMessage(int count) {
  return std::to_string(count) +
         " critical settings in the 'Test/Cam Setup' screen were blank, but will be filled in with default values.  "
         "Check these 'Test/Cam Setup' settings to make sure they work well for your setup.";
}

NewTestBuild BuildNewTest(const CamTest& current, const NewTestRequest& req, const NewTestInputs& in,
                          const Preferences& prefs) {
  NewTestBuild b;
  CamTest& t = b.test;
  t = current;
  const bool metric = prefs.metric;

  // Only a design past the first entry ("Custom") brings a layout. Custom keeps the test's own
  // layout.
  if (req.electronics && req.choice.camDesign > 0 && in.layout) {
    // The virtual follower settings stay those of the current test.
    const SpecId keep[] = {kFollowerType, kFollowerKept1, kFollowerKept2};
    std::string kept[3];
    // Saved before ApplyLayout and written back after it, so whatever the layout sets for these
    // three does not last.
    for (int i = 0; i < 3; ++i) kept[i] = t.Spec(keep[i]);
    ApplyLayout(*in.layout, t);
    for (int i = 0; i < 3; ++i) t.SetSpec(keep[i], kept[i]);
  }
  // Blanking the data type here to "-1" makes the hand-measured branch below report assumedByHand.
  if (req.setup == KeepSetup::Blank)
    for (int item = 0; item <= kMenu3LastItem; ++item) BlankSetupItem(t, item);

  // Where the readings come from.
  if (req.electronics) {
    SetDataType(t, DataType::Electronics);
  } else {
    const int type = ListIndex(t, kDataType);
    if (type < 0 || t.IsBlankSpec(kDataType)) {
      b.assumedByHand = true;
      SetDataType(t, DataType::Hand);
    } else if (type != 0) {
      // Made from cam specs, read from a cam file or recorded with the
      // electronics, the pattern's readings came some other way: the new
      // test is measured by hand, so the degree wheel can be generated.
      SetDataType(t, DataType::Hand);
    }
  }

  // Runs before NewTestPointCount, which reads the degree step that may only now default to "2".
  b.defaultsFilled = FillCriticalDefaults(t, metric);

  // A new test holds nothing measured: no readings, no measured copy, no
  // summaries, no results of the old test.
  const int points = NewTestPointCount(t);
  // With a user-entered step on electronics, all slots up to kMaxLobes - 1 get the new point
  // count. Otherwise only lobes 0 and 1 do, and other lobes keep their count but lose their
  // points.
  const bool everySlot = IsUserEntered(t) && req.electronics;
  const int lastLobe = everySlot ? kLastLobeSlot : std::max(1, t.lobeCount - 1);
  for (int i = 0; i <= lastLobe; ++i) {
    LobeData& lobe = t.Lobe(i);
    lobe.measured.clear();
    lobe.summary.Clear();
    if (i <= 1 || everySlot) lobe.SetPointCount(points);
    for (int p = 1; p <= lobe.pointCount; ++p) lobe.Point(p) = LobePoint{};
  }
  // A second pass over every held lobe clears those beyond lastLobe as well.
  for (LobeData& lobe : t.lobes) {
    lobe.measured.clear();
    lobe.summary.Clear();
    for (int p = 1; p <= lobe.pointCount; ++p) lobe.Point(p) = LobePoint{};
  }
  t.SetSpec(kMeasuredCopy, "");

  // Clears the report options and the quick summary; the report lobe choice is then set to "-1".
  for (int g = 0; g < kReportMenusEnd; ++g) t.specs.SetAt(g, "");
  t.SetSpec(kReportLobeChoice, "-1");
  // Without saved encoder specs, menu 5 keeps the pattern's values.
  if (in.encoder)
    for (int i = 0; i < kMasterEncoderValues; ++i) t.SetSpec(kEncoderMenu, i, (*in.encoder)[static_cast<size_t>(i)]);

  // Unless the test comes from cam specs, the setup from the centerline to item 39 is blanked. The
  // exhaust rocker ratio, exhaust lash and wheel type are spared, so the defaults filled earlier
  // for them stay.
  if (!IsFromCamSpecs(t))
    for (int item = kCenterline.item; item <= kMenu3LastItem; ++item)
      if (item != kRockerRatio.Exhaust().item && item != kValveLash.Exhaust().item && item != kWheelType.item)
        BlankSetupItem(t, item);
  const bool coarse = ListIndex(t, kDegreeStep) >= kCoarseStepIndex;
  // Smoothing is set to "1" only when that preference is 0 and the step index is at least 4.
  t.SetSpec(kSmoothing, prefs.Item(Preferences::AllowNotSmoothingManual) == 0 && coarse ? "1" : "0");

  t.comments = req.comments;
  t.SetSpec(kCamNumber, req.camNumber);
  t.SetSpec(kOperator, req.operatorName);
  t.SetSpec(kGrind, req.grind);
  if (req.electronics) {
    // An unchosen design (-1) is stored as 0.
    t.SetSpec(kCamDesign, std::to_string(std::max(0, req.choice.camDesign)));
    t.SetSpec(kTdcMethod, std::to_string(req.choice.tdcMethod));
    t.SetSpec(kCylindersToTest, std::to_string(req.choice.cylinders));
    t.SetSpec(kCamTiming, req.choice.camTiming);
    t.SetSpec(kTdcExtra, req.choice.tdcExtra);
  }
  t.testTime = in.time;
  t.testDate = in.date;

  if (req.electronics) {
    if (t.IsBlankSpec(kLayoutCylinders)) t.SetSpec(kLayoutCylinders, "0");
    // A firing order of "1" is supplied only when no design past Custom was chosen.
    if (req.choice.camDesign <= 0 && t.IsBlankSpec(kFiringOrder)) t.SetSpec(kFiringOrder, "1");
    if (t.IsBlankSpec(kLayoutText)) t.SetSpec(kLayoutText, kDefaultLayoutText);
    // The question applies only to a user TDC method with an encoder index that is set and is not
    // kNoEncoderIndex.
    b.keepTdcIndexAsked = IsUserTdcMethod(req.choice.tdcMethodText) && !t.IsBlankSpec(kEncoderIndex) &&
                          t.Spec(kEncoderIndex) != kNoEncoderIndex;
  }
  // Every lobe is named from the new setup at once: recording places a lobe
  // by the kind and cylinder its name gives.
  NameTestLobes(t);
  t.MarkChanged();
  return b;
}

}  // namespace lobrix
