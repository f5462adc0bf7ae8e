// The report print options (PrntOptns) as data: the switches of the printed
// report and of the blank worksheet, kept in the configuration file, and the
// worksheet's rows and notes.
#pragma once

#include <string>
#include <vector>

#include "files/config_file.h"
#include "model/cam_test.h"

namespace lobrix {

enum class WorksheetCam { Stock = 0, Perf = 1, Race = 2 };

struct PrintOptions {
  bool testConditions = false;
  bool testComments = false;
  bool camNumberOperator = false;
  bool requestComment = false;
  bool largerFonts = false;
  bool largerSpacing = false;
  bool askWorksheetComment = false;
  WorksheetCam worksheetCam = WorksheetCam::Perf;
  double worksheetStep = 0;  // 0: the test's own step
};

// The switches of configuration groups 1 and 15 (a fresh configuration
// gives a Perf worksheet at the test's step).
PrintOptions PrintOptionsOf(const Configuration& config);
void StorePrintOptions(const PrintOptions& options, Configuration& config);

// Crank degrees a worksheet spans: 300, 400 or 500.
int WorksheetSpan(WorksheetCam cam);

// Rows of a worksheet: the whole steps in the span, plus the first.
int WorksheetRowCount(int span, double step);

// The degrees of the intake and exhaust columns of a worksheet.
struct WorksheetRow {
  double intake = 0;
  double exhaust = 0;
};
std::vector<WorksheetRow> WorksheetRows(int span, double step);

// The rows as printed: degree-wheel readings in the test's wheel type and
// the blanks to fill in.
inline constexpr const char* kWorksheetHeadings[] = {"Int Deg Wheel", "Intake Tappet Lift", "Exh Deg Wheel",
                                                     "Exhaust Tappet Lift"};
std::vector<std::vector<std::string>> WorksheetTable(const CamTest& test, int span, double step);

// The two notes of the options window.
std::string WorksheetRowsNote(int span, double step);
std::string WorksheetBasisNote(const std::string& wheelTypeName, double step);

// The positive steps of the setup's degree-step list for the "Deg Wheel
// Steps" list, from the list's texts.
std::vector<double> WorksheetSteps(const std::vector<std::string>& stepList);

}  // namespace lobrix
