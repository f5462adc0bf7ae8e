// lobrix-cli graph: the graph window's picture drawn without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/text_file.h"
#include "support/cli_run.h"
#include "support/golden.h"
#include "support/pdf_text.h"

namespace lobrix::testing {
namespace {

// Installed examples folder; the SBC-HAND and SBC-V8 files below are read from here.
const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

TEST(CliGraph, SvgOfTheHandExampleMatchesItsGoldenFile) {
  TempDir home;
  const std::string svg = home.Path("hand.svg");
  CliRun r = RunCli(home, {"graph", kExamples + "SBC-HAND", "--output", "Int & Exh Cam Lift", "--choice", "velocity=0",
                           "--svg", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  // Standard output holds only a one-line summary naming the SVG path and its counts.
  EXPECT_EQ(r.out, svg + ": 1 curve groups, 4 data sets\n");
  std::string bytes = ReadFileBytes(svg).value_or("");
  EXPECT_NE(bytes.find("Int Cam Lift,inches"), std::string::npos);
  // The whole SVG must match the stored golden file for "sbc_hand_lift_velocity_svg", so any
  // change in drawing shows up here.
  EXPECT_TRUE(MatchesGolden("graphs", "sbc_hand_lift_velocity_svg", bytes));
}

TEST(CliGraph, PdfPageHoldsTitleAxesAndLegend) {
  TempDir home;
  const std::string pdf = home.Path("v8.pdf");
  // Two test files with --lobe 0 give one curve group per file, still 4 data sets in all.
  CliRun r = RunCli(home, {"graph", kExamples + "SBC-V8", kExamples + "SBC-HAND", "--output", "Int & Exh Cam Lift",
                           "--lobe", "0", "--pdf", pdf, "--bw"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, pdf + ": 2 curve groups, 4 data sets\n");
  // The skip comes after the status check, so the PDF is still required to be written where
  // pdftotext is missing.
  if (!PdfToTextInstalled()) GTEST_SKIP() << "pdftotext is not installed";
  const std::string text = PdfText(pdf, "-layout");
  ASSERT_FALSE(text.empty()) << "the PDF holds no text";
  for (const char* part :
       {"Lobrix v3.2,", "Int & Exh Cam Lift", "Crank Deg", "360", "720", ".00000", "Int Cam Lift,inches",
        "Exh Cam Lift,inches", "sbc-v8 #1", "sbc-hand #1", "Test File: SBC-V8"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(text.find(part), std::string::npos) << text;
  }
}

TEST(CliGraph, UsageAndUnreadableFile) {
  TempDir home;
  // Without an output file option the command is a usage error, status 1.
  EXPECT_EQ(RunCli(home, {"graph", kExamples + "SBC-HAND", "--output", "Int Cam Lift"}).status, 1);
  CliRun r = RunCli(home, {"graph", home.Path("none.qvx"), "--output", "Int Cam Lift", "--png", home.Path("x.png")});
  EXPECT_EQ(r.status, 2);
  r = RunCli(home, {"graph", kExamples + "SBC-HAND", "--output", "Int Cam Lift", "--png", home.Path("x.png")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Bytes 1 to 3 of a PNG file are the letters "PNG" of the standard signature.
  EXPECT_EQ(ReadFileBytes(home.Path("x.png")).value_or("").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace lobrix::testing
