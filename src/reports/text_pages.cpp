/*
 * Formats the text viewer's printout. PaginateText splits the text at any of the three line ends,
 * wraps each long line, and cuts the result into pages, always returning at least one page.
 * TextPageHeader builds the three header lines, padding each left text so the right text starts at
 * kTextHeaderRightColumn.
 */
#include "reports/text_pages.h"

#include <algorithm>
#include <cstdio>

namespace lobrix {

namespace {

// `left` padded with blanks so that `right` starts at the header's right
// column; a longer `left` keeps one blank before it.
std::string TwoColumns(const std::string& left, const std::string& right) {
  // For example, "Test: abc" (9 characters) gets 52 blanks so the time starts at column 62.
  const size_t width = kTextHeaderRightColumn - 1;
  std::string line = left;
  line += left.size() < width ? std::string(width - left.size(), ' ') : std::string(1, ' ');
  return line + right;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // A CR directly followed by LF ends only one line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A last line with no line end is kept. Text ending in a line end adds no empty line after it,
  // and empty text gives one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// A long line as the pieces that fit the page width.
void AppendWrapped(const std::string& line, size_t columns, std::vector<std::string>& out) {
  std::string rest = line;
  while (rest.size() > columns) {
    // rfind searches at most up to index `columns`, so a blank right at the limit still gives a
    // piece `columns` long. A cut at 0 would make no progress, so it becomes a hard cut. With
    // columns 10, "aaaa bbbbbbbbbb" gives "aaaa", then "bbbbbbbbbb".
    size_t cut = rest.rfind(' ', columns);
    if (cut == std::string::npos || cut == 0) cut = columns;
    out.push_back(rest.substr(0, cut));
    size_t next = cut;
    while (next < rest.size() && rest[next] == ' ') ++next;
    rest = rest.substr(next);
  }
  out.push_back(rest);
}

}  // namespace

std::vector<std::string> TextPageHeader(const TextPrintHeader& header, int page, int pageCount) {
  // Only the first kTextHeaderNameWidth (23) characters of the test name are kept.
  const std::string name = header.testName.substr(0, kTextHeaderNameWidth);
  return {TwoColumns(header.titleLine, header.date), TwoColumns("Test: " + name, "Time: " + header.time),
          TwoColumns(header.documentName, "Page " + std::to_string(page) + " of " + std::to_string(pageCount))};
}

std::vector<std::vector<std::string>> PaginateText(const std::string& text, int linesPerPage, int columns) {
  // A page length or width below 1 counts as 1.
  const size_t perPage = static_cast<size_t>(std::max(1, linesPerPage));
  const size_t width = static_cast<size_t>(std::max(1, columns));
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text)) AppendWrapped(line, width, lines);
  std::vector<std::vector<std::string>> pages;
  for (size_t i = 0; i < lines.size(); i += perPage) {
    const auto end = lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + perPage));
    pages.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i), end);
  }
  if (pages.empty()) pages.emplace_back();
  return pages;
}

}  // namespace lobrix
