// MakeOutput: summaries, spec generation and the report and graph tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/make_output.h"
#include "analysis_fixture.h"
#include "base/text.h"

namespace lobrix::testing {

namespace {

// A hand test: intake centerline 110 ATDC (wheel 470), exhaust 114 BTDC
// (wheel 246), both 1 - cos lobes of .420 and 270 wheel degrees, read
// every 4 degrees.
void HandTest(AnalysisFixture& f) {
  // Builds a hand test of two lobes, used by most tests below; each call refills both lobes from
  // wheel degrees, so a test can call it again to undo a change to the points.
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "0");
  t.SetSpec(3, 4, "1.5");
  t.SetSpec(3, 14, "1.5");
  // Intake: 76 points from wheel 320 to 620 every 4 degrees; the lobe starts at 335 and lasts 270,
  // so its centerline is 335 + 135 = 470, which is 470 - 360 = 110 ATDC.
  f.Fill(0, 320, 4, 76, CosLobe(0.42, 335, 270));
  // Exhaust: 96 to 396 every 4 degrees; it starts at 111, so its centerline is 111 + 135 = 246,
  // which is 360 - 246 = 114 BTDC.
  f.Fill(1, 96, 4, 76, CosLobe(0.42, 111, 270));
  // The out-of-line message prints this name in capitals, and the tag that marks the message as
  // shown is built from the kind, the folder and this name.
  t.testName = "cam1.qvx";
  t.testFolder = "Customer";
}

// A lobe created from specs (direct route, no extra smoothing), starting at
// wheel degree 0.
void SpecLobe(AnalysisFixture& f) {
  // 200 points every 2 wheel degrees, 0 to 398, so the report rows run every 2 degrees from 0 to
  // 400: the row at 400 comes from the copy of the last point.
  f.ctx.test.SetSpec(3, 0, "1");
  f.Fill(0, 0, 2, 200, CosLobe(0.4, 20, 300));
  f.Fill(1, 0, 2, 200, CosLobe(0.4, 40, 300));
}

}  // namespace

// The intake and exhaust spec passes each write a centerline and a lift into the specs; the
// exhaust pass also writes the advance, (114 - 110) / 2 = 2.0, from the intake centerline.
TEST(MakeOutput, SpecGenerationWritesTheHandSpecs) {
  AnalysisFixture f;
  HandTest(f);
  CamTest& t = f.ctx.test;
  MakeOutput(f.ctx, OutputMode::IntakeSpecs, "", 0);
  MakeOutput(f.ctx, OutputMode::ExhaustSpecs, "", 0);
  EXPECT_EQ(t.Spec(3, 6), "110.0");
  EXPECT_EQ(t.Spec(3, 16), "114.0");
  EXPECT_EQ(t.Spec(3, 10), ".420");
  EXPECT_EQ(t.Spec(3, 20), ".420");
  EXPECT_EQ(t.Spec(3, 13), "2.0 Advance");
  EXPECT_NEAR(f.ctx.analysis.Kind(LobeKind::Intake).centerline, 470, 0.05);
  EXPECT_NEAR(f.ctx.analysis.Kind(LobeKind::Exhaust).centerline, 246, 0.05);
  EXPECT_TRUE(f.dialogs.Transcript().empty());

  // A failed analysis leaves the specs as they were.
  f.Fill(1, 96, 4, 20, CosLobe(0.42, 100, 60));
  // 20 points every 4 degrees span 19 x 4 = 76 wheel degrees, short of the 100 that an analysis
  // needs, so the exhaust pass fails.
  OutputSeries out = MakeOutput(f.ctx, OutputMode::ExhaustSpecs, "", 0);
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(f.dialogs.Messages(), (std::vector<std::string>{" Only 76 Degrees on Exhaust Lobe. "}));
  // The main screen repeats the pass at every committed entry: the message
  // comes once per kind until Graphs or Reports clear the warnings.
  MakeOutput(f.ctx, OutputMode::ExhaustSpecs, "", 0);
  // The repeated failure does not show the message again, because a shown warning is remembered
  // per kind.
  EXPECT_EQ(f.dialogs.Messages().size(), 1u);
  // Clearing the shown warnings lets the same failure show its message again.
  f.ctx.analysis.ClearShownWarnings();
  MakeOutput(f.ctx, OutputMode::ExhaustSpecs, "", 0);
  EXPECT_EQ(f.dialogs.Messages().size(), 2u);
  // The specs keep the values of the last pass that succeeded.
  EXPECT_EQ(t.Spec(3, 16), "114.0");
  EXPECT_EQ(t.Spec(3, 20), ".420");
  EXPECT_EQ(t.Spec(3, 13), "2.0 Advance");
  // The stored exhaust results are zeroed by the failed pass, unlike the specs.
  EXPECT_DOUBLE_EQ(f.ctx.analysis.Kind(LobeKind::Exhaust).centerline, 0);
  EXPECT_DOUBLE_EQ(f.ctx.analysis.Kind(LobeKind::Exhaust).maxLift, 0);

  // A failed intake analysis gives no advance for the exhaust to write.
  HandTest(f);
  f.Fill(0, 320, 4, 20, CosLobe(0.42, 330, 60));
  t.SetSpec(3, 13, "keep");
  // The intake pass fails on the 76-degree span and leaves the intake centerline spec as it was.
  MakeOutput(f.ctx, OutputMode::IntakeSpecs, "", 0);
  // The exhaust pass succeeds, but with no intake centerline it has no advance to write, so the
  // "keep" marker survives.
  MakeOutput(f.ctx, OutputMode::ExhaustSpecs, "", 0);
  EXPECT_EQ(t.Spec(3, 6), "110.0");
  EXPECT_EQ(t.Spec(3, 16), "114.0");
  EXPECT_EQ(t.Spec(3, 13), "keep");
}

TEST(MakeOutput, LobeSummaryOfBothKinds) {
  AnalysisFixture f;
  HandTest(f);
  // Each lobe's summary is filled with text fields; the checks parse the leading number of each
  // field.
  SummarizeAllLobes(f.ctx);
  const LobeSummary& in = f.ctx.test.lobes[0].summary;
  const LobeSummary& ex = f.ctx.test.lobes[1].summary;
  EXPECT_EQ(in[LobeSummary::LobeLift], ".4200");
  EXPECT_EQ(in[LobeSummary::CenterLine], "110.00");
  EXPECT_EQ(ex[LobeSummary::CenterLine], "114.00");
  double dur = ParseLeadingNumber(in[LobeSummary::Duration]);
  EXPECT_NEAR(dur, CosDuration(0.42, 270, 0.05), 0.3);
  // Open BTDC plus close ABDC is the duration less 180 for either kind, wherever the lobe sits.
  EXPECT_NEAR(ParseLeadingNumber(in[LobeSummary::Open]) + ParseLeadingNumber(in[LobeSummary::Close]), dur - 180, 0.02);
  EXPECT_NEAR(ParseLeadingNumber(ex[LobeSummary::Open]) + ParseLeadingNumber(ex[LobeSummary::Close]), dur - 180, 0.02);
  // A 1 - cos lobe of lift L and duration D holds (L/2)(D/2) = .21 x 135 = 28.35 in cam degrees.
  EXPECT_NEAR(ParseLeadingNumber(in[LobeSummary::LobeArea]), 0.21 * 135, 0.05);
  EXPECT_FALSE(in[LobeSummary::NoseAccel].empty());
  EXPECT_FALSE(in[LobeSummary::MinFlatDia].empty());
  EXPECT_TRUE(f.dialogs.Transcript().empty());
}

TEST(MakeOutput, LobeThatNeverReachesTheStandardHeightHasBlankTiming) {
  AnalysisFixture f;
  HandTest(f);
  // A lobe of .04 lift never reaches the standard .050 checking height, so every timing entry,
  // indices 0 to 10, stays blank.
  f.Fill(0, 320, 4, 76, CosLobe(0.04, 335, 270));
  MakeOutput(f.ctx, OutputMode::IntakeSummary, "", 0);
  const LobeSummary& s = f.ctx.test.lobes[0].summary;
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(s[i], "") << i;
}

TEST(MakeOutput, IntAndExhCamDataFillsTwoBlocks) {
  AnalysisFixture f;
  HandTest(f);
  // The combined report puts the intake block in columns 0 to 4 and the exhaust block in columns 5
  // to 9, one row every 2 wheel degrees.
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Cam Data", 0);
  EXPECT_EQ(out.titles,
            (std::vector<std::string>{"Int  Crank Degrees", "Int Cam Lift, inches", "Int Cam Vel, in/dg x 1000",
                                      "Int Cam Acc, in/dg^2 x 1000", "Int Cam Jrk, in/dg^3 x 1000",
                                      "Exh  Crank Degrees", "Exh Cam Lift, inches", "Exh Cam Vel, in/dg x 1000",
                                      "Exh Cam Acc, in/dg^2 x 1000", "Exh Cam Jrk, in/dg^3 x 1000"}));
  EXPECT_EQ(out.columnCount, 10);
  // Each block starts at its own lobe's first wheel degree, 320 for intake and 96 for exhaust.
  EXPECT_EQ(out.Cell(0, 0), "320");
  EXPECT_EQ(out.Cell(5, 0), "96");
  // Intake row 20 is 320 + 20 x 2 = 360, labelled TDC; exhaust row 42 is 96 + 84 = 180, labelled
  // BDC; other rows print the plain degree.
  EXPECT_EQ(out.Cell(0, 20), "TDC");  // wheel degree 360
  EXPECT_EQ(out.Cell(5, 42), "BDC");  // wheel degree 180
  EXPECT_EQ(out.Cell(5, 43), "182");
  // Lift at the intake centerline, wheel 470 (row 75).
  EXPECT_EQ(out.Cell(0, 75), "470");
  EXPECT_EQ(out.Cell(1, 75), ".4200");
  EXPECT_NEAR(ParseLeadingNumber(out.Cell(2, 75)), 0, 0.01);  // velocity about 0 at the top
  // 320 .. 620 built every 2 degrees, and the row after the last value
  // built, which reads 0.
  EXPECT_EQ(out.rowCount, 152);
  // The last row, 622, lies after the last built value and reads zero lift.
  EXPECT_EQ(out.Cell(0, 151), "622");
  EXPECT_EQ(out.Cell(1, 151), ".0000");
  // Cells past the row count stay empty.
  EXPECT_EQ(out.Cell(0, 152), "");
  // MakeOutput keeps the name of the output it made; the analysis later uses it to decide whether
  // a blank-lift message concerns the current output.
  EXPECT_EQ(f.ctx.analysis.currentOutputName, "Int & Exh Cam Data");

  // Valve lift of the exhaust only: rocker ratio 1.5.
  out = MakeOutput(f.ctx, OutputMode::Report, "Exh Vlv Data", 0);
  EXPECT_EQ(out.titles[0], "Exh  Crank Degrees");
  EXPECT_EQ(out.titles[1], "Exh Vlv Lift, inches");
  // Exhaust row 75 is 96 + 150 = 246, its centerline, where .420 cam lift shows as .420 x 1.5 =
  // .6300 valve lift.
  EXPECT_EQ(out.Cell(0, 75), "246");
  EXPECT_EQ(out.Cell(1, 75), ".6300");
}

TEST(MakeOutput, DegreeLabelsAndTrueUnits) {
  AnalysisFixture f;
  SpecLobe(f);
  auto& ch = f.ctx.analysis.choices;
  // These include flags leave the degree, lift and velocity columns, as the titles below show.
  ch.reportInclude = {0, 0, 1, 1};
  // True units drop the "x 1000" from the titles and print velocity in in/dg.
  ch.reportTrueUnits = 1;
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  EXPECT_EQ(out.titles, (std::vector<std::string>{"Int  Crank Degrees", "Int Cam Lift, inches", "Int Cam Vel, in/dg"}));
  EXPECT_EQ(out.Cell(0, 90), "BDC");
  EXPECT_EQ(out.Cell(0, 180), "TDC");
  // A value below 1 prints without its leading zero, so the cell starts with the point.
  EXPECT_EQ(out.Cell(2, 0).find('.'), 0u);
  // The velocity pattern "#.0000000" has 7 decimals: 8 characters, or 9 with a minus sign.
  EXPECT_EQ(out.Cell(2, 100).size(), 8u + (out.Cell(2, 100)[0] == '-' ? 1 : 0));  // "#.0000000"
  // Degree label choice 2 prints wheel 360 as the number and not as TDC.
  ch.reportDegreeLabels = 2;
  out = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  EXPECT_EQ(out.Cell(0, 180), "360");
}

TEST(MakeOutput, ReportRowStepFiveAveragesTheOddRows) {
  AnalysisFixture f;
  SpecLobe(f);
  auto& ch = f.ctx.analysis.choices;
  OutputSeries all = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  // Row step 2 gives 5-degree rows on a 2-degree series: a row that falls on a built degree copies
  // it, and an odd degree takes the mean of the two rows around it.
  ch.reportRowStep = 2;  // 5 degrees
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  // Rows: 0, 5 (mean of 4 and 6), 10, 15 (mean of 14 and 16), 20, ...
  EXPECT_EQ(out.Cell(0, 0), "0");
  EXPECT_EQ(out.Cell(0, 1), "5");
  EXPECT_EQ(out.Cell(0, 2), "10");
  EXPECT_EQ(out.Cell(0, 3), "15");
  // Degree 10 is row 5 of the full table and is copied cell for cell.
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(out.Cell(c, 2), all.Cell(c, 5)) << c;                    // degree 10 unchanged
  // Degree 25 lies between rows 12 and 13, degrees 24 and 26.
  double mean = (ParseLeadingNumber(all.Cell(1, 12)) + ParseLeadingNumber(all.Cell(1, 13))) / 2;  // lifts at 24, 26
  EXPECT_EQ(out.Cell(0, 5), "25");
  // The trimmed mean, cut to the length the cell had.
  EXPECT_EQ(out.Cell(1, 5), ShortNumber(mean).substr(0, all.Cell(1, 13).size()));
  // From 0 to 400 in 5-degree steps gives 400 / 5 + 1 = 81 rows.
  EXPECT_EQ(out.rowCount, 81);  // 0 .. 400 every 5 degrees
  EXPECT_EQ(out.Cell(0, 80), "400");
  EXPECT_EQ(out.Cell(0, 81), "");
}

TEST(MakeOutput, DurationAndLobeAreaTables) {
  AnalysisFixture f;
  HandTest(f);
  // One row for each of the 16 checking heights, .003 to .500, with open, close and duration
  // columns for both kinds.
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Duration Report", 0);
  EXPECT_EQ(out.titles, (std::vector<std::string>{"Lift", "Int Open BTDC", "Int Close ABDC", "Int Dur", "Exh Open BBDC",
                                                  "Exh Close ATDC", "Exh Dur"}));
  EXPECT_EQ(out.rowCount, 16);
  EXPECT_EQ(out.columnCount, 7);
  EXPECT_EQ(out.Cell(0, 0), ".003");
  EXPECT_EQ(out.Cell(0, 6), ".050");
  EXPECT_EQ(out.Cell(0, 15), ".500");
  for (int k = 0; k <= 13; ++k) {
    SCOPED_TRACE("height " + out.Cell(0, k));
    double expected = CosDuration(0.42, 270, ParseLeadingNumber(out.Cell(0, k)));
    // Durations follow the closed form within 0.6 degrees at every height the lobe reaches.
    EXPECT_NEAR(ParseLeadingNumber(out.Cell(3, k)), expected, 0.6);
    EXPECT_NEAR(ParseLeadingNumber(out.Cell(6, k)), expected, 0.6);
  }
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE("column " + std::to_string(c));
    // The .450 and .500 rows stay blank in every column, since the lobe never reaches them.
    EXPECT_EQ(out.Cell(c, 14), "");  // .450 is above the .420 lobe
    EXPECT_EQ(out.Cell(c, 15), "");
  }

  out = MakeOutput(f.ctx, OutputMode::Report, "Exh Lobe Area", 0);
  EXPECT_EQ(out.titles, (std::vector<std::string>{"Lift", "Exh Dur", "Exh High Lobe Area", "Exh Low Lobe Area"}));
  EXPECT_EQ(out.columnCount, 4);
  // The 1 - cos lobe holds (L/2)(D/2) = .21 x 135 cam-degree inches. The
  // column titled "Low Lobe Area" holds what lies above the .050 line
  // between the .050 crossings: with cos t = 1 - 2h/L at the crossing,
  // (D / 4 pi) ((L/2 - h)(2 pi - 2t) + L sin t). "High Lobe Area" holds the
  // rest of the whole area.
  const double whole = f.ctx.analysis.Kind(LobeKind::Exhaust).area;
  EXPECT_NEAR(whole, 0.21 * 135, 0.05);
  const double t = std::acos(1 - 2 * 0.05 / 0.42);
  const double above = 270 / (4 * kPi) * ((0.21 - 0.05) * (2 * kPi - 2 * t) + 0.42 * std::sin(t));
  const double high = ParseLeadingNumber(out.Cell(2, 6));
  const double low = ParseLeadingNumber(out.Cell(3, 6));
  EXPECT_NEAR(low, above, 0.05);
  EXPECT_NEAR(high, whole - above, 0.05);
  // The printed high area is the whole area less the low value as printed in its cell, formatted
  // "####.00".
  EXPECT_EQ(out.Cell(2, 6), FormatPattern(whole - low, "####.00"));

  out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh LArea+Dur", 0);
  EXPECT_EQ(out.titles,
            (std::vector<std::string>{"Lift", "Open", "Close", "Duration", "High Lobe Area", "Low Lobe Area"}));
  // An intake block and an exhaust block: a header row and the 16 height rows each, a spacer row
  // between them, and the exhaust header at row 18: 2 x 17 + 1 = 35.
  EXPECT_EQ(out.rowCount, 35);
  EXPECT_EQ(out.Cell(0, 0), "Intake");
  EXPECT_EQ(out.Cell(1, 0), "Int BTDC");
  EXPECT_EQ(out.Cell(5, 0), "Intake");
  EXPECT_EQ(out.Cell(0, 18), "Exhaust");
  EXPECT_EQ(out.Cell(2, 18), "Exh ATDC");
  // Row 7 is height index 6, .050, in the intake block; row 25 = 18 + 7 holds the same height for
  // the exhaust.
  EXPECT_EQ(out.Cell(0, 7), ".050");
  EXPECT_EQ(out.Cell(3, 7), out.Cell(3, 25));  // equal lobes, equal durations
}

TEST(MakeOutput, LobeWithoutPointsGivesAnEmptyTable) {
  AnalysisFixture f;
  HandTest(f);
  MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Cam Data", 0);
  // An exhaust lobe with no points leaves its block blank in every row while the intake block
  // still fills.
  f.ctx.test.lobes[1].SetPointCount(0);
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Cam Data", 0);
  EXPECT_EQ(out.Cell(1, 0), ".0000");  // intake still there
  for (int r = 0; r < OutputSeries::kRows; ++r) EXPECT_EQ(out.Cell(6, r), "") << r;
  out = MakeOutput(f.ctx, OutputMode::Report, "Exh Duration", 0);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(out.Cell(1, r), "") << r;

  // The first lobe empty too: the tables keep their frame (heights, titles).
  f.ctx.test.lobes[0].SetPointCount(0);
  out = MakeOutput(f.ctx, OutputMode::Report, "Int Duration", 0);
  EXPECT_EQ(out.Cell(0, 0), ".003");
  EXPECT_EQ(out.Cell(0, 6), ".050");
  EXPECT_EQ(out.Cell(0, 15), ".500");
  for (int r = 0; r < 16; ++r) EXPECT_EQ(out.Cell(1, r), "") << r;
  out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Raw Data", 0);
  EXPECT_EQ(out.titles.size(), 5u);
  EXPECT_EQ(out.columnCount, 5);
  // The raw report keeps its five titles but lists no rows.
  EXPECT_EQ(out.rowCount, 0);
}

TEST(MakeOutput, ComparisonRule) {
  AnalysisFixture f;
  HandTest(f);
  // Comparison mode does not accept combined intake and exhaust data.
  f.ctx.analysis.choices.comparisonOn = true;
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Cam Data", 0);
  // The request falls back to the intake block only, the output name is changed to say so, and a
  // message explains why.
  EXPECT_EQ(out.outputName, "Int Cam Data");
  EXPECT_TRUE(out.comparisonOn);
  EXPECT_EQ(f.dialogs.Messages(),
            (std::vector<std::string>{"Comparison Reports are NOT allowed for 'Int & Exh' Cam or Valve Lift data "
                                      "combined.  Only 'Intake' Lift data will be reported."}));
  EXPECT_EQ(out.titles.size(), 5u);  // the intake block only
  f.dialogs.Clear();
  // Compare Lobes turns comparison off, in the output and in the stored choices, and shows its own
  // message.
  out = MakeOutput(f.ctx, OutputMode::Report, "Compare Lobes", 0);
  EXPECT_FALSE(out.comparisonOn);
  EXPECT_FALSE(f.ctx.analysis.choices.comparisonOn);
  EXPECT_EQ(f.dialogs.Messages(),
            (std::vector<std::string>{"Comparison Reports are NOT allowed for 'Compare Lobes', 'Compare Comments' or "
                                      "'Cam Card' reports.  Only one Cam's data will be displayed."}));
}

TEST(MakeOutput, CompareLobesAndComments) {
  AnalysisFixture f;
  HandTest(f);
  CamTest& t = f.ctx.test;
  SummarizeAllLobes(f.ctx);
  // Comments are copied from the summary into the Compare Comments table as they stand, leading
  // blanks included.
  t.lobes[1].summary[LobeSummary::Comments] = "  High Accels";
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Compare Lobes", 0);
  // A header row and one row per lobe; 14 columns of summary entries, from "Lobe" to "Min Flat
  // Dia".
  EXPECT_EQ(out.rowCount, 3);
  EXPECT_EQ(out.columnCount, 14);
  EXPECT_EQ(out.Cell(0, 0), "Lobe");
  EXPECT_EQ(out.Cell(13, 0), "Min Flat Dia");
  EXPECT_EQ(out.Cell(0, 1), "Intake #1");
  EXPECT_EQ(out.Cell(0, 2), "Exhaust #1");
  EXPECT_EQ(out.Cell(2, 1), "110.00");
  // Separation is the mean of the exhaust BTDC and intake ATDC centerlines, (114 + 110) / 2 = 112;
  // the advance is half their difference, (114 - 110) / 2 = 2.
  EXPECT_EQ(out.Cell(3, 1), "112.00");  // lobe separation (114 + 110) / 2
  EXPECT_EQ(out.Cell(4, 1), "2.00");    // advance (114 - 110) / 2
  EXPECT_EQ(out.Cell(3, 2), "112.00");
  EXPECT_EQ(out.Cell(1, 2), t.lobes[1].summary[LobeSummary::LobeLift]);
  // The exhaust-only compare lists the exhaust lobe alone, after the header.
  out = MakeOutput(f.ctx, OutputMode::Report, "Exh Compare Lobes", 0);
  EXPECT_EQ(out.rowCount, 2);
  EXPECT_EQ(out.Cell(0, 1), "Exhaust #1");
  out = MakeOutput(f.ctx, OutputMode::Report, "Compare Comments", 0);
  EXPECT_EQ(out.titles, (std::vector<std::string>{"Lobe", "Comments"}));
  EXPECT_EQ(out.Cell(1, 2), "  High Accels");
  // Separation and advance both need the intake centerline, so blanking it blanks the separation
  // of the intake row and the advance of the exhaust row.
  t.lobes[0].summary[LobeSummary::CenterLine].clear();
  out = MakeOutput(f.ctx, OutputMode::Report, "Compare Lobes", 0);
  EXPECT_EQ(out.Cell(3, 1), "");
  EXPECT_EQ(out.Cell(4, 2), "");
}

TEST(MakeOutput, RawReport) {
  AnalysisFixture f;
  HandTest(f);
  f.ctx.test.SetSpec(3, 23, "1");
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Raw Data", 0);
  EXPECT_EQ(out.titles, (std::vector<std::string>{"Point", "Int Degree Wheel", "Int Tappet Lift", "Exh Degree Wheel",
                                                  "Exh Tappet Lift"}));
  // One row per recorded point, numbered from 1, with the lift text copied as typed.
  EXPECT_EQ(out.Cell(0, 0), "1");
  // The first intake point, wheel 320, prints as 360 - 320 = 40 BTDC; the second exhaust point,
  // wheel 100, prints as 180 - 100 = 80 BBDC.
  EXPECT_EQ(out.Cell(1, 0), "40 BTDC");
  EXPECT_EQ(out.Cell(2, 0), f.ctx.test.lobes[0].Point(1).lift);
  EXPECT_EQ(out.Cell(3, 1), "80 BBDC");  // wheel 100
  EXPECT_EQ(out.rowCount, 76);
}

TEST(MakeOutput, OutOfLineMessageOncePerFileAndKind) {
  AnalysisFixture f;
  HandTest(f);
  // A bump at point 30 puts it out of line with its neighbours.
  f.ctx.test.lobes[0].Point(30).lift = "0.3900";
  MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  auto msgs = f.dialogs.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const std::string& m = msgs[0];
  EXPECT_EQ(m.rfind("For File:  CAM1.QVX, these points seem 'out of line', possibly because of:\r"
                    "  - An error recording data\r"
                    "  - An actual defect (bump) in the cam lobe\r"
                    "  - The file is for 'Millimeters' lift, but Preferences are set to 'Inches' of Tappet Lift\r"
                    "  - A rapid change in the cam profile that is more 'aggressive'\r"
                    "    than the Lobrix expected.\r\r"
                    "Intake Lobe, Point # 30 at 0.3900 cam lift\r",
                    0),
            0u)
      << m;
  EXPECT_NE(m.find("\r\rNotes:\r  -  This 'bump' may not be obvious in a graph or a report due to the\r"
                   "     filtering and smoothing done by the program.  Check the 'raw' recorded data\r"
                   "     on the Main Screen.\r  -  This defect or error may not be at the point reported, but \r"
                   "     at a nearby point."),
            std::string::npos);
  // The tag is the kind, the folder and the file name in capitals with a trailing space; the
  // message for that file and kind is shown once.
  EXPECT_EQ(f.ctx.analysis.shownOutOfLineTags, "INT/CUSTOMER/CAM1.QVX ");
  MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  MakeOutput(f.ctx, OutputMode::Report, "Exh Cam Data", 0);  // exhaust lobe is clean
  // Summaries never show the out-of-line message, so the count stays at one.
  MakeOutput(f.ctx, OutputMode::IntakeSummary, "", 0);       // summaries never report
  EXPECT_EQ(f.dialogs.Messages().size(), 1u);
}

TEST(MakeOutput, GraphSeries) {
  AnalysisFixture f;
  HandTest(f);
  // Four series of (degree, value) column pairs, hence 8 columns; the scale in each title is the
  // multiplier applied to that series.
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Graph, "Int Cam Graph", 0);
  EXPECT_EQ(out.titles, (std::vector<std::string>{"Int Cam Lift,inches", "Int Cam Vel,in/dg 500 x",
                                                  "Int Cam Acc,in/dg^2 5000 x", "Int Cam Jrk,in/dg^3 5000 x"}));
  // The graph always has 360 rows; seriesRows gives the rows each series really fills, 152 here as
  // in the report, and points past them read 0.
  EXPECT_EQ(out.rowCount, 360);
  EXPECT_EQ(out.columnCount, 8);
  EXPECT_DOUBLE_EQ(out.Point(0, 75), 470);
  EXPECT_NEAR(out.Point(1, 75), 0.42, 1e-3);
  EXPECT_EQ(out.seriesRows[0], 152);
  EXPECT_DOUBLE_EQ(out.Point(0, 200), 0);
  // Other scale choices give other multipliers; the include flags leave three series.
  f.ctx.analysis.choices.graphScale = {4, 3, 2};
  f.ctx.analysis.choices.graphInclude = {0, 0, 0, 1};
  out = MakeOutput(f.ctx, OutputMode::Graph, "Int Cam Graph", 0);
  EXPECT_EQ(out.titles,
            (std::vector<std::string>{"Int Cam Lift,inches", "Int Cam Vel,in/dg 20 x", "Int Cam Acc,in/dg^2 500 x"}));
  // The velocity series is the report's velocity times its scale.
  OutputSeries rep = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  // Column 3 is the velocity value column: the report velocity is x 1000, so x 20 on the graph is
  // the report figure times 0.02.
  EXPECT_NEAR(out.Point(3, 60), ParseLeadingNumber(rep.Cell(2, 60)) * 0.02, 1e-5);
}

TEST(MakeOutput, GraphJerkIsSmoothedUpToTheTablesLastRow) {
  // A small lobe created from specs: series 0, 0, .002, .001, 0, 0 and the
  // copy of the last point, 0; seven rows at wheel degrees 0 .. 12. With
  // q = 1 the accelerations (x 1000) are the second differences
  // 0, 0 (row 1), -3, 0, 1, 0, 0 (row 6 has no neighbour after it).
  AnalysisFixture f;
  f.ctx.test.SetSpec(3, 0, "1");
  const double lifts[] = {0, 0, 0.002, 0.001, 0, 0};
  // Point i holds lifts[i]; wheel degrees run 0, 2, ... 10, and the copy of the last point adds
  // the row at 12.
  f.Fill(0, 0, 2, 6, [&](double d) { return lifts[static_cast<int>(d / 2)]; });

  // Graph: accelerations x 5 (scale 5000 x), the decrease over two rows on
  // the row before: 0, 15, 0, -20, 0, 5, 0. Pass one over rows 1..5 gives
  // 0, 4.99995, -4.99997, -8.33324, -1.11107, 1.29630, 0; pass two over
  // rows 1..4 leaves row 5 and the last row, which stays 0.
  OutputSeries graph = MakeOutput(f.ctx, OutputMode::Graph, "Int Cam Graph", 0);
  ASSERT_EQ(graph.titles.size(), 4u);
  const double graphJerk[] = {0, -0.0000055554, -4.4443592596, -4.6295092602, -1.4814119352, 1.2962975306, 0};
  for (int s = 0; s <= 6; ++s) {
    SCOPED_TRACE("graph row " + std::to_string(s));
    // Column 6 holds the wheel degree of the jerk series, 2 per row.
    EXPECT_DOUBLE_EQ(graph.Point(6, s), 2 * s);
    EXPECT_NEAR(graph.Point(7, s), graphJerk[s], 1e-9);
  }
  // The jerk series fills all 7 rows, the copy of the last point included.
  EXPECT_EQ(graph.seriesRows[3], 7);

  // Report: the same rows unscaled, each jerk on its own row
  // (0, 0, 3, 0, -4, 0, 1 before smoothing).
  OutputSeries report = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  ASSERT_EQ(report.titles.size(), 5u);
  // The report smooths the jerk of each row; the first and last rows stay at zero.
  const char* const reportJerk[] = {".000000", ".777761", ".407393", "-.703694", "-.958826", "-.543199", ".000000"};
  for (int s = 0; s <= 6; ++s) {
    SCOPED_TRACE("report row " + std::to_string(s));
    EXPECT_EQ(report.Cell(4, s), reportJerk[s]);
  }
  EXPECT_EQ(report.rowCount, 7);
}

TEST(MakeOutput, OutOfLineMessageOnceForNamesWithBlanks) {
  AnalysisFixture f;
  HandTest(f);
  // Blanks are kept in the capitalised name and folder, in both the message and the tag.
  f.ctx.test.testName = "my cam.qvx";
  f.ctx.test.testFolder = "Customer A";
  f.ctx.test.lobes[0].Point(30).lift = "0.3900";
  MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  // The graph of the same file and kind does not show the message again.
  MakeOutput(f.ctx, OutputMode::Graph, "Int Cam Graph", 0);
  ASSERT_EQ(f.dialogs.Messages().size(), 1u);
  EXPECT_EQ(f.dialogs.Messages()[0].rfind("For File:  MY CAM.QVX, these points", 0), 0u);
  EXPECT_EQ(f.ctx.analysis.shownOutOfLineTags, "INT/CUSTOMER A/MY CAM.QVX ");
  // Another folder is another file.
  f.ctx.test.testFolder = "A";
  MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  EXPECT_EQ(f.dialogs.Messages().size(), 2u);
  EXPECT_EQ(f.ctx.analysis.shownOutOfLineTags, "INT/CUSTOMER A/MY CAM.QVX INT/A/MY CAM.QVX ");
}

TEST(MakeOutput, DamagedSummaryMarkersKeepTheRowWalkInsideTheTable) {
  // First Point - 4 and Last Point + 4 are held to rows 0 .. 400, so a
  // damaged marker summarises like the nearest marker in range.
  struct Case {
    const char* label;
    const char* first;
    const char* last;
    const char* sameFirst;
    const char* sameLast;
  };
  const Case cases[] = {
      {"huge first point", "1e300", "", "404", ""},
      {"overflowing first point", "1e400", "", "404", ""},
      {"huge negative first point", "-1e300", "", "0", ""},
      {"huge last point", "", "1e300", "", "396"},
      {"huge negative last point", "10", "-1e300", "10", "-4"},
      {"not a number", "NaN", "NaN", "0", "0"},
      {"both huge", "1e300", "1e300", "404", "396"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AnalysisFixture f;
    HandTest(f);
    LobeSummary& summary = f.ctx.test.lobes[0].summary;
    // Each run clears the summary, sets only the two markers and summarizes again, so both runs
    // start from the same state.
    auto summarize = [&](const char* first, const char* last) {
      summary.Clear();
      summary[LobeSummary::FirstPoint] = first;
      summary[LobeSummary::LastPoint] = last;
      OutputSeries out = MakeOutput(f.ctx, OutputMode::IntakeSummary, "", 0);
      EXPECT_FALSE(out.failed);
      return std::pair{summary, out.highAccels};
    };
    const auto damaged = summarize(c.first, c.last);
    const auto same = summarize(c.sameFirst, c.sameLast);
    // Only the entries that the row walk between the markers produces are compared, with the
    // high-accel list.
    for (int entry : {LobeSummary::OpenAccel, LobeSummary::NoseAccel, LobeSummary::CloseAccel, LobeSummary::MinFlatDia})
      EXPECT_EQ(damaged.first[entry], same.first[entry]) << LobeSummary::Label(entry);
    EXPECT_EQ(damaged.second, same.second);
    EXPECT_TRUE(f.dialogs.Transcript().empty());
  }
}

TEST(MakeOutput, StartDegreeTooLargeForTheDegreeColumnIsAnOverflow) {
  // A lobe created from specs starts at its first degree. Rows must lie on
  // whole wheel degrees an int holds; beyond that the per-degree table and
  // graph get no rows and the overflow is reported once.
  struct Case {
    const char* label;
    const char* firstDegree;
    bool overflows;
  };
  const Case cases[] = {
      {"infinite", "1e400", true},         {"negative infinite", "-1e400", true}, {"huge", "1e300", true},
      {"past the int range", "5e9", true}, {"large but whole", "-2e8", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    AnalysisFixture f;
    SpecLobe(f);
    f.ctx.test.lobes[0].Point(1).degree = c.firstDegree;
    // The report and the graph each meet the overflow, so the message comes twice, once per call.
    OutputSeries report = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
    OutputSeries graph = MakeOutput(f.ctx, OutputMode::Graph, "Int Cam Graph", 0);
    EXPECT_EQ(report.titles.size(), 5u);
    EXPECT_EQ(graph.titles.size(), 4u);
    if (c.overflows) {
      EXPECT_EQ(f.dialogs.Messages(), (std::vector<std::string>(2, "Error in Sub MakeOutput  Err= 6    Erl= 2")));
      EXPECT_EQ(report.rowCount, 0);
      for (int row = 0; row < OutputSeries::kRows; ++row) EXPECT_EQ(report.Cell(0, row), "") << row;
      EXPECT_EQ(graph.seriesRows, (std::vector<int>(4, 0)));
    } else {
      EXPECT_TRUE(f.dialogs.Transcript().empty());
      // -2e8 is a whole degree that an int holds, so rows start there and step by 2.
      EXPECT_EQ(report.Cell(0, 0), "-200000000");
      EXPECT_EQ(report.Cell(0, 1), "-199999998");
      EXPECT_DOUBLE_EQ(graph.Point(0, 1), -199999998);
    }
  }
}

TEST(MakeOutput, RawReportOfALobeLongerThanTheTableSaysItWasCut) {
  struct Case {
    int points;
    int rowsCut;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {362, 0, {}},
      {363, 1, {"Only the first 362 of the 363 points of Intake #1 are listed."}},
      {421, 59, {"Only the first 362 of the 421 points of Intake #1 are listed."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points");
    AnalysisFixture f;
    HandTest(f);
    // Points are refilled every 2 wheel degrees; the raw table holds at most 362 rows.
    f.Fill(0, 0, 2, c.points, CosLobe(0.4, 200, 300));
    OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Raw Data", 0);
    EXPECT_EQ(out.rowCount, OutputSeries::kRows);
    // The last listed row is point 362 with its lift text as typed.
    EXPECT_EQ(out.Cell(0, OutputSeries::kRows - 1), "362");
    EXPECT_EQ(out.Cell(2, OutputSeries::kRows - 1), f.ctx.test.lobes[0].Point(362).lift);
    // rowsCut is the number of points beyond 362, and a note is added only when it is nonzero.
    EXPECT_EQ(out.rowsCut, c.rowsCut);
    EXPECT_EQ(out.notes, c.notes);
  }
}

TEST(MakeOutput, RecordedLobeOf360PointsGivesItsLastRow) {
  // One recorded turn of the cam, cam degrees 53 .. 412: wheel degrees 106
  // .. 824 and, from the copy of the last point, the row at 826.
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "14");
  // The base offset .0012 keeps every lift above zero, so the copy of the last point at row 360
  // reads .0012.
  f.Fill(0, 53, 1, 360, [](double d) { return 0.0012 + CosLobe(0.3, 150, 120)(d); });
  OutputSeries out = MakeOutput(f.ctx, OutputMode::Report, "Int Cam Data", 0);
  // 360 points and the copy of the last point give 361 rows, 106 to 826.
  EXPECT_EQ(out.rowCount, 361);
  EXPECT_EQ(out.Cell(0, 0), "106");
  EXPECT_EQ(out.Cell(0, 359), "824");
  EXPECT_EQ(out.Cell(0, 360), "826");
  EXPECT_EQ(out.Cell(1, 360), ".0012");
  EXPECT_EQ(out.Cell(0, 361), "");
}

TEST(MakeOutput, SummarizeAllLobesListsTheLobesThatFailed) {
  AnalysisFixture f;
  HandTest(f);
  f.ctx.test.SetLobeCount(3);
  // A lobe without points is skipped and not listed as failed.
  f.ctx.test.lobes[2].name = "Intake #2";  // no points: not analysed
  EXPECT_EQ(SummarizeAllLobes(f.ctx), std::vector<int>{});
  // A blank exhaust lift on the flank fails that lobe, and no blank-lift message is shown here.
  f.ctx.test.lobes[1].Point(30).lift = "";  // a blank lift on the flank
  EXPECT_EQ(SummarizeAllLobes(f.ctx), std::vector<int>{1});
  // Intake 20 points span 76 degrees, so both lobes fail, listed by index, and only the span
  // message is shown.
  f.Fill(0, 320, 4, 20, CosLobe(0.42, 330, 60));  // spans 76 degrees
  EXPECT_EQ(SummarizeAllLobes(f.ctx), (std::vector<int>{0, 1}));
  EXPECT_EQ(f.dialogs.Messages(), (std::vector<std::string>{" Only 76 Degrees on Intake Lobe. "}));
}

}  // namespace lobrix::testing
