/*
 * Supplies the Preferences window's lists and captions, converts and range-checks the six user
 * lifts, and carries out OK. PreferencesOk runs ConfirmLocation, then ConfirmUnit. Only when both
 * pass does it copy edited over stored, convert the current test if the unit changed, and write
 * "pref". A declined question returns a result with close false, so the window stays open. The
 * stored item is an index into these lists, so the order of entries decides what each stored
 * number means.
 */
#include "setup/preferences_form.h"

#include "base/text.h"
#include "forms/range_warning.h"
#include "model/lobe_naming.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

namespace lobrix {

std::vector<std::string> EzIncrementEntries(bool metric) {
  if (metric) return {".025 mm", ".020 mm", ".010 mm", ".005 mm"};
  return {".0010 in", ".0005 in", ".0002 in", ".0001 in"};
}

std::vector<std::string> PrintedGraphWidthEntries() {
  // "100%" comes first so that index 0 is full width; 100% appears again among the 13 entries from
  // 70% to 130%, giving 14 in all.
  std::vector<std::string> e{"100%"};
  for (int w = 70; w <= 130; w += 5) e.push_back(std::to_string(w) + "%");
  return e;
}

std::vector<PreferenceItemDef> PreferenceItemDefs(bool metric) {
  std::vector<std::string> drives;
  // Drive letters A: to Z:, so index 0 of item 12 is A: and index 2 is C:.
  for (char d = 'A'; d <= 'Z'; ++d) drives.push_back(std::string(1, d) + ":");
  // The same two words in both orders: with noYes index 0 is No, with yesNo index 0 is Yes,
  // matching the "0 = Yes" items of Preferences.
  const std::vector<std::string> noYes{"No", "Yes"};
  const std::vector<std::string> yesNo{"Yes", "No"};
  return {
      {0, "Allow Not Smoothing Manual Data", noYes},
      {1,
       "When Changing Head Specs Port Length",
       {"Calculate new CCs from existing Port Diameter", "Calculate new Port Diameter from existing CCs"}},
      {2, "# Tests Kept in History Log", {"25", "50", "75", "100"}},
      {3, " Warn About 'Smoothing Lift Data'", yesNo},
      {4, "Cams to Use", {"Supplied with Lobrix", "From my std. N.R."}},
      {5, "Show Std NR Ex Cam Comparison", yesNo},
      {6, "Printer Fonts", {"Arial Font", "MSSansSerif Font", "Universal Font", "Times New Roman Font"}},
      {7, "Allow Not Smoothing Cam Dr File", noYes},
      {8, "Printed Graph Width, % of Page", PrintedGraphWidthEntries()},
      {9, "Main Screen Graph Lines", {"Thin", "Thick", "Thicker"}},
      {10, "Lift Entered As ...", {"Inches", "Millimeters"}},
      {11, "Dot Matrix Graph Printer", noYes},
      {12, "Default Floppy Disk Drive", drives},
      {13, "Allow Direct Entry of Cam #", yesNo},
      {14, " Use Alternate Location for Files", noYes},
      {15, "Use Standard Lifts for Reports", yesNo},
      {16, "EZ Data Entry Increment", EzIncrementEntries(metric)},
      {17, "Auto Advance to Next Lobe", noYes},
      {18, "Next Lobe Is", {"Cylinder Number", "Cam Lobe Position"}},
      {19, "Warn if Turning Cam Too Fast", yesNo},
      {20, "Warn if High Accels Found", yesNo},
      {21, "Use New Method to Find Centerline", yesNo},
      {22, "% Dif. from #1 Cyl to Flag Out", {"5 %", "2.5 %", "10 %", "15 %", "None"}},
  };
}

std::string DefaultLiftsNote(bool metric) {
  return std::string("Select Yes, and the program defaults of ") +
         (metric ? ".10, .15, .20, .50, .75 and .80 mm " : ".003, .004, .006, .015, .020 and .040 inches ") +
         " are used for Duration and Lobe Area reports for reporting data.  Select No and the 6 lifts above which you "
         "can modify will be used for these reports.";
}

std::array<std::string, kUserLifts> ConvertUserLifts(const std::array<std::string, kUserLifts>& lifts, bool toMetric) {
  std::array<std::string, kUserLifts> out;
  for (size_t i = 0; i < lifts.size(); ++i) {
    // Rewrites each lift from its parsed number; for example 0.5 inch becomes 0.5 x kInchToMm,
    // formatted with the pattern.
    double v = ParseLeadingNumber(lifts[i]);
    out[i] = toMetric ? FormatPattern(v * kInchToMm, "##.00#") : FormatPattern(v * kMmToInch, "##.000#");
  }
  return out;
}

LeaveCheckResult CheckUserLift(const std::string& typed, const std::string& previous, bool metric) {
  // A blank lift is accepted unchanged.
  if (Trim(typed).empty()) return {true, typed, {}};
  const double v = ParseLeadingNumber(typed);
  const double max = metric ? 10.0 : 1.0;
  // The accepted range is .002 to 1 inch, or .002 to 10 mm; outside it the lift reverts to
  // previous and a range warning is returned.
  if (v > max || v < 0.002) {
    return {false, previous,
            RangeWarning("Lift", typed, ".002", metric ? "10.000" : "1.000")};
  }
  // An accepted lift is rewritten in ShortNumber form.
  return {true, ShortNumber(v), {}};
}

namespace {

const char* const kLocationTitle = "Major Errors Are Possible if You Continue!";

std::string LocationQuestion(const std::string& phrase, const std::string& condition) {
  return "You have selected to now use the " + phrase +
         " Location for your data files, including:\r\r    Test Library (the CAMDATA folder and all subfolders)"
         "\r\rUnless you " +
         condition +
         "  (or will do so immediately after quitting the program soon), you will produce MAJOR ERRORS when saving "
         "or opening files.\r\rDo you still want to keep this change?";
}

// False when the user took the change back.
bool ConfirmLocation(const Preferences& stored, Preferences& edited, const ProgramFolder& folder, Dialogs& dialogs) {
  const int item = Preferences::UseAlternateLocation;
  const bool wasOn = stored.Item(item) == 1;
  const bool isOn = edited.Item(item) == 1;
  // Compares stored and edited item 14. Switching it on or off asks with No as the default, and
  // anything but Yes restores item 14 to its stored value and keeps the window open.
  if (!wasOn && isOn) {
    if (dialogs.Question(
            LocationQuestion("Alternate", "have copied these folders to the new path of   " + edited.alternatePath),
            kLocationTitle, QuestionButtons::YesNo, Answer::No) != Answer::Yes) {
      edited.SetItem(item, stored.Item(item));
      return false;
    }
  } else if (wasOn && !isOn) {
    if (dialogs.Question(LocationQuestion("original default",
                                          "are correcting a mistake, or have copied these folders to the original "
                                          "default path of   " +
                                              folder.Root()),
                         kLocationTitle, QuestionButtons::YesNo, Answer::No) != Answer::Yes) {
      edited.SetItem(item, stored.Item(item));
      return false;
    }
  } else if (isOn && !EqualsIgnoreCase(Trim(stored.alternatePath), Trim(edited.alternatePath))) {
    // With the location still on, a different path (ignoring case and surrounding blanks) is
    // questioned with Yes as the default; a No keeps the window open without reverting the path.
    std::string phrase = "Alternate Location " + edited.alternatePath + " instead of the " + stored.alternatePath;
    if (dialogs.Question(LocationQuestion(phrase,
                                          "are correcting a mistake, or have copied these folders to the new "
                                          "path   " +
                                              edited.alternatePath),
                         kLocationTitle, QuestionButtons::YesNo, Answer::Yes) != Answer::Yes)
      return false;
  }
  return true;
}

const char* UnitName(bool metric) { return metric ? "Metric" : "English"; }

bool ConfirmUnit(const Preferences& stored, const Preferences& edited, const CamTest& test, Dialogs& dialogs) {
  const std::string from = UnitName(stored.metric);
  const std::string to = UnitName(edited.metric);
  return dialogs.Question(
             "Are you sure you want to switch from " + from + " to " + to +
                 " units?\r\rThis will cause all the lift data for the current Test File " + test.testName +
                 ", and all files you 'Open' from the Library that were saved in " + from +
                 " units, to be converted to " + to + " units of Lift.\r\rIf you are not sure, click on 'No' now.",
             "Switch from " + from + " to " + to + " Units?", QuestionButtons::YesNo, Answer::No) == Answer::Yes;
}

void ConvertCurrentTest(CamTest& test, bool toMetric) {
  // The current lobe index is saved and set again after the conversion and renaming.
  const int current = test.currentLobe;
  ConvertTestUnits(test, toMetric);
  // Electronic tests have their lobes named again after the unit change.
  if (IsElectronicsTest(test)) NameTestLobes(test);
  test.SetCurrentLobe(current);
  test.MarkChanged();
}

}  // namespace

PreferencesOkResult PreferencesOk(Preferences& stored, Preferences& edited,
                                  const std::array<std::string, kUserLifts>& liftsBeforeUnitSwitch,
                                  const ProgramFolder& folder, CamTest& test, Dialogs& dialogs) {
  PreferencesOkResult r;
  if (!ConfirmLocation(stored, edited, folder, dialogs)) return r;
  const bool unitChanged = stored.metric != edited.metric;
  // Declining the unit switch restores metric and the lifts as they were before the unit list
  // changed, since ConvertUserLifts already rewrote them in the window.
  if (unitChanged && !ConfirmUnit(stored, edited, test, dialogs)) {
    edited.metric = stored.metric;
    edited.userLiftTexts = liftsBeforeUnitSwitch;
    return r;
  }
  // logoPath is not in "pref" and is not edited here, so the stored value is carried across the
  // copy.
  edited.logoPath = stored.logoPath;
  // stored takes the edited values before the test is converted and before writing, so the file
  // records the new unit.
  stored = edited;
  if (unitChanged) ConvertCurrentTest(test, stored.metric);
  r.unitChanged = unitChanged;
  r.writeError = WritePreferences(folder, stored);
  // The window closes even when writing failed; writeError carries the reason.
  r.close = true;
  return r;
}

}  // namespace lobrix
