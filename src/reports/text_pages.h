// The printed pages of the text viewer: a three-line header on every page
// (the printout title and the date; the test and the time; the document name
// and the page count) above the text, which runs on over as many pages as it
// needs.
#pragma once

#include <string>
#include <vector>

#include "base/clock.h"

namespace lobrix {

struct TextPrintHeader {
  std::string titleLine;     // the first printout title line of the Preferences
  std::string date;          // "12-13-26"
  std::string testName;      // the current test's file name
  std::string time;          // "h:mm:ss am/pm"
  std::string documentName;  // "Readme.doc File", "Analysis Report"
};

// Column (counted from 1) where the date, the time and the page count start.
inline constexpr int kTextHeaderRightColumn = 62;
// Characters of the test name that fit before the time.
inline constexpr int kTextHeaderNameWidth = 23;

// The time of the header: ClockTimeText of base/clock.h ("9:05:07 pm").

// The header lines of page `page` (from 1) of `pageCount`.
std::vector<std::string> TextPageHeader(const TextPrintHeader& header, int page, int pageCount);

// The header's lines and the blank line that parts it from the text.
inline constexpr int kTextHeaderLines = 4;

// Splits `text` (CR LF, LF or CR line ends) into pages of at most
// `linesPerPage` text lines, a line longer than `columns` wrapping at its
// last blank that fits (or hard at `columns`). Always at least one page.
std::vector<std::vector<std::string>> PaginateText(const std::string& text, int linesPerPage, int columns);

}  // namespace lobrix
