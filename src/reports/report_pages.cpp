/*
 * Lays out the printed report and the blank worksheet as pages of positioned texts and rules.
 * PageWriter holds the running y position and the list of pages. Each writer below adds lines at
 * that position and moves it down, so the compose functions must call them in top-to-bottom order.
 * Before a block would pass 90 % of the page height, the writer opens a new page headed by the
 * three header rows. Report tables get their column positions and font size from FitTable before
 * WriteTable draws them, while the worksheet uses fixed columns.
 */
#include "reports/report_pages.h"

#include <algorithm>

#include "analysis/output_traits.h"
#include "base/text.h"
#include "base/version.h"
#include "reports/print_layout.h"

namespace lobrix {

namespace {

// Font size of the three header rows on every page.
constexpr double kHeaderSize = 12;
// The first header row starts this share of the page height below the top.
constexpr double kHeaderTopShare = 0.04;
// The body ends at this share of the page height; Need opens a new page before a block would pass
// it.
constexpr double kBottomShare = 0.90;
// Widths of summary cells 1 to 12 in 1/8400 of the page width.
constexpr std::array<int, 12> kSummaryWidths{400, 600, 600, 600, 600, 700, 600, 600, 500, 600, 950, 800};

// Lines going down the pages: a header on each page, a new page before a
// line that would pass the bottom.
class PageWriter {
 public:
  // Opening the first page here means pages_ is never empty, which Text and Rule rely on when they
  // write to pages_.back().
  PageWriter(double width, double height, const TextMetrics& metrics, const PrintHeader& header, double margin)
      : width_(width), height_(height), metrics_(metrics), header_(header), margin_(margin) {
    NewPage();
  }

  double Width() const { return width_; }
  double Y() const { return y_; }
  // Rvalue-qualified so the pages are moved out, not copied; callers use std::move(w).Pages() once
  // the writer is finished.
  std::vector<PrintedPage> Pages() && { return std::move(pages_); }

  // Room for a block `height` tall from here; a new page when it would pass
  // the bottom.
  void Need(double height) {
    // The y_ > bodyTop_ test lets a block that is taller than a whole page body print on a fresh
    // page instead of opening page after page. For example, with a page height of 792 the bottom
    // is 712.8, so a 20-tall block at y 700 moves to the next page.
    if (y_ + height > kBottomShare * height_ && y_ > bodyTop_) NewPage();
  }
  // yOffset is relative to the current y and does not move it, so several texts can share one line
  // or be stacked under it.
  void Text(double x, double yOffset, const std::string& text, double size, bool bold = false) {
    pages_.back().texts.push_back({x, y_ + yOffset, text, size, bold});
  }
  void Rule(double yOffset) {
    // Rules always run from the left margin to 97 % of the width.
    pages_.back().rules.push_back({margin_ * width_, y_ + yOffset, 0.97 * width_, y_ + yOffset});
  }
  void Down(double by) { y_ += by; }
  // One line of texts at the given shares of the width.
  void Line(const std::vector<std::pair<double, std::string>>& cells, double size, bool bold = false) {
    const double h = metrics_.lineHeight(size);
    Need(h);
    for (const auto& [share, text] : cells)
      if (!text.empty()) Text(share * width_, 0, text, size, bold);
    y_ += h;
  }

 private:
  // Writes the three header rows at the columns from ReportHeaderColumns, with the first column in
  // bold, then a rule with 0.2 of a line above it and 0.5 below. bodyTop_ records where the body
  // starts so that Need can tell a fresh page. The page number is pages_.size() after
  // emplace_back, so the first page is page 1.
  void NewPage() {
    pages_.emplace_back();
    y_ = kHeaderTopShare * height_;
    const auto rows = ReportHeaderTexts(header_, static_cast<int>(pages_.size()));
    const HeaderColumns columns = ReportHeaderColumns(header_.testFileName, margin_);
    const double h = metrics_.lineHeight(kHeaderSize);
    for (const auto& row : rows) {
      for (size_t c = 0; c < 3; ++c)
        if (!row[c].empty()) Text(columns.share[c] * width_, 0, row[c], kHeaderSize, c == 0);
      y_ += h;
    }
    y_ += 0.2 * h;
    Rule(0);
    y_ += 0.5 * h;
    bodyTop_ = y_;
  }

  double width_, height_;
  const TextMetrics& metrics_;
  PrintHeader header_;
  double margin_;
  double y_ = 0;
  double bodyTop_ = 0;
  std::vector<PrintedPage> pages_;
};

// Margins and indent are narrower when the cam number and operator line is printed.
double MarginOf(const PrintOptions& o) { return o.camNumberOperator ? 0.03 : 0.06; }
double BodyOf(const PrintOptions& o) { return o.camNumberOperator ? 0.03 : 0.08; }
double BodySize(const PrintOptions& o) { return o.largerFonts ? 11 : 10; }

// Wraps the comments to a character count derived from the width of "Xx" and printedGraphWidth.
// PlaceWrapped then chooses one or two columns. In two columns, row i pairs lines[i] with lines[i
// + half]. For example, 5 lines with firstHalf 3 print as rows (0,3), (1,4), (2, blank).
void WriteCommentBlock(PageWriter& w, const std::string& comments, double size, int printedGraphWidth,
                       const TextMetrics& metrics) {
  const int chars = WrapCharacters(w.Width(), metrics.width("Xx", size), printedGraphWidth);
  const std::vector<std::string> lines = WrapText(comments, chars);
  const WrappedPlacement place =
      PlaceWrapped(lines, w.Width(), [&](const std::string& s) { return metrics.width(s, size); });
  if (!place.twoColumns) {
    for (const auto& line : lines) w.Line({{0.07, line}}, size);
    return;
  }
  const size_t half = static_cast<size_t>(place.firstHalf);
  for (size_t i = 0; i < half; ++i) {
    const std::string right = i + half < lines.size() ? lines[i + half] : std::string();
    w.Line({{0.07, lines[i]}, {0.52, right}}, size);
  }
}

// Prints cell 0 as a bold title line, then three lines of cells 1 and up. Column lefts are running
// sums of kSummaryWidths from the margin; with margin 0.06 they are 0.06, 0.06 + 400/8400 ≈ 0.108,
// then +600/8400 ≈ 0.179, and so on. Only the first of the three lines is bold.
void WriteSummary(PageWriter& w, const SummaryBlock& summary, double margin, double size) {
  w.Line({{margin, summary.cells[0]}}, size, true);
  std::vector<double> lefts;
  double x = margin;
  for (int width : kSummaryWidths) {
    lefts.push_back(x);
    x += width / 8400.0;
  }
  for (int line = 0; line < 3; ++line) {
    std::vector<std::pair<double, std::string>> cells;
    for (int c = 1; c < kSummaryCells; ++c) cells.push_back({lefts[static_cast<size_t>(c - 1)], summary.Line(c, line)});
    w.Line(cells, size, line == 0);
  }
}

// The printed table's columns: where each starts, the font size the table
// is printed at, and each heading's lines. A column is as wide as its widest
// text, so no number is ever cut: the spaced-out layout holds when the texts
// fit in it; otherwise a column moves right of its neighbour's widest text,
// and when the table then passes the right edge the font shrinks.
struct TableLayout {
  // One left per column, as shares of the page width.
  std::vector<double> lefts;  // shares of the page width
  double size = 10;
  std::vector<std::vector<std::string>> headings;
};

// Appending a blank to the text flushes the last word. Runs of blanks yield no empty words, and an
// all-blank text yields an empty list.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text + " ") {
    if (ch != ' ') {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Tries font sizes from `size` down in 0.5 steps to 5. At each size it measures every column's
// widest shown body cell and heading line, then places each column at its spaced position or just
// right of the previous column's needed width, whichever is further. If that passes 0.97 it packs
// the columns from the margin and shares the spare room evenly. If even that does not fit it
// shrinks the font, and at size 5 it returns whatever it has.
TableLayout FitTable(const ReportGrid& grid, const std::string& type, double margin, double size, double pageWidth,
                     const TextMetrics& metrics) {
  std::vector<bool> narrow(static_cast<size_t>(grid.columns), false);
  // The last column of a measured-velocity report is a narrow spacer.
  if (TraitsOf(type).measuredVelocity && grid.columns > 0)
    narrow.back() = true;
  const std::vector<double> spaced = ColumnLeftShares(grid.columns, margin, type, narrow);
  const size_t n = spaced.size();
  constexpr double kRight = 0.97;
  constexpr double kSmallest = 5;
  TableLayout t;
  // The loop ends only through a return; std::max keeps s at 5 or more, and once s reaches 5 the
  // final check returns.
  for (double s = size;; s = std::max(kSmallest, s - 0.5)) {
    t.size = s;
    t.headings.assign(n, {});
    std::vector<double> need(n, 0);
    // The gap between columns is two blanks wide, as a share of the page width, at the size being
    // tried.
    const double gap = metrics.width("  ", s) / pageWidth;
    for (size_t c = 0; c < n; ++c) {
      const int column = static_cast<int>(c);
      double body = 0;
      // Row 0 holds the headings, so body rows start at 1; rows RowShown hides do not widen a
      // column.
      for (int r = 1; r < grid.RowCount(); ++r)
        if (RowShown(grid, r, type)) body = std::max(body, metrics.width(grid.Cell(column, r), s) / pageWidth);
      // A heading line wider than its room is broken at every blank.
      const double room = std::max(body, (c + 1 < n ? spaced[c + 1] : kRight) - spaced[c] - gap);
      for (const std::string& line : HeadingLines(grid.Cell(column, 0))) {
        if (metrics.BoldWidth(line, s) / pageWidth <= room) {
          t.headings[c].push_back(line);
          continue;
        }
        const std::vector<std::string> words = SplitAtBlanks(line);
        t.headings[c].insert(t.headings[c].end(), words.begin(), words.end());
      }
      double widest = body;
      for (const std::string& line : t.headings[c])
        widest = std::max(widest, metrics.BoldWidth(line, s) / pageWidth);
      // A column with no text needs no room, so the next column can start at its own spaced
      // position.
      need[c] = widest > 0 ? widest + gap : 0;
    }
    t.lefts.assign(n, margin);
    for (size_t c = 0; c < n; ++c)
      t.lefts[c] = c == 0 ? std::max(margin, spaced[0]) : std::max(spaced[c], t.lefts[c - 1] + need[c - 1]);
    // The right end is the last column's widest text; the trailing gap does not count.
    const double right = n == 0 ? margin : t.lefts[n - 1] + need[n - 1] - gap;
    if (right <= kRight) return t;
    // Packed from the margin with the room left shared out evenly.
    double total = 0;
    for (double w : need) total += w;
    // Packing example: needs 0.1, 0.2 and 0.15 with gap 0.01 and margin 0.06 end at 0.50, so extra
    // is 0.47/3 ≈ 0.157 and the lefts are 0.06, 0.317 and 0.673.
    if (n > 0 && margin + total - gap <= kRight) {
      const double extra = (kRight - (margin + total - gap)) / static_cast<double>(n);
      double x = margin;
      for (size_t c = 0; c < n; ++c) {
        t.lefts[c] = x;
        x += need[c] + extra;
      }
      return t;
    }
    if (s <= kSmallest) return t;
  }
}

void WriteTable(PageWriter& w, const ReportGrid& grid, const std::string& type, double margin, double size,
                bool largerSpacing, const TextMetrics& metrics) {
  if (grid.RowCount() == 0) return;
  const TableLayout layout = FitTable(grid, type, margin, size, w.Width(), metrics);
  const std::vector<double>& lefts = layout.lefts;
  size = layout.size;
  const double h = metrics.lineHeight(size);

  // The heading row: texts broken into lines, rules around it.
  size_t headingLines = 1;
  for (const auto& lines : layout.headings) headingLines = std::max(headingLines, lines.size());
  // For example, headings of 3 lines take h + 2 × 0.95h = 2.9h.
  const double headingHeight = h + 0.95 * h * static_cast<double>(headingLines - 1);
  // Asks for the heading plus two body lines, so the heading is never left alone at the bottom of
  // a page.
  w.Need(headingHeight + 2 * h);
  w.Down(0.3 * h);
  w.Rule(-0.15 * h);
  for (int c = 0; c < grid.columns; ++c) {
    const auto& lines = layout.headings[static_cast<size_t>(c)];
    for (size_t k = 0; k < lines.size(); ++k)
      w.Text(std::max(margin, lefts[static_cast<size_t>(c)]) * w.Width(), 0.95 * h * static_cast<double>(k), lines[k],
             size, true);
  }
  w.Down(headingHeight);
  w.Rule(0.15 * h);
  w.Down(0.3 * h);
  for (int r = 1; r < grid.RowCount(); ++r) {
    // Uses the same RowShown filter as FitTable, so the measured widths match the rows printed.
    if (!RowShown(grid, r, type)) continue;
    std::vector<std::pair<double, std::string>> cells;
    for (int c = 0; c < grid.columns; ++c) cells.push_back({lefts[static_cast<size_t>(c)], grid.Cell(c, r)});
    w.Line(cells, size);
    if (largerSpacing) w.Down(0.5 * h);
  }
}

// Prints a title one size larger, then the general and the intake/exhaust groups, each with a bold
// title. Names are indented 0.02 and values start at body + 0.45. With `blanks` set, each value
// prints as a line of underscores to fill in by hand.
void WriteConditions(PageWriter& w, const TestConditions& conditions, double body, double size, bool blanks,
                     bool largerSpacing, const TextMetrics& metrics) {
  const double h = metrics.lineHeight(size);
  w.Down(0.5 * h);
  w.Line({{body, "Test Setup"}}, size + 1, true);
  auto group = [&](const char* title, const std::vector<SpecLine>& specs) {
    w.Line({{body, title}}, size, true);
    for (const SpecLine& s : specs) {
      w.Line({{body + 0.02, s.name}, {body + 0.45, blanks ? std::string("__________") : s.value}}, size);
      if (largerSpacing) w.Down(0.25 * h);
    }
  };
  group("General Specs", conditions.general);
  group("Int/Exh Specs", conditions.kinds);
}

}  // namespace

// A blank folder term prints as "Customer". A folder name shorter than 20 characters is
// uppercased, and a longer one is kept as given. The test text comes from ReportHeaderColumns with
// a zero margin.
std::array<std::array<std::string, 3>, 3> ReportHeaderTexts(const PrintHeader& header, int page) {
  const std::string term = Trim(header.folderTerm).empty() ? "Customer" : header.folderTerm;
  const std::string folder = header.folderName.size() < 20 ? ToUpperAscii(header.folderName) : header.folderName;
  return {{{ProductName(), "", "This Report Printed:"},
           {ReportHeaderColumns(header.testFileName, 0).testText, header.titleLine1, header.date + " " + header.time},
           {term + ": " + folder, header.titleLine2, "Page:" + MessageNumber(page)}}};
}

// Writes, in order: the optional cam and operator line, the report comment if it is not blank, the
// optional test comments, a gap of 0.3 line, the summary one size smaller, the table, and the
// optional test conditions.
std::vector<PrintedPage> ComposeReportPages(const ReportPrint& in, const TextMetrics& metrics) {
  const PrintOptions& o = in.options;
  const double margin = MarginOf(o), body = BodyOf(o), size = BodySize(o);
  PageWriter w(in.pageWidth, in.pageHeight, metrics, in.header, margin);
  if (o.camNumberOperator) w.Line({{body, "Cam #: " + in.camNumber}, {0.5, "Operator: " + in.operatorName}}, size);
  if (!Trim(in.reportComment).empty()) w.Line({{body, "Report Comment:  " + in.reportComment}}, size);
  if (o.testComments) {
    w.Line({{body, "Test Comments:"}}, size, true);
    WriteCommentBlock(w, in.testComments, size, in.printedGraphWidth, metrics);
  }
  w.Down(0.3 * metrics.lineHeight(size));
  WriteSummary(w, in.summary, margin, size - 1);
  WriteTable(w, in.grid, in.type, margin, size, false, metrics);
  if (o.testConditions) WriteConditions(w, in.conditions, body, size, false, false, metrics);
  return std::move(w).Pages();
}

// Uses a copy of the header so that the test name can read "Blank Worksheet" without changing the
// caller's header. Fill-in lines of underscores replace the cam number, operator and comments.
std::vector<PrintedPage> ComposeWorksheetPages(const WorksheetPrint& in, const TextMetrics& metrics) {
  const PrintOptions& o = in.options;
  const double margin = MarginOf(o), body = BodyOf(o), size = BodySize(o);
  PrintHeader header = in.header;
  header.testFileName = "Blank Worksheet";
  PageWriter w(in.pageWidth, in.pageHeight, metrics, header, margin);
  const double h = metrics.lineHeight(size);
  if (!Trim(in.worksheetComment).empty()) w.Line({{body, "Worksheet Comment:  " + in.worksheetComment}}, size);
  w.Line({{body, "Cam #: ____________________"}, {0.5, "Operator: ____________________"}}, size);
  w.Line({{body, "Test Comments: "}}, size);
  for (int i = 0; i < 3; ++i) w.Line({{body, std::string(90, '_')}}, size);
  w.Down(0.5 * h);
  // Row 0 of the grid holds the headings, and each input row adds one grid row, keeping at most 4
  // of its cells.
  ReportGrid table;
  table.Widen(4);
  table.AddRow();
  for (int c = 0; c < 4; ++c) table.SetCell(c, 0, kWorksheetHeadings[c]);
  for (const auto& row : in.rows) {
    const int r = table.AddRow();
    for (size_t c = 0; c < row.size() && c < 4; ++c) table.SetCell(static_cast<int>(c), r, row[c]);
  }
  // Worksheet columns stand wider apart than a report's.
  const std::vector<double> lefts{body, body + 0.2, body + 0.45, body + 0.65};
  std::vector<std::pair<double, std::string>> heading;
  for (int c = 0; c < 4; ++c) heading.push_back({lefts[static_cast<size_t>(c)], table.Cell(c, 0)});
  w.Rule(-0.15 * h);
  w.Line(heading, size, true);
  w.Rule(0.15 * h);
  w.Down(0.3 * h);
  for (int r = 1; r < table.RowCount(); ++r) {
    std::vector<std::pair<double, std::string>> cells;
    for (int c = 0; c < 4; ++c) cells.push_back({lefts[static_cast<size_t>(c)], table.Cell(c, r)});
    w.Line(cells, size);
    if (o.largerSpacing) w.Down(0.5 * h);
  }
  if (o.testConditions) WriteConditions(w, in.conditions, body, size, true, o.largerSpacing, metrics);
  return std::move(w).Pages();
}

// Sorts each spec by its uppercased name prefix, keeping the input order within each group. "INT "
// and "EXH " include the blank, so "Exh Lash" goes to kinds while a name like "Internal" goes to
// general unless another prefix matches.
TestConditions GroupConditions(const std::vector<SpecLine>& specs) {
  TestConditions t;
  for (const SpecLine& s : specs) {
    const std::string upper = ToUpperAscii(s.name);
    const bool kind = upper.rfind("INTAKE", 0) == 0 || upper.rfind("EXHAUST", 0) == 0 || upper.rfind("INT ", 0) == 0 ||
                      upper.rfind("EXH ", 0) == 0;
    (kind ? t.kinds : t.general).push_back(s);
  }
  return t;
}

}  // namespace lobrix
