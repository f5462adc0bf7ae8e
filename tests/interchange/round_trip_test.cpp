// A test's lobes written as Cam Dr and Comp Cams files and read back: the
// lift comes back within .0001 in and, placed at the installed centerline,
// the lobe analyses to the same centerline within 0.1 degree.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/make_output.h"
#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "interchange/cam_file_menus.h"
#include "interchange/cam_file_writer.h"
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

}  // namespace
}  // namespace lobrix
