/*
 * Turns a report grid into the lines of a plain-text data file and saves them. AsciiLines walks
 * the grid by row or by column and hands each row or column to AsciiLine. AsciiLine maps every
 * cell through AsciiCell, then joins the fields with commas or pads them to 14-character columns.
 * Lines that come out empty are dropped. SaveAsciiFile checks the typed name, asks before
 * replacing a file and writes the lines. Its result tells whether the dialog closes and where the
 * file went.
 */
#include "reports/ascii_export.h"

#include <algorithm>

#include "base/text.h"
#include "base/text_file.h"
#include "files/library.h"

namespace lobrix {

namespace {

// Only an uppercase ASCII first letter marks text; digits, signs, points and lowercase letters all
// count as numbers.
bool IsText(const std::string& cell) { return !cell.empty() && cell[0] >= 'A' && cell[0] <= 'Z'; }

std::string RatingDigit(const std::string& word) {
  static const char* const kRatings[] = {"None", "Some", "Moderate", "Severe"};
  for (int i = 0; i < 4; ++i)
    if (word == kRatings[i]) return std::to_string(i);
  // Any word outside the rating list gives an empty field in Numbers mode.
  return {};
}

}  // namespace

std::string AsciiCell(const std::string& cell, const AsciiOptions& options) {
  std::string s = Trim(cell);
  if (IsText(s)) {
    if (options.text == AsciiText::Numbers) return RatingDigit(s);
    if (options.separator == AsciiSeparator::Columns14) {
      // Two words at most stay one field in fixed columns.
      for (int n = 0; n < 2; ++n) {
        // For example, "Very Low Lift Rate" becomes "Very_Low_Lift Rate".
        const size_t blank = s.find(' ');
        if (blank == std::string::npos) break;
        s[blank] = '_';
      }
    }
    return s;
  }
  // Any blanks left before the removed star are trimmed too.
  if (!s.empty() && s.back() == '*') s = TrimRight(s.substr(0, s.size() - 1));
  return s;
}

std::string AsciiLine(const std::vector<std::string>& cells, const AsciiOptions& options) {
  std::vector<std::string> fields;
  for (const auto& c : cells) fields.push_back(AsciiCell(c, options));
  // An empty result tells AsciiLines to skip the line.
  if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) return {};
  std::string line;
  if (options.separator == AsciiSeparator::Comma) {
    // Trailing empty fields carry nothing; inner ones keep the columns.
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line;
  }
  for (const auto& f : fields) {
    line += f;
    // A field as wide as the column keeps one blank before the next.
    line += std::string(f.size() < kAsciiColumnWidth ? kAsciiColumnWidth - f.size() : 1, ' ');
  }
  // This drops the padding after the last field.
  return TrimRight(line);
}

std::vector<std::string> AsciiLines(const ReportGrid& grid, const AsciiOptions& options) {
  std::vector<std::string> lines;
  auto add = [&](const std::vector<std::string>& cells) {
    std::string line = AsciiLine(cells, options);
    if (!line.empty()) lines.push_back(std::move(line));
  };
  if (options.order == AsciiOrder::ByRow) {
    for (const auto& row : grid.rows) add(row);
    return lines;
  }
  // Each grid column becomes one line, its cells read down every row.
  for (int c = 0; c < grid.columns; ++c) {
    std::vector<std::string> cells;
    for (int r = 0; r < grid.RowCount(); ++r) cells.push_back(grid.Cell(c, r));
    add(cells);
  }
  return lines;
}

AsciiSaveResult SaveAsciiFile(const std::string& typedName, const std::string& folder,
                              const std::vector<std::string>& lines, Dialogs& dialogs) {
  AsciiSaveResult r;
  if (Trim(typedName).empty()) {
    dialogs.Message("You must enter a valid file name first.");
    return r;
  }
  const std::string name = CheckName(Trim(typedName), "Data", dialogs);
  // An unusable name returns the default result: the dialog stays open and nothing is written.
  if (!NameUsable(name)) return r;
  const std::string path = folder + "/" + name;
  if (FileExists(path)) {
    const Answer a = dialogs.Question("This data file already exists.  Do you want to replace it?",
                                      "Data File Already Exists", QuestionButtons::YesNoCancel, Answer::Yes);
    // No keeps the dialog open for another name; Cancel closes it without writing.
    if (a == Answer::No) return r;
    if (a == Answer::Cancel) {
      r.end = AsciiSaveEnd::Close;
      return r;
    }
  }
  // An empty string means the write succeeded.
  const std::string problem = WriteLinesAtomic(path, lines);
  if (!problem.empty()) {
    // The old file, if any, is still there; the dialog stays for another try.
    dialogs.Message("The ASCII Data File could not be written:\r\r    " + path + "\r\r" + problem);
    return r;
  }
  dialogs.Message("ASCII Data File:\r\r    " + name + "\r\rWritten to disk in directory (folder):\r\r    " + folder);
  r.end = AsciiSaveEnd::Close;
  r.written = true;
  r.path = path;
  return r;
}

}  // namespace lobrix
