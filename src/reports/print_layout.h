// The measures of a printed report that do not depend on a printer: the
// font family chosen among the installed ones, the column steps of the
// results table, heading texts broken into lines, wrapped comments in one or
// two columns, and the page header's columns.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lobrix {

// Preference item 6: 0 Arial, 1 MS Sans Serif, 2 Univers, 3 Times New Roman.
// The family whose name starts with the preferred one (any case) among
// `installed`; else the first found of Arial, MS Sans Serif and Times New
// Roman; else `defaultSans`.
std::string ChoosePrinterFont(int preference, const std::vector<std::string>& installed,
                              const std::string& defaultSans);

// The step between the table's columns, as a share of the page width, for
// a grid of `columns` columns.
double ColumnStepShare(int columns);

// The left edges of the table's columns as shares of the page width, from
// the left margin share. `narrow[c]`: column c is a narrow spacer.
std::vector<double> ColumnLeftShares(int columns, double margin, const std::string& type,
                                     const std::vector<bool>& narrow);

// A heading text broken at blanks into the lines printed under each other.
std::vector<std::string> HeadingLines(const std::string& heading);

// Text wrapped for the page: `charsPerLine` from the page width and the
// width of "Xx"; lines broken at line ends or the last blank before the
// limit, leading control characters dropped, blank lines left out.
int WrapCharacters(double pageWidth, double widthOfXx, int printedGraphWidth);
std::vector<std::string> WrapText(const std::string& text, int charsPerLine);

// One column at 7 % of the width, or two at 7 % and 52 % when every line of
// each half is narrower than 45 % of the page.
struct WrappedPlacement {
  bool twoColumns = false;
  int firstHalf = 0;  // lines in the first column
};
WrappedPlacement PlaceWrapped(const std::vector<std::string>& lines, double pageWidth,
                              const std::function<double(const std::string&)>& width);

// The page header's three columns as shares of the width for a "Test: "
// text, and that text (a name longer than 40 characters cut to its first 40
// and "...").
struct HeaderColumns {
  std::array<double, 3> share{};
  std::string testText;
};
HeaderColumns ReportHeaderColumns(const std::string& testFileName, double margin);

}  // namespace lobrix
