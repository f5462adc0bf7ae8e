/*
 * Converts between the report print options and two integer groups of the configuration, and
 * derives the blank worksheet's rows, printed cells and option notes. PrintOptionsOf and
 * StorePrintOptions use the same switch places, so a stored value reads back the same when it is
 * in range. WorksheetSpan picks the degrees for a cam choice. WorksheetRowCount and WorksheetRows
 * turn that span and a step into rows, which WorksheetTable formats and WorksheetRowsNote counts.
 */
#include "reports/print_options.h"

#include <cmath>

#include "base/text.h"
#include "model/test_facts.h"
#include "model/wheel_reading.h"

namespace lobrix {

namespace {

// Places of the switches in configuration group 1; group 15 holds the
// worksheet's cam (1 Stock, 2 Perf, 3 Race; 0 unset) and its step in tenths.
enum PrintSwitch {
  // Each enumerator is an index into `reportPrintOptions1`; PrintOptionsOf and StorePrintOptions
  // both rely on these places.
  kTestConditions = 0,
  kTestComments = 1,
  kCamNumberOperator = 2,
  kRequestComment = 3,
  kLargerFonts = 4,
  kLargerSpacing = 5,
  kAskWorksheetComment = 6,
};
enum WorksheetSwitch { kWorksheetCam = 0, kWorksheetStepTenths = 1 };

}  // namespace

PrintOptions PrintOptionsOf(const Configuration& config) {
  const auto& a = config.reportPrintOptions1;
  const auto& b = config.reportPrintOptions2;
  PrintOptions o;
  o.testConditions = a[kTestConditions] != 0;
  o.testComments = a[kTestComments] != 0;
  o.camNumberOperator = a[kCamNumberOperator] != 0;
  o.requestComment = a[kRequestComment] != 0;
  o.largerFonts = a[kLargerFonts] != 0;
  o.largerSpacing = a[kLargerSpacing] != 0;
  o.askWorksheetComment = a[kAskWorksheetComment] != 0;
  const int cam = b[kWorksheetCam];
  // Any stored cam outside 1 to 3, including 0 for unset, reads as Perf.
  o.worksheetCam = cam >= 1 && cam <= 3 ? static_cast<WorksheetCam>(cam - 1) : WorksheetCam::Perf;
  const int tenths = b[kWorksheetStepTenths];
  // Tenths outside 1 to 3600 read as 0, which means the test's own step; 25 reads as 2.5 degrees.
  o.worksheetStep = tenths > 0 && tenths <= 3600 ? tenths / 10.0 : 0;
  return o;
}

void StorePrintOptions(const PrintOptions& o, Configuration& config) {
  auto& a = config.reportPrintOptions1;
  auto& b = config.reportPrintOptions2;
  a[kTestConditions] = o.testConditions;
  a[kTestComments] = o.testComments;
  a[kCamNumberOperator] = o.camNumberOperator;
  a[kRequestComment] = o.requestComment;
  a[kLargerFonts] = o.largerFonts;
  a[kLargerSpacing] = o.largerSpacing;
  a[kAskWorksheetComment] = o.askWorksheetComment;
  // Stored one-based, so Stock is written as 1 and unset (0) never comes back from here.
  b[kWorksheetCam] = static_cast<int>(o.worksheetCam) + 1;
  // A step is kept in tenths, rounded half-even: 2.5 stores 25, and a zero or negative step stores
  // 0.
  b[kWorksheetStepTenths] = o.worksheetStep > 0 ? NarrowToInt(RoundHalfEven(o.worksheetStep * 10)) : 0;
}

int WorksheetSpan(WorksheetCam cam) {
  switch (cam) {
    case WorksheetCam::Stock: return 300;
    case WorksheetCam::Race: return 500;
    case WorksheetCam::Perf: break;
  }
  // Perf, and any value outside the enumerators, gets the 400-degree span.
  return 400;
}

int WorksheetRowCount(int span, double step) {
  // The small epsilon keeps an exact division from flooring one short through rounding, e.g. span
  // 400 at step 2 gives 200 + 1 = 201 rows; a step of 0 or less gives none.
  if (step <= 0) return 0;
  // The note and the printed table count alike: whole steps, then the first.
  return NarrowToInt(FloorInt(span / step + 1e-9)) + 1;
}

std::vector<WorksheetRow> WorksheetRows(int span, double step) {
  std::vector<WorksheetRow> rows;
  if (step <= 0) return rows;
  const double half = span / 2.0;
  // The intake column starts at 260 minus half the span, rounded to the nearest whole step: span
  // 400 at step 2 gives 2 * floor(30.5) = 60.
  const double intake = step * static_cast<double>(FloorInt((260 - half) / step + 0.5));
  // The exhaust column starts likewise from 460: span 400 at step 2 gives 2 * floor(130.5) = 260,
  // so it runs 200 degrees ahead of intake.
  const double exhaust = step * static_cast<double>(FloorInt((460 - half) / step + 0.5));
  const int n = WorksheetRowCount(span, step);
  for (int i = 0; i < n; ++i) rows.push_back({intake + i * step, exhaust + i * step});
  return rows;
}

std::vector<std::vector<std::string>> WorksheetTable(const CamTest& test, int span, double step) {
  // Both degree columns are written as readings of the test's wheel type, with blanks between them
  // for the tappet lifts.
  const int wheel = static_cast<int>(WheelTypeOf(test));
  std::vector<std::vector<std::string>> table;
  for (const WorksheetRow& r : WorksheetRows(span, step))
    table.push_back({FormatWheelReading(wheel, ShortNumber(r.intake)), "_______",
                     FormatWheelReading(wheel, ShortNumber(r.exhaust)), "_________________"});
  return table;
}

std::string WorksheetRowsNote(int span, double step) {
  // Uses the same count as WorksheetRows, so the note matches the printed table.
  return "This combination will print" + MessageNumber(WorksheetRowCount(span, step)) + " rows in the worksheet.";
}

std::string WorksheetBasisNote(const std::string& wheelTypeName, double step) {
  return "Worksheet will be based on current test, using a '" + wheelTypeName + "' Degree Wheel at" +
         MessageNumber(step) +
         " degree increments.  (To change this, return to the Main Screen and change settings in Test Setup.)";
}

std::vector<double> WorksheetSteps(const std::vector<std::string>& stepList) {
  std::vector<double> steps;
  for (const auto& s : stepList) {
    // Texts that do not begin with a number, and zero or negative values, are left out of the
    // list.
    if (!StartsWithNumber(s)) continue;
    const double v = ParseLeadingNumber(s);
    if (v > 0) steps.push_back(v);
  }
  return steps;
}

}  // namespace lobrix
