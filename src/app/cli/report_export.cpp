/*
 * Parses the ASCII style words and writes a report grid built from an output series to a file;
 * SplitAt is the comma splitter that this parser and the print command's option parser both use.
 */
#include "app/cli/report_export.h"

#include <ostream>

#include "base/text.h"
#include "base/text_file.h"
#include "model/test_facts.h"
#include "reports/report_grid.h"

namespace lobrix::cli {

// Always returns at least one part: "" gives one empty part, and "a,,b," gives "a", "", "b" and
// "".
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts{""};
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

std::optional<AsciiOptions> ParseAsciiStyle(const std::string& style) {
  AsciiOptions o;
  for (const std::string& raw : SplitAt(style, ',')) {
    const std::string word = Trim(raw);
    // Blank words are skipped and a later word overrides an earlier one, so "csv,fixed" ends with
    // the 14-column separator.
    if (word == "csv") {
      o.separator = AsciiSeparator::Comma;
    } else if (word == "fixed") {
      o.separator = AsciiSeparator::Columns14;
    } else if (word == "text") {
      o.text = AsciiText::Include;
    } else if (word == "columns") {
      o.order = AsciiOrder::ByColumn;
    } else if (!word.empty()) {
      return std::nullopt;
    }
  }
  return o;
}

bool WriteAsciiExport(const OutputSeries& series, const CamTest& test, const OutputChoices& choices,
                      const std::string& path, const AsciiOptions& options, std::ostream& err) {
  std::optional<int> wheel;
  // The wheel type goes to the grid only when degree labels are chosen as 1; otherwise the grid is
  // built without it.
  if (choices.reportDegreeLabels == 1) wheel = static_cast<int>(WheelTypeOf(test));
  const ReportGrid grid = TableOf(series, "Cyl 1", wheel);
  const std::string problem = WriteLinesAtomic(path, AsciiLines(grid, options));
  if (!problem.empty()) {
    err << "lobrix-cli: " << path << ": " << problem << "\n";
    return false;
  }
  return true;
}

}  // namespace lobrix::cli
