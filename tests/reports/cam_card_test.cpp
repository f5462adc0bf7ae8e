// The cam card: its texts for inch and metric tests, the values it cannot
// find, the footnote's checking heights, the drawing, and the printed card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/spec_lobes.h"
#include "base/text.h"
#include "files/test_file.h"
#include "reports/cam_card.h"
#include "support/cli_run.h"
#include "support/golden.h"
#include "support/pdf_text.h"

namespace lobrix::testing {
namespace {

const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

struct LabelText {
  int label;
  std::string text;
};

void ExpectLabels(const CamCard& card, const std::vector<LabelText>& expected) {
  for (const LabelText& e : expected) {
    SCOPED_TRACE("label " + std::to_string(e.label));
    const CardText* t = card.Label(e.label);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, e.text);
  }
}

// The card of a test in an application context of its own.
struct CardFixture : AnalysisFixture {
  int reportCylinders = 1;
  CamCardValues Gather(int firstLobe = 0) { return GatherCamCard({ctx, reportCylinders}, firstLobe); }
  bool Read(const std::string& path) {
    ctx.folder = ProgramFolder(LOBRIX_INSTALL_DATA);
    return ReadTest(ctx, ReadMode::Named, path).Ok();
  }
};

// A hand test of two 1 - cos lobes read every 4 degrees: intake .420 over
// 270 wheel degrees, exhaust .400; in millimetres when `metric`.
void HandTest(CardFixture& f, bool metric, const char* lifterType) {
  CamTest& t = f.ctx.test;
  const double u = metric ? 25.4 : 1;
  f.ctx.prefs.metric = metric;
  t.SetSpec(kDataType, "0");
  t.SetSpec(kLifterType, lifterType);
  t.SetSpec(kRockerRatio, "1.5");
  t.SetSpec(kRockerRatio.Exhaust(), "1.5");
  t.SetSpec(kValveLash, metric ? ".4" : ".016");
  t.SetSpec(kValveLash.Exhaust(), metric ? ".45" : ".018");
  t.SetSpec(kCamNumber, "C-101");
  t.SetSpec(kGrind, "XE268");
  f.Fill(0, 320, 4, 76, CosLobe(0.42 * u, 335, 270));
  f.Fill(1, 96, 4, 76, CosLobe(0.40 * u, 111, 270));
}

TEST(CamCard, InchExampleShowsEveryLineOfTheCard) {
  CardFixture f;
  ASSERT_TRUE(f.Read(kExamples + "SBC-HAND"));
  f.ctx.prefs.titleLine1 = "Smith Racing Engines";
  f.ctx.prefs.titleLine2 = "Tel 555-0100";
  const CamCard card = LayOutCamCard(f.Gather());
  EXPECT_EQ(card.caption, "Lobrix v3.2 - Cam Card");
  // The advertised events and durations agree with the test's "Int & Exh
  // Duration Report" in cam card mode, the lifts at TDC with its cam data.
  ExpectLabels(card, {
                         {0, "Centerline: 107.6"},
                         {20, "Centerline: 115.8"},
                         {1, "Tappet Lift: .290"},
                         {2, "Rocker Arm Ratio: 1.5"},
                         {3, "Valve Lift: .435"},
                         {4, "Int Open @ .050\": 3.4 BTDC"},
                         {24, "Exh Open @ .050\": 48.5 BBDC"},
                         {5, "Int Close @ .050\": 37.0 ABDC"},
                         {25, "Exh Close @ .050\": -1.7 ATDC"},
                         {6, "Int Adv. Open : 37.9 BTDC"},
                         {26, "Exh Adv. Open : 82.4 BBDC"},
                         {7, "Int Adv. Close : 70.7 ABDC"},
                         {27, "Exh Adv. Close : 33.0 ATDC"},
                         {8, "Duration .050\": 220.4"},  // 220.4478, rounded once
                         {9, "Adv. Duration : 288.6"},
                         {29, "Adv. Duration : 295.4"},
                         {10, "Duration @ .200\": 113.1"},
                         {30, "Duration @ .200\": 120.4"},
                         {12, "Lash : Hyd"},
                         {13, "Cam Lift at TDC : .0576"},
                         {33, "Cam Lift at TDC : .0465"},
                         {14, "Intake"},
                         {34, "Exhaust"},
                         {19, "Smith Racing Engines"},
                         {39, "Tel 555-0100"},
                         {35, "Lobe Separation: 111.7"},
                         {36, "Timing: 4.1  Advance"},
                         {37, "Overlap (@ .050\"): 1.8"},
                         {18, "TDC"},
                         {38, "BDC"},
                     });
}

// The card analyses its lobes twice (durations, then cam data): a blank
// lift is told once per lobe, not once per analysis.
TEST(CamCard, ABlankLiftIsToldOncePerLobe) {
  CardFixture f;
  ASSERT_TRUE(f.Read(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-HAND"));
  f.ctx.test.Lobe(0).Point(20).lift = "";
  f.ctx.test.Lobe(1).Point(20).lift = "";
  f.dialogs.Clear();
  f.Gather();
  EXPECT_EQ(f.dialogs.Messages(), (std::vector<std::string>{"One or more Lift Entries are blank for the Intake Lobe.",
                                                           "One or more Lift Entries are blank for the Exhaust Lobe."}));
  EXPECT_FALSE(f.ctx.analysis.quiet);
}

TEST(CamCard, MetricTestNamesOneMillimetreAndTakesTheFiveMillimetreRow) {
  CardFixture f;
  HandTest(f, true, "5");
  const CamCardValues v = f.Gather();
  // The 5 mm row of the duration table the card reads.
  const OutputSeries table = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Duration Report", 0, true);
  int fiveMm = -1;
  for (int row = 1; row <= 12; ++row)
    if (ParseLeadingNumber(table.Cell(0, row)) == 5) fiveMm = row;
  ASSERT_GT(fiveMm, 0);
  ASSERT_FALSE(table.Cell(3, fiveMm).empty());
  const CamCard card = LayOutCamCard(v);
  ExpectLabels(card, {
                         {4, "Int Open @ 1 mm: " + v.summary.Line(4, 1) + " BTDC"},
                         {25, "Exh Close @ 1 mm: " + v.summary.Line(5, 2) + " ATDC"},
                         {8, "Duration 1 mm: " + v.summary.Line(3, 1)},
                         {10, "Duration @ 5mm: " + table.Cell(3, fiveMm)},
                         {30, "Duration @ 5mm: " + table.Cell(6, fiveMm)},
                         {37, "Overlap (@ 1 mm): " + v.summary.Line(12, 1)},
                         {32, "Lash : .45"},
                         {15, "Cam #:  C-101"},
                         {16, "Grind:  XE268"},
                         {17,
                          "Duration and events measured at 1 mm lift    Advertised duration and events measured at "
                          "valve lash"},
                     });
  // The standard height really is 1 mm of the 10.7 mm lobe.
  EXPECT_NEAR(ParseLeadingNumber(v.summary.Line(3, 1)), CosDuration(0.42 * 25.4, 270, 1), 0.6);
}

TEST(CamCard, CreatedTestShowsTheFiguresOfItsLobes) {
  // A test made from cam specs showed "Centerline: .0", "Lobe Area .00"
  // and no lobe separation: its card shows what its lobes analyse to.
  CardFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(kDataType, "1");
  t.SetSpec(kLifterType, "1");
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    t.SetSpec(ForKind(kSpecOpen, kind), kind == LobeKind::Intake ? "45" : "55");
    t.SetSpec(ForKind(kSpecClose, kind), kind == LobeKind::Intake ? "45" : "35");
    t.SetSpec(ForKind(kMaxLift, kind), ".300");
    t.SetSpec(ForKind(kRockerRatio, kind), "1");
  }
  ASSERT_TRUE(CreateLobesFromSpecs(f.ctx).ok);
  const KindResults in = f.ctx.analysis.Kind(LobeKind::Intake);
  const KindResults ex = f.ctx.analysis.Kind(LobeKind::Exhaust);
  const CamCard card = LayOutCamCard(f.Gather());
  const double separation = ((in.centerline - 360) + (360 - ex.centerline)) / 2;
  ExpectLabels(card, {
                         {0, "Centerline: " + FormatPattern(in.centerline - 360, "####.0")},
                         {20, "Centerline: " + FormatPattern(360 - ex.centerline, "####.0")},
                         {8, "Duration .050\": " + FormatPattern(2 * (in.closeIndex - in.openIndex), "####.0")},
                         {11, "Lobe Area : " + FormatPattern(in.area, "####.00")},
                         {31, "Lobe Area : " + FormatPattern(ex.area, "####.00")},
                         {35, "Lobe Separation: " + FormatPattern(separation, "####.0")},
                     });
  EXPECT_GT(in.area, 10);
}

TEST(CamCard, ValuesItCannotFindStayBlank) {
  // Tables as MakeOutput leaves them when a lobe never reaches .200 or its
  // degree column has no "TDC".
  OutputSeries durations;
  durations.rowCount = 16;
  durations.columnCount = 7;
  const char* heights[] = {".004", ".004", ".006", ".015", ".020", ".040", ".050", ".100", ".150"};
  for (int row = 0; row < 9; ++row) {
    durations.SetCell(0, row, heights[row]);
    for (int c = 1; c <= 6; ++c) durations.SetCell(c, row, std::to_string(300 - 10 * row - c));
  }
  durations.SetCell(0, 9, ".2");  // beyond the rows searched, never read
  OutputSeries camData;
  camData.rowCount = 3;
  for (int row = 0; row < 3; ++row) {
    camData.SetCell(0, row, std::to_string(350 + row));
    camData.SetCell(1, row, ".001");
    camData.SetCell(2, row, row == 2 ? " TDC " : "10 ATDC");
    camData.SetCell(3, row, ".0042");
  }

  struct Case {
    const char* label;
    const OutputSeries* durations;
    std::vector<LabelText> expected;
  };
  const std::vector<Case> cases = {
      {"no row at the high checking height",
       &durations,
       {{10, "Duration @ .200\": "},
        {30, "Duration @ .200\": "},
        {6, "Int Adv. Open : 299 BTDC"},
        {29, "Adv. Duration : 284"}}},
      {"no duration table",
       nullptr,
       {{6, "Int Adv. Open :  BTDC"},
        {27, "Exh Adv. Close :  ATDC"},
        {9, "Adv. Duration : "},
        {10, "Duration @ .200\": "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CamCardValues v;
    TakeDurationTable(c.durations, false, v);
    TakeCamDataTable(camData, v);
    const CamCard card = LayOutCamCard(v);
    ExpectLabels(card, c.expected);
    // The intake degrees never read "TDC"; the exhaust's third row does,
    // blanks round it or not.
    ExpectLabels(card, {{13, "Cam Lift at TDC : "}, {33, "Cam Lift at TDC : .0042"}});
  }

  durations.SetCell(0, 9, ".200");
  CamCardValues v;
  TakeDurationTable(&durations, false, v);
  EXPECT_EQ(v.highDuration.intake, "");  // row 9 has no durations: blank, not another row's
}

TEST(CamCard, FootnoteNamesTheHeightTheAdvertisedEventsWereRatedAt) {
  // Lifter types 0 and 1 are rated at .006" of valve lift (.004 of tappet
  // lift with 1.5 rockers); hydraulic fast-ramp and roller lifters (2, 3),
  // though their lash row reads "Hyd", are rated at their lash like solid
  // ones (.016 / 1.5 = .011).
  struct Case {
    const char* lifterType;
    bool metric;
    const char* ratedHeight;  // first row of the advertised table
    const char* lash;
    const char* footnoteEnd;
  };
  const Case cases[] = {
      {"0", false, ".004", "Lash : Hyd", ".006\""},      {"1", true, ".100", "Lash : Hyd", ".15 mm"},
      {"3", false, ".011", "Lash : Hyd", "valve lash"},  {"2", true, ".267", "Lash : Hyd", "valve lash"},
      {"5", false, ".011", "Lash : .016", "valve lash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("lifter type ") + c.lifterType + (c.metric ? ", mm" : ", inch"));
    CardFixture f;
    HandTest(f, c.metric, c.lifterType);
    const CamCard card = LayOutCamCard(f.Gather());
    const OutputSeries table = MakeOutput(f.ctx, OutputMode::Report, "Int & Exh Duration Report", 0, true);
    EXPECT_EQ(table.Cell(0, 0), c.ratedHeight);
    ExpectLabels(card, {{12, c.lash}});
    ExpectLabels(card, {{17, std::string("Duration and events measured at ") + (c.metric ? "1 mm" : ".050\"") +
                                 " lift    Advertised duration and events measured at " + c.footnoteEnd}});
  }
}

TEST(CamCard, AnalysesLeaveTheMenuChoicesAsTheyWereAndTheCylinderAtOne) {
  CardFixture f;
  HandTest(f, false, "5");
  f.ctx.analysis.choices.reportDegreeLabels = 1;  // wheel readings: no row reads "TDC"
  f.ctx.analysis.choices.reportRowStep = 3;
  f.ctx.analysis.currentOutputName = "Int Cam Lift";
  f.reportCylinders = 2;
  const CamCardValues v = f.Gather();
  EXPECT_FALSE(v.liftAtTdc.intake.empty());  // read with dead-center labels
  EXPECT_FALSE(v.liftAtTdc.exhaust.empty());
  EXPECT_EQ(f.ctx.analysis.choices.reportDegreeLabels, 1);
  EXPECT_EQ(f.ctx.analysis.choices.reportRowStep, 3);
  EXPECT_EQ(f.ctx.analysis.currentOutputName, "Int Cam Lift");
  EXPECT_EQ(f.reportCylinders, 0);
}

TEST(CamCard, DrawingFollowsTheAreaWithTheCardsOwnAngleFactor) {
  CamCardValues v;
  struct Case {
    const char* label;
    double w, h;
  };
  for (const Case& c : {Case{"first size", kCardWidth, kCardHeight}, Case{"twice as large", 22800, 14370}}) {
    SCOPED_TRACE(c.label);
    const double s = c.w / kCardWidth;
    const CamCard card = LayOutCamCard(v, c.w, c.h);
    // The red leader at 75 degrees starts on the 1.1 r arc. With 3.14 / 180
    // instead of pi / 180 it lies 1 twip to the right and 0.3 lower; at 220
    // degrees on the blue arc the blue leader starts 2.2 twips left and 2.6
    // higher than a true 220 degrees would put it.
    ASSERT_EQ(card.lines.size(), 4u);
    EXPECT_NEAR(card.lines[0].x1, 6110.128 * s, 0.01 * s);
    EXPECT_NEAR(card.lines[0].y1, 3143.683 * s, 0.01 * s);
    EXPECT_NEAR(card.lines[0].x2 - card.lines[0].x1, 1000, 1e-9);  // leaders keep their length
    EXPECT_NEAR(card.lines[3].x1, 4376.878 * s, 0.01 * s);
    EXPECT_NEAR(card.lines[3].y1, 5776.099 * s, 0.01 * s);
    // The intake opening row sits upper left of the circle, right-aligned;
    // the exhaust opening row lower right.
    const CardText* intakeOpen = card.Label(4);
    EXPECT_NEAR(intakeOpen->left, 0.01 * c.w, 1e-9);
    EXPECT_NEAR(intakeOpen->top, 0.35 * c.h, 1e-9);
    EXPECT_EQ(intakeOpen->align, CardAlign::Right);
    EXPECT_NEAR(intakeOpen->width, 4000 * s, 1e-9);
    EXPECT_NEAR(intakeOpen->points, 12 * s, 1e-9);
    const CardText* exhaustOpen = card.Label(24);
    EXPECT_NEAR(exhaustOpen->left, 0.63 * c.w, 1e-9);
    EXPECT_NEAR(exhaustOpen->top, 0.81 * c.h, 1e-9);
    EXPECT_EQ(exhaustOpen->align, CardAlign::Left);
    // The arcs keep their angles whatever the size.
    ASSERT_EQ(card.arcs.size(), 4u);
    EXPECT_DOUBLE_EQ(card.arcs[1].fromRadians, 75 * 3.14 / 180);
    EXPECT_DOUBLE_EQ(card.arcs[1].toRadians, 320 * 3.14 / 180);
    EXPECT_NEAR(card.arcs[1].radius, 1.1 * 0.2 * c.h, 1e-9);
    EXPECT_EQ(card.arcs[3].colour, kCardWhite);
  }
}

TEST(CamCard, LogoOnlyWhenThePreferencesAskForIt) {
  for (int useLogo : {0, 1}) {
    SCOPED_TRACE(useLogo);
    CardFixture f;
    HandTest(f, false, "5");
    f.ctx.prefs.logoPath = "/nowhere/logo.bmp";
    f.ctx.prefs.SetItem(Preferences::UseLogo, useLogo);
    const CamCard card = LayOutCamCard(f.Gather());
    EXPECT_EQ(card.logoPath, useLogo ? "/nowhere/logo.bmp" : "");
  }
}

TEST(CamCardCli, PdfOfTheHandExampleMatchesItsGoldenText) {
  TempDir home;
  const std::string pdf = home.Path("card.pdf");
  CliRun r = RunCli(home, {"card", kExamples + "SBC-HAND", "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, pdf + ": cam card of SBC-HAND\n");
  if (!PdfToTextInstalled()) GTEST_SKIP() << "pdftotext is not installed";
  const std::string text = PdfText(pdf, "-layout");
  ASSERT_FALSE(text.empty()) << "the PDF holds no text";
  EXPECT_TRUE(MatchesGolden("reports", "cam_card_sbc_hand_pdf", text));
}

TEST(CamCardCli, PngAndUsage) {
  TempDir home;
  CliRun r = RunCli(home, {"card", kExamples + "SBC-HAND", "--png", home.Path("card.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = ReadFileBytes(home.Path("card.png")).value_or("");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The card alone at twice its window size: no title bar, frame or Print
  // button around it.
  auto word = [&](size_t at) {
    unsigned v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  EXPECT_EQ(word(16), static_cast<unsigned>(std::lround(kCardWidth * 2 / kTwipsPerPixel)));
  EXPECT_EQ(word(20), static_cast<unsigned>(std::lround(kCardHeight * 2 / kTwipsPerPixel)));
  EXPECT_EQ(RunCli(home, {"card", kExamples + "SBC-HAND"}).status, 1);
  EXPECT_EQ(RunCli(home, {"card", kExamples + "SBC-HAND", "--pdf", "a.pdf", "--png", "b.png"}).status, 1);
  EXPECT_EQ(RunCli(home, {"card", home.Path("none"), "--png", home.Path("x.png")}).status, 2);
}

}  // namespace
}  // namespace lobrix::testing
