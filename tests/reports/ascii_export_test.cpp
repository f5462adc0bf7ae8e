/*
 * Checks the ASCII export of report grids. It covers how one cell and one row become text under
 * the separator, text and order options, and how a whole grid is written by row or by column. It
 * also compares a real test's cam data report against golden files and walks through
 * SaveAsciiFile's dialog flow. The options combine a separator (commas or 14-character columns),
 * whether text is kept or reduced to numbers, and row or column order.
 */
#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "reports/ascii_export.h"
#include "reports/results_report.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

using testing::MatchesGolden;

// A row with an asterisked value, a rating word, a blank cell and a word.
const std::vector<std::string> kRow{"  TDC", "12.5*", "Moderate", "", ".4500", "Fair Value"};

// With numbers only, text cells such as TDC and Fair Value turn empty, while the rating word
// Moderate becomes 2. The asterisk and leading blanks go in every mode. In 14-wide columns each
// cell is padded to 14 characters, the line ends without trailing padding, and spaces inside kept
// words become underscores.
TEST(AsciiExport, LinesOfARowWithAsteriskWordAndBlank) {
  struct Case {
    const char* label;
    AsciiOptions options;
    std::string expected;
  };
  const Case cases[] = {
      {"comma, numbers", {AsciiSeparator::Comma, AsciiText::Numbers, AsciiOrder::ByRow}, ",12.5,2,,.4500"},
      {"comma, text",
       {AsciiSeparator::Comma, AsciiText::Include, AsciiOrder::ByRow},
       "TDC,12.5,Moderate,,.4500,Fair Value"},
      {"fixed, numbers",
       {AsciiSeparator::Columns14, AsciiText::Numbers, AsciiOrder::ByRow},
       std::string(14, ' ') + "12.5          2" + std::string(13, ' ') + std::string(14, ' ') + ".4500"},
      {"fixed, text",
       {AsciiSeparator::Columns14, AsciiText::Include, AsciiOrder::ByRow},
       "TDC           12.5          Moderate" + std::string(6, ' ') + std::string(14, ' ') +
           ".4500         Fair_Value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(AsciiLine(kRow, c.options), c.expected);
  }
}

TEST(AsciiExport, CellRules) {
  const AsciiOptions numbers{AsciiSeparator::Columns14, AsciiText::Numbers, AsciiOrder::ByRow};
  const AsciiOptions text{AsciiSeparator::Columns14, AsciiText::Include, AsciiOrder::ByRow};
  struct Case {
    const char* cell;
    const AsciiOptions& options;
    const char* expected;
  };
  // Under Numbers the rating words map to digits (None 0, Some 1, Severe 3). With text kept, only
  // the spaces before the comma become underscores, so the unit part keeps its space.
  const Case cases[] = {
      {"None", numbers, "0"},
      {"Some", numbers, "1"},
      {"Severe", numbers, "3"},
      {"Int Cam Lift", numbers, ""},
      {"Int Cam Lift, in", text, "Int_Cam_Lift, in"},
      {"-.0125*", numbers, "-.0125"},
      {" 3.0 ", numbers, "3.0"},
      {"abc", numbers, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(AsciiCell(c.cell, c.options), c.expected);
  }
}

// By row, lines whose cells are all text print nothing, so only row 2 survives. By column, each
// grid column becomes one line, and the empty row 1 stays as an empty field between commas.
TEST(AsciiExport, ByColumnsAndBlankLinesLeftOut) {
  ReportGrid g;
  g.SetCell(0, 0, "Cyl 1");
  g.SetCell(1, 0, "Lift");
  g.SetCell(0, 2, "2");
  g.SetCell(1, 2, ".0100");
  const AsciiOptions rows{AsciiSeparator::Comma, AsciiText::Numbers, AsciiOrder::ByRow};
  EXPECT_EQ(AsciiLines(g, rows), (std::vector<std::string>{"2,.0100"}));
  const AsciiOptions columns{AsciiSeparator::Comma, AsciiText::Include, AsciiOrder::ByColumn};
  EXPECT_EQ(AsciiLines(g, columns), (std::vector<std::string>{"Cyl 1,,2", "Lift,,.0100"}));
}

// Builds the hand example's intake and exhaust cam data report, then compares the fixed-width text
// and the numbers-only CSV, each joined with CR LF, against stored golden files.
TEST(AsciiExport, ExampleTestReportGolden) {
  ScriptedDialogs dialogs;
  Preferences prefs;
  AnalysisState state;
  ProgramFolder folder{LOBRIX_INSTALL_DATA};
  CamTest test;
  ASSERT_TRUE(ReadTest(test, ReadMode::Named, std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-HAND", folder,
                       prefs, dialogs)
                  .Ok());
  state.choices.reportRowStep = 4;  // every 15 degrees, a mean row between
  TestReport r =
      BuildTestReport({test, prefs, state, dialogs}, {"Int & Exh Cam Data", CylinderChoice::First, "", std::nullopt});
  const AsciiOptions fixed{AsciiSeparator::Columns14, AsciiText::Include, AsciiOrder::ByRow};
  EXPECT_TRUE(MatchesGolden("reports", "sbc_hand_int_exh_cam_data_fixed", JoinLinesCrLf(AsciiLines(r.grid, fixed))));
  const AsciiOptions comma{AsciiSeparator::Comma, AsciiText::Numbers, AsciiOrder::ByRow};
  EXPECT_TRUE(MatchesGolden("reports", "sbc_hand_int_exh_cam_data_csv", JoinLinesCrLf(AsciiLines(r.grid, comma))));
}

TEST(AsciiExport, SaveChecksAsksAndReportsAfterTheWrite) {
  TempDir dir;
  ScriptedDialogs d;
  // A name of only spaces is refused with a message, and the dialog stays open without writing
  // anything.
  EXPECT_EQ(SaveAsciiFile("  ", dir.Root(), {"1"}, d).end, AsciiSaveEnd::StayOpen);
  EXPECT_EQ(d.Messages().back(), "You must enter a valid file name first.");

  // Each line is written with a CR LF ending. The confirmation separates the file name and the
  // folder with bare CR characters.
  AsciiSaveResult first = SaveAsciiFile("cam.txt", dir.Root(), {"1,2", "3,4"}, d);
  EXPECT_TRUE(first.written);
  EXPECT_EQ(first.end, AsciiSaveEnd::Close);
  EXPECT_EQ(*ReadFileBytes(dir.Path("cam.txt")), "1,2\r\n3,4\r\n");
  EXPECT_EQ(d.Messages().back(),
            "ASCII Data File:\r\r    cam.txt\r\rWritten to disk in directory (folder):\r\r    " + dir.Root());

  struct Case {
    Answer answer;
    AsciiSaveEnd end;
    const char* content;
  };
  // For an existing file, No keeps the old contents and the dialog open, and Cancel keeps the
  // contents but closes. Only Yes overwrites.
  for (const Case& c :
       {Case{Answer::No, AsciiSaveEnd::StayOpen, "1,2\r\n3,4\r\n"},
        Case{Answer::Cancel, AsciiSaveEnd::Close, "1,2\r\n3,4\r\n"}, Case{Answer::Yes, AsciiSaveEnd::Close, "5\r\n"}}) {
    d.ExpectQuestion("This data file already exists.  Do you want to replace it?", c.answer);
    EXPECT_EQ(SaveAsciiFile("cam.txt", dir.Root(), {"5"}, d).end, c.end);
    EXPECT_EQ(*ReadFileBytes(dir.Path("cam.txt")), c.content);
  }
  // AllAnswered confirms that every scripted overwrite question was actually asked.
  EXPECT_TRUE(d.AllAnswered());

  // A folder that cannot be written: no "Written to disk", the dialog stays.
  d.Clear();
  // Clearing the messages first lets the test require exactly one message for the failed write.
  AsciiSaveResult failed = SaveAsciiFile("cam.txt", dir.Path("missing/folder"), {"1"}, d);
  EXPECT_FALSE(failed.written);
  EXPECT_EQ(failed.end, AsciiSaveEnd::StayOpen);
  ASSERT_EQ(d.Messages().size(), 1u);
  EXPECT_EQ(d.Messages()[0].find("Written to disk"), std::string::npos);
}

}  // namespace
}  // namespace lobrix
