// The printed report and the blank worksheet as pages of positioned texts
// and rules, in the units of the page given (points of a printer page, say).
// The front end paints them on a printer or a PDF file; the command line
// prints the same pages.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphs/summary_block.h"
#include "reports/print_options.h"
#include "reports/report_grid.h"

namespace lobrix {

struct PageText {
  double x = 0, y = 0;  // left and top of the text
  std::string text;
  double size = 10;  // font size in page units
  bool bold = false;
};
struct PageRule {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct PrintedPage {
  std::vector<PageText> texts;
  std::vector<PageRule> rules;
};

// How wide a text is and how tall a line, in page units, for a font size.
struct TextMetrics {
  std::function<double(const std::string& text, double size)> width;
  std::function<double(double size)> lineHeight;
  // The width of bold text (headings); `width` when not given.
  std::function<double(const std::string& text, double size)> boldWidth;
  double BoldWidth(const std::string& text, double size) const {
    return boldWidth ? boldWidth(text, size) : width(text, size);
  }
};

// A spec of the test conditions: its name and the value as shown.
struct SpecLine {
  std::string name;
  std::string value;
};
struct TestConditions {
  std::vector<SpecLine> general;
  std::vector<SpecLine> kinds;  // intake and exhaust specs
};

struct PrintHeader {
  std::string testFileName;  // "Blank Worksheet" on a worksheet
  std::string titleLine1, titleLine2;
  std::string folderTerm;  // "Customer" when blank
  std::string folderName;
  std::string date;  // "mm-dd-yy"
  std::string time;  // "h:mm am/pm"
};

struct ReportPrint {
  double pageWidth = 612, pageHeight = 792;
  PrintOptions options;
  PrintHeader header;
  std::string camNumber, operatorName;
  std::string reportComment;  // printed when not blank
  std::string testComments;
  int printedGraphWidth = 0;  // preference item 8
  SummaryBlock summary;
  ReportGrid grid;
  std::string type;
  TestConditions conditions;
};

// Header on every page; a new page when the next line would pass 90 % of
// the page height.
std::vector<PrintedPage> ComposeReportPages(const ReportPrint& in, const TextMetrics& metrics);

struct WorksheetPrint {
  double pageWidth = 612, pageHeight = 792;
  PrintOptions options;
  PrintHeader header;
  std::string worksheetComment;                // printed when not blank
  std::vector<std::vector<std::string>> rows;  // WorksheetTable
  TestConditions conditions;                   // names only: values to fill in
};
std::vector<PrintedPage> ComposeWorksheetPages(const WorksheetPrint& in, const TextMetrics& metrics);

// The header rows' texts of page `page`.
std::array<std::array<std::string, 3>, 3> ReportHeaderTexts(const PrintHeader& header, int page);

// The test conditions from the setup screen's controls: each spec's name and
// its value (list specs by their list text), intake and exhaust specs apart.
TestConditions GroupConditions(const std::vector<SpecLine>& specs);

}  // namespace lobrix
