/*
 * Converts a test's lift readings and length specs between inches and millimetres, and checks lift
 * values against a fixed limit. ConvertTestUnits picks one factor and one format pattern per kind
 * of value. It then rewrites each lobe's points and measured copy, and after that the listed spec
 * items of menus 3 and 10. Each non-blank text becomes its parsed leading number times the factor.
 * UnitConversionMessage only builds the notice text.
 */
#include "model/unit_conversion.h"

#include <cmath>

#include "base/text.h"
#include "model/test_facts.h"
#include "model/spec_table.h"

namespace lobrix {

bool PlausibleLift(double lift, LiftUnit unit) {
  // NaN and infinity fail isfinite before the limit is checked; the limit applies to the absolute
  // value, so negative readings get the same bound.
  return std::isfinite(lift) && std::fabs(lift) <= (unit == LiftUnit::Millimetres ? kLiftLimitMm : kLiftLimitInches);
}

// The millimetre limit (254) is the wider one, so any value within the inch limit of 10 also
// passes here.
bool PlausibleLiftInEitherUnit(double lift) { return PlausibleLift(lift, LiftUnit::Millimetres); }

namespace {

bool IsBlankLift(const std::string& text) { return Trim(text).empty(); }

void ConvertPoints(std::vector<LobePoint>& points, double factor, const char* pattern) {
  for (auto& p : points) {
    // A point with either text blank keeps its text as is, so an empty row never turns into a
    // written zero.
    if (Trim(p.degree).empty() || IsBlankLift(p.lift)) continue;
    // For example, ".250" going to metric becomes 6.35 before the pattern formats it.
    p.lift = FormatPattern(ParseLeadingNumber(p.lift) * factor, pattern);
  }
}

void ConvertSpec(CamTest& test, int menu, int item, double factor, const char* pattern) {
  if (test.specs.IsBlank(menu, item)) return;
  test.SetSpec(menu, item, FormatPattern(test.SpecNumber(menu, item) * factor, pattern));
}

}  // namespace

void ConvertTestUnits(CamTest& test, bool toMetric) {
  // The exact reciprocal is used, not the tester's rounded kMmToInchTester.
  const double factor = toMetric ? kInchToMm : kMmToInch;
  const bool electronics = IsElectronicsTest(test);
  // Hand readings keep the resolution they were taken at (.0001 in is about
  // .003 mm), so switching the unit and back gives the same readings.
  const char* liftPattern =
      toMetric ? (electronics ? "####.000" : "####.0##") : (electronics ? "####.000000" : "####.000#");
  for (auto& lobe : test.lobes) {
    ConvertPoints(lobe.points, factor, liftPattern);
    ConvertPoints(lobe.measured, factor, liftPattern);
  }
  // Each listed item of menu 3 is converted together with the item ten above it.
  for (int item : {5, 10, 11, 12}) {
    ConvertSpec(test, 3, item, factor, toMetric ? "####.00" : "####.000");
    ConvertSpec(test, 3, item + 10, factor, toMetric ? "####.00" : "####.000");
  }
  // Items 0 to 14 of menu 10 are converted with their partners twenty above.
  for (int i = 0; i <= 14; ++i) {
    if (i == 1 || i == 5 || i == 8 || i == 11) continue;  // follower type and the three angles
    ConvertSpec(test, 10, i, factor, toMetric ? "####.0#" : "####.00#");
    ConvertSpec(test, 10, i + 20, factor, toMetric ? "####.0#" : "####.00#");
  }
}

std::string UnitConversionMessage(const std::string& fileName, bool toMetric) {
  const std::string oldUnit = toMetric ? "Inches" : "Millimeters";
  const std::string newUnit = toMetric ? "Millimeters" : "Inches";
  return "This file:\r\r    " + fileName + "\r\rWas saved with " + oldUnit +
         " lift measurements but the program is set to " + newUnit +
         " lift measurements in the Preferences menu.  All the Lifts in this file will be converted to " + newUnit +
         ".";
}

}  // namespace lobrix
