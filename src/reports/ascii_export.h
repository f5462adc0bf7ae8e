// "Save as ASCII File" (FileOptns) without its widgets: the results grid as
// lines of a plain-text data file, comma separated or in fixed columns, by
// rows or by columns, and the checks and messages around the write.
#pragma once

#include <string>
#include <vector>

#include "base/dialogs.h"
#include "reports/report_grid.h"

namespace lobrix {

enum class AsciiSeparator { Columns14, Comma };
enum class AsciiText { Numbers, Include };
enum class AsciiOrder { ByRow, ByColumn };

struct AsciiOptions {
  AsciiSeparator separator = AsciiSeparator::Comma;
  AsciiText text = AsciiText::Numbers;
  AsciiOrder order = AsciiOrder::ByRow;
};

inline constexpr int kAsciiColumnWidth = 14;

// One cell as the file holds it: trimmed; a text (it begins with a capital
// letter) becomes "0" to "3" for "None", "Some", "Moderate" and "Severe" and
// blank otherwise, unless text is included (then, in fixed columns, its
// first two inner blanks become "_"); a number loses a trailing "*".
std::string AsciiCell(const std::string& cell, const AsciiOptions& options);

// One line from the cells of a grid row (or column). Empty cells stay empty
// fields (comma separated) or blank columns (fixed), so no value moves into
// another column; a line of blank cells is empty.
std::string AsciiLine(const std::vector<std::string>& cells, const AsciiOptions& options);

// The file's lines: one per grid row, or per grid column; empty lines are
// not written.
std::vector<std::string> AsciiLines(const ReportGrid& grid, const AsciiOptions& options);

// "Save File": checks the typed name (not blank; the data-file name rules),
// asks before replacing a file, writes atomically into `folder` and reports
// where. Returns what the dialog does next.
enum class AsciiSaveEnd { StayOpen, Close };
struct AsciiSaveResult {
  AsciiSaveEnd end = AsciiSaveEnd::StayOpen;
  bool written = false;
  std::string path;
};
AsciiSaveResult SaveAsciiFile(const std::string& typedName, const std::string& folder,
                              const std::vector<std::string>& lines, Dialogs& dialogs);

}  // namespace lobrix
