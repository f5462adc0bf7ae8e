// A test's lobes written as Cam Dr and Comp Cams files and read back: the
// lift comes back within .0001 in and, placed at the installed centerline,
// the lobe analyses to the same centerline within 0.1 degree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/derivatives.h"
#include "analysis/make_output.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "interchange/cam_file_menus.h"
#include "interchange/cam_file_writer.h"
#include "interchange/import_settings.h"
#include "interchange/simulator_table.h"
#include "model/test_facts.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file centerline is a parabola through the lobe's top; the
    // analysis compared with it fits its centerline the same way.
    prefs_.SetItem(Preferences::NewCenterlineMethod, 1);
    ProgramFolder install(LOBRIX_INSTALL_DATA);
    ReadResult r =
        ReadTest(original_, ReadMode::Named, install.Path("camdata/EXAMPLES/SBC-HAND"), install, prefs_, dialogs_);
    ASSERT_TRUE(r.Ok());
    // The original's own analysis: its centerlines and lifts.
    AnalysisState state;
    CamTest copy = original_;
    AnalysisContext actx{copy, prefs_, state, dialogs_};
    MakeOutput(actx, OutputMode::IntakeSpecs, "", 0);
    MakeOutput(actx, OutputMode::ExhaustSpecs, "", 1);
    intake_ = state.Kind(LobeKind::Intake);
    exhaust_ = state.Kind(LobeKind::Exhaust);
  }

  // Writes the file and makes a test of it as the cam-file menu does, the
  // installed centerlines being the original's.
  CamTest WriteAndRead(int fileType, int kindRow) {
    CamTest test = original_;
    AnalysisState state;
    CamFileContext ctx{test, prefs_, state, dialogs_, folder_, {2026, 1, 2}};
    CamFileRequest request;
    request.fileType = fileType;
    request.fileTypeText = kindRow == 0 ? "Comp Cams Intake" : "Comp Cams Exhaust";
    request.baseName = "trip";
    request.folder = dir_.Root();
    request.companionFiles = 1;
    auto choice = SelectCamFileLobe(test, request, dialogs_);
    EXPECT_TRUE(choice);
    CamFileWriteResult w = WriteCamFile(ctx, request, *choice);
    EXPECT_TRUE(w.written);

    auto source = CamFileSourceOf(w.paths.at(0), dialogs_, DetectMessages::Shown);
    EXPECT_TRUE(source);
    CamFileMenuRows rows;
    rows.lifterType = 4;
    rows.kind = kindRow;
    rows.timing = {"1.5", "0", FormatPattern(intake_.centerline - 360, "###0.0####"),
                   "1.5", "0", FormatPattern(360 - exhaust_.centerline, "###0.0####")};
    if (source->TwoLobes()) rows.kind = 1;  // keep the installed exhaust centerline
    CamTest blank;
    CamFileImportContext ictx{blank, folder_, prefs_, dialogs_};
    auto imported = BuildImportedTest(ictx, *source, rows);
    EXPECT_TRUE(imported);
    return imported.value_or(CamTest{});
  }

  void ExpectSameLobe(CamTest& imported, LobeKind kind, const KindResults& original) {
    SCOPED_TRACE(KindName(kind));
    const Preferences& prefs = prefs_;
    ScriptedDialogs dialogs;
    AnalysisState state;
    AnalysisContext actx{imported, prefs, state, dialogs};
    MakeOutput(actx, kind == LobeKind::Intake ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary, "",
               kind == LobeKind::Intake ? 0 : 1);
    const KindResults& back = state.Kind(kind);
    EXPECT_NEAR(imported.SpecNumber(ForKind(kMaxLift, kind)), original.maxLift, .0006);  // "####.000"
    EXPECT_NEAR(back.maxLift, original.maxLift, .0001);
    EXPECT_NEAR(back.centerline, original.centerline, .1);
  }

  TempDir dir_;
  ProgramFolder folder_{dir_.Root()};
  Preferences prefs_;
  ScriptedDialogs dialogs_;
  CamTest original_;
  KindResults intake_;
  KindResults exhaust_;
};

TEST_F(RoundTrip, CamDrGivesBothLobesBack) {
  CamTest imported = WriteAndRead(0, 0);
  ExpectSameLobe(imported, LobeKind::Intake, intake_);
  ExpectSameLobe(imported, LobeKind::Exhaust, exhaust_);
}

TEST_F(RoundTrip, CompCamsGivesEachLobeBack) {
  CamTest intake = WriteAndRead(kCompCamsFileType, 0);
  ExpectSameLobe(intake, LobeKind::Intake, intake_);
  CamTest exhaust = WriteAndRead(kCompCamsFileType, 1);
  ExpectSameLobe(exhaust, LobeKind::Exhaust, exhaust_);
}

// ---- Every format, every kind of test ---------------------------------------

enum class TripFormat { CamDr, CompCamsIntake, CompCamsExhaust, Csv };

struct TripCase {
  const char* label;
  const char* test;  // an example of the installation
  bool recorded;     // as recording leaves it: first and last points and the summaries
  TripFormat format;
};

// What a lobe pair analyses to: lift, .050 events and lobe separation.
struct TripFigures {
  double lift[2] = {0, 0};
  double open[2] = {0, 0};
  double close[2] = {0, 0};
  double separation = 0;
};

TripFigures FiguresOf(const KindResults& in, const KindResults& ex) {
  TripFigures f;
  const KindResults* k[2] = {&in, &ex};
  for (size_t i = 0; i < 2; ++i) {
    const bool intake = i == 0;
    const KindResults& r = *k[i];
    f.lift[i] = r.maxLift;
    f.open[i] = (intake ? 360 : 180) - (r.startDeg + 2 * r.openIndex);
    f.close[i] = r.startDeg + 2 * r.closeIndex - (intake ? 540 : 360);
  }
  f.separation = ((in.centerline - 360) + (360 - ex.centerline)) / 2;
  return f;
}

// The round trip as lobrix-cli runs it: export, import with the installed
// rocker ratios, lashes and lifter type (the centerlines from the file
// where it carries them), then the lobe summaries of the imported test.
// The lift comes back within .0001 in, every .050 event within 0.1 degree
// and the lobe separation within 0.1 degree.
//
// The simulator table's own limit: it holds valve lift (rocker ratio
// applied, lash taken off) and no centerline, so its lift is compared as
// valve lift, its events are not compared (they lie at another height),
// and it is placed with the installed centerlines; its lobe separation
// comes from the columns themselves.
TEST(RoundTripTable, EveryFormatKeepsLiftEventsAndLobeSeparation) {
  const TripCase cases[] = {
      {"hand, Cam Dr", "SBC-HAND", false, TripFormat::CamDr},
      {"hand, Comp Cams intake", "SBC-HAND", false, TripFormat::CompCamsIntake},
      {"hand, Comp Cams exhaust", "SBC-HAND", false, TripFormat::CompCamsExhaust},
      {"hand, simulator table", "SBC-HAND", false, TripFormat::Csv},
      {"V8, Cam Dr", "SBC-V8", false, TripFormat::CamDr},
      {"V8, Comp Cams intake", "SBC-V8", false, TripFormat::CompCamsIntake},
      {"V8, Comp Cams exhaust", "SBC-V8", false, TripFormat::CompCamsExhaust},
      {"V8, simulator table", "SBC-V8", false, TripFormat::Csv},
      {"recorded, Cam Dr", "SBC-V8", true, TripFormat::CamDr},
      {"recorded, Comp Cams intake", "SBC-V8", true, TripFormat::CompCamsIntake},
      {"recorded, Comp Cams exhaust", "SBC-V8", true, TripFormat::CompCamsExhaust},
      {"recorded, simulator table", "SBC-V8", true, TripFormat::Csv},
  };
  for (const TripCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    ProgramFolder folder(dir.Root());
    Preferences prefs;
    prefs.SetItem(Preferences::NewCenterlineMethod, 1);
    ScriptedDialogs dialogs;
    ProgramFolder install(LOBRIX_INSTALL_DATA);
    CamTest original;
    ASSERT_TRUE(ReadTest(original, ReadMode::Named, install.Path(std::string("camdata/EXAMPLES/") + c.test), install,
                         prefs, dialogs)
                    .Ok());
    AnalysisState state;
    if (c.recorded) {
      // What recording leaves with each lobe.
      for (int i = 0; i < original.lobeCount; ++i) {
        LobeData& lobe = original.Lobe(i);
        double top = 0;
        for (int p = 1; p <= lobe.pointCount; ++p) top = std::max(top, ParseLeadingNumber(lobe.Point(p).lift));
        FindFirstLastPointGraphMarkers(top, lobe, dialogs);
      }
      AnalysisContext actx{original, prefs, state, dialogs};
      SummarizeAllLobes(actx);
    }

    // Export.
    CamFileContext ctx{original, prefs, state, dialogs, folder, {2026, 1, 2}};
    CamFileRequest request;
    request.companionFiles = 1;
    request.lobeToUseText = "Cylinder 1";
    const bool compCams = c.format == TripFormat::CompCamsIntake || c.format == TripFormat::CompCamsExhaust;
    const LobeKind only = c.format == TripFormat::CompCamsExhaust ? LobeKind::Exhaust : LobeKind::Intake;
    if (compCams) {
      request.fileType = kCompCamsFileType;
      request.fileTypeText = only == LobeKind::Intake ? "Comp Cams Intake" : "Comp Cams Exhaust";
    }
    auto choice = SelectCamFileLobe(original, request, dialogs);
    ASSERT_TRUE(choice);
    if (compCams && IsElectronicsTest(original)) {
      // The lobe of that kind in cylinder 1.
      for (int i = 0; i < original.lobeCount; ++i)
        if (KindOfLobe(original.Lobe(i)) == only && CylinderAfterLastBlank(original.Lobe(i).name) == 1) {
          request.lobeToUse = i;
          break;
        }
    }
    auto plan = PlanCamFile(ctx, request, *choice);
    ASSERT_TRUE(plan);
    const CamFileContent& content = plan->content;
    // A recorded lobe starts its rows some way into its table.
    if (c.recorded) {
      EXPECT_GT(content.rowOffset, 0);
    }
    const TripFigures before =
        FiguresOf(content.Kind(LobeKind::Intake).results, content.Kind(LobeKind::Exhaust).results);
    std::string bytes = plan->files.front().second;
    if (c.format == TripFormat::Csv) bytes = FormatSimulatorCsv(BuildSimulatorTable(content));
    const std::string path = dir.Path("trip.out");
    ASSERT_EQ(WriteFileAtomic(path, bytes), "");

    // Import, installed as the original.
    auto source = CamFileSourceOf(path, dialogs, DetectMessages::Shown);
    ASSERT_TRUE(source);
    ImportSettingsRequest given;
    given.lifterType = ListIndex(original, kLifterType);
    given.rockerRatio = std::array<std::string, 2>{original.Spec(kRockerRatio), original.Spec(kRockerRatio.Exhaust())};
    given.lash = std::array<std::string, 2>{original.Spec(kValveLash), original.Spec(kValveLash.Exhaust())};
    if (c.format == TripFormat::Csv) {
      given.rockerRatio = std::array<std::string, 2>{"1", "1"};
      given.lash = std::array<std::string, 2>{"0", "0"};
      given.centerline = std::array<std::string, 2>{ShortNumber(content.Kind(LobeKind::Intake).results.centerline - 360),
                                                    ShortNumber(360 - content.Kind(LobeKind::Exhaust).results.centerline)};
    }
    if (compCams) given.kindRow = only == LobeKind::Intake ? 0 : 1;
    ImportSettings settings = ResolveImportSettings(*source, SettingsCarriedBy(*source), given);
    // The simulator table's exhaust follows its columns' lobe separation.
    if (c.format == TripFormat::Csv) settings.rows.kind = 0;
    CamTest blank;
    CamFileImportContext ictx{blank, folder, prefs, dialogs};
    auto imported = BuildImportedTest(ictx, *source, settings.rows);
    ASSERT_TRUE(imported);

    // Summary.
    AnalysisState back;
    AnalysisContext bctx{*imported, prefs, back, dialogs};
    for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust})
      if (imported->Lobe(kind == LobeKind::Intake ? 0 : 1).pointCount > 0)
        MakeOutput(bctx, kind == LobeKind::Intake ? OutputMode::IntakeSummary : OutputMode::ExhaustSummary, "",
                   kind == LobeKind::Intake ? 0 : 1);
    const TripFigures after = FiguresOf(back.Kind(LobeKind::Intake), back.Kind(LobeKind::Exhaust));
    for (size_t k = 0; k < 2; ++k) {
      const LobeKind kind = k == 0 ? LobeKind::Intake : LobeKind::Exhaust;
      if (compCams && kind != only) continue;
      SCOPED_TRACE(KindName(kind));
      if (c.format == TripFormat::Csv) {
        const CamFileKind& from = content.Kind(kind);
        EXPECT_NEAR(after.lift[k], from.rockerRatio * before.lift[k] - from.lash, .0001);
        continue;
      }
      EXPECT_NEAR(after.lift[k], before.lift[k], .0001);
      EXPECT_NEAR(after.open[k], before.open[k], .1);
      EXPECT_NEAR(after.close[k], before.close[k], .1);
    }
    if (!compCams) {
      EXPECT_NEAR(after.separation, before.separation, .1);
    }
  }
}

}  // namespace
}  // namespace lobrix
