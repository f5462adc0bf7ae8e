// lobrix-cli print and report --ascii: the printed report as a PDF, and the
// ASCII export of a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "base/text_file.h"
#include "support/cli_run.h"
#include "support/golden.h"
#include "support/pdf_text.h"

namespace lobrix::testing {
namespace {

// Every case reads its example tests from the camdata/EXAMPLES folder of the installation data,
// whose root is given by LOBRIX_INSTALL_DATA when the tests are built.
const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

// "mm-dd-yy h:mm am" anywhere in `text` becomes "<printed>".
std::string WithoutPrintDate(const std::string& text) {
  // Tells whether `shape` fits `text` starting at `at`: a '9' takes any digit, every other
  // character must be equal, and a shape that would run past the end never fits. The cast keeps
  // bytes above 127 from reaching isdigit as negative values.
  auto matches = [&](size_t at, const std::string& shape) {
    if (at + shape.size() > text.size()) return false;
    for (size_t k = 0; k < shape.size(); ++k) {
      const char c = text[at + k];
      if (shape[k] == '9' ? !std::isdigit(static_cast<unsigned char>(c)) : shape[k] != c) return false;
    }
    return true;
  };
  std::string out;
  // At each position all four shapes are tried, but at most one can fit, since the hour has either
  // one or two digits and the ending is either am or pm. A fit is replaced whole and skipped:
  // "04-10-26 10:00 am" is 17 characters that become "<printed>". Any other character is copied on
  // its own.
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    for (const char* shape : {"99-99-99 9:99 am", "99-99-99 9:99 pm", "99-99-99 99:99 am", "99-99-99 99:99 pm"})
      if (matches(i, shape)) length = std::string(shape).size();
    if (length > 0) {
      out += "<printed>";
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The text of a PDF in reading order, with the print date and time (which
// change with every run) replaced.
std::string RawPdfText(const std::string& pdf) { return WithoutPrintDate(PdfText(pdf, "-raw")); }

// The run must report one page and 17 rows on standard output. With the print date masked, the
// extracted text must hold the cam number and match the stored golden text.
TEST(CliPrint, DurationReportOfTheHandExampleMatchesItsGoldenText) {
  TempDir home;
  const std::string pdf = home.Path("hand.pdf");
  CliRun r = RunCli(home, {"print", kExamples + "SBC-HAND", "--output", "Int & Exh Duration Report", "--include",
                           "cam,comments", "--pdf", pdf});
  // On failure ASSERT ends the case here, so a PDF that was never written is not read, and the
  // error output is shown.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, pdf + ": 1 page, 17 rows\n");
  const std::string text = RawPdfText(pdf);
  EXPECT_NE(text.find("Cam #: HFT 220/227"), std::string::npos);
  EXPECT_TRUE(MatchesGolden("reports", "sbc_hand_duration_report_pdf_text", text));
}

// Prints two tests with --difference. The text must show the difference heading and the second
// test's name, and the run must leave compreport0.txt and compreport1.txt in the prog folder of
// the home.
TEST(CliPrint, TwoTestsWithDifferencesAndTheirComparisonFiles) {
  TempDir home;
  const std::string pdf = home.Path("two.pdf");
  CliRun r = RunCli(home, {"print", kExamples + "SBC-HAND", kExamples + "SBC-V8", "--output", "Int Cam Data",
                           "--difference", "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = RawPdfText(pdf);
  EXPECT_NE(text.find("Dif."), std::string::npos);
  EXPECT_NE(text.find("SBC-V8"), std::string::npos);
  // The first lift rows of both tests and their difference.
  EXPECT_NE(text.find("310 .0004 .0005 0.0001"), std::string::npos) << text.substr(0, 2000);
  for (const char* name : {"compreport0.txt", "compreport1.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FileExists(home.Path(std::string("prog/") + name)));
  }
}

// The cells of a CSV line (quoted fields may hold commas).
std::vector<std::string> CsvCells(const std::string& line) {
  // Starts with one empty cell, so a line without commas gives one cell and an empty line gives
  // one empty cell. Inside quotes a doubled quote adds one quote; any other quote toggles quoting.
  // Carriage returns are dropped. For example, a,"b,""c""" gives the cells a and b,"c".
  std::vector<std::string> cells{""};
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else if (c != '\r') {
      cells.back() += c;
    }
  }
  return cells;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  // The added blank flushes the last word. Runs of white space give no empty words, so blank text
  // gives none.
  for (char c : text + " ") {
    if (!std::isspace(static_cast<unsigned char>(c))) {
      w += c;
    } else if (!w.empty()) {
      words.push_back(w);
      w.clear();
    }
  }
  return words;
}

// Every number of the printed lobe comparison is whole: each row of the
// summary is one printed line holding the same words, and every word of the
// headings stands apart.
TEST(CliPrint, CompareLobesPrintsEveryValueOfTheSummaryWhole) {
  // The same test is printed and also summarised as CSV. Every printed number and heading is
  // checked against that CSV.
  TempDir home;
  const std::string pdf = home.Path("v8.pdf");
  CliRun r = RunCli(home, {"print", kExamples + "SBC-V8", "--output", "Compare Lobes", "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << r.err;
  CliRun summary = RunCli(home, {"summary", kExamples + "SBC-V8", "--csv"});
  ASSERT_EQ(summary.status, 0) << summary.err;
  // Read with "-layout" rather than the "-raw" that RawPdfText uses. Each extracted line is cut
  // into words so spacing does not count. The print date is not masked, since only heading words
  // and whole rows are compared.
  const std::string text = PdfText(pdf, "-layout");
  ASSERT_FALSE(text.empty());
  std::vector<std::vector<std::string>> printedLines;
  std::string line;
  // The appended newline flushes a last line that has no newline of its own.
  for (char c : text + "\n") {
    if (c == '\n') {
      printedLines.push_back(Words(line));
      line.clear();
    } else {
      line += c;
    }
  }
  // All printed words are gathered into one flat list for the headings, which only need to appear
  // somewhere on the page.
  std::vector<std::string> printedWords;
  for (const auto& l : printedLines) printedWords.insert(printedWords.end(), l.begin(), l.end());

  std::vector<std::vector<std::string>> rows;
  for (const std::string& l : SplitLines(summary.out)) rows.push_back(CsvCells(l));
  ASSERT_GE(rows.size(), 17u);  // the headings and sixteen lobes
  // Each word of each heading, taken from the first CSV row, must be printed somewhere; its
  // position is not checked.
  for (const std::string& heading : rows[0]) {
    for (const std::string& word : Words(heading)) {
      SCOPED_TRACE(word);
      EXPECT_NE(std::find(printedWords.begin(), printedWords.end(), word), printedWords.end());
    }
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    // One word per cell: a label such as "I 1" prints its blank too narrow
    // for the text extraction to keep.
    std::vector<std::string> expected;
    // Empty cells are dropped. The list must equal one whole printed line, so a number split over
    // two words, or a line with extra words, fails.
    for (const std::string& cell : rows[i]) {
      std::string word;
      for (const std::string& w : Words(cell)) word += w;
      if (!word.empty()) expected.push_back(word);
    }
    SCOPED_TRACE(::testing::PrintToString(expected));
    EXPECT_NE(std::find(printedLines.begin(), printedLines.end(), expected), printedLines.end()) << text;
  }
}

TEST(CliPrint, RefusalsLeaveNoFile) {
  TempDir home;
  const std::string pdf = home.Path("none.pdf");
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
  };
  // Exit status by cause: 1 for an unknown report or a lobe outside the test, 2 when the test
  // cannot be read, 4 when the output folder is missing. Every case shares one home and one PDF
  // path, so each check also shows that no earlier case left that file behind.
  const Case cases[] = {
      {"no such report", {"print", kExamples + "SBC-HAND", "--output", "Nothing", "--pdf", pdf}, 1},
      {"lobe outside the test",
       {"print", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--lobe", "7", "--pdf", pdf},
       1},
      {"test not read", {"print", home.Path("missing"), "--output", "Int Cam Data", "--pdf", pdf}, 2},
      {"folder missing",
       {"print", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--pdf", home.Path("no/x.pdf")},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CliRun r = RunCli(home, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_FALSE(FileExists(pdf));
  }
}

// The same export is written first as CSV and then, with --ascii-style fixed,text, as fixed
// columns, and each file must match its golden bytes. value_or("") turns an unreadable file into
// empty text, which fails the match. A missing output folder gives status 4, as it does for print,
// and an unknown style gives status 1.
TEST(CliReport, AsciiExportWrittenAsTheWindowWouldWriteIt) {
  TempDir home;
  const std::string csv = home.Path("hand.csv");
  CliRun r = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int & Exh Cam Data", "--choice", "rowStep=4",
                           "--ascii", csv});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(MatchesGolden("reports", "sbc_hand_int_exh_cam_data_csv", ReadFileBytes(csv).value_or("")));

  const std::string fixed = home.Path("hand.txt");
  r = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int & Exh Cam Data", "--choice", "rowStep=4",
                    "--ascii", fixed, "--ascii-style", "fixed,text"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(MatchesGolden("reports", "sbc_hand_int_exh_cam_data_fixed", ReadFileBytes(fixed).value_or("")));

  r = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--ascii", home.Path("no/x.csv")});
  EXPECT_EQ(r.status, 4);
  r = RunCli(home,
             {"report", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--ascii", csv, "--ascii-style", "tabs"});
  EXPECT_EQ(r.status, 1);
}

}  // namespace
}  // namespace lobrix::testing
