// The recording window and the tester specs window bound to their rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "shell/app_context.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/acquisition/recording_window.h"
#include "ui/acquisition/tester_specs_window.h"
#include "ui/acquisition/wheel_window.h"

namespace lobrix {
namespace {

// Each test gets its own program folder under a temporary home, with the SBC-V8 example read as
// the current test and the scripted dialogs attached to the context.
struct Desk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;

  // The folder must be prepared before the context is built on it, and the example can only be
  // read once the context exists. Clear comes last, so messages from loading never reach a test's
  // checks.
  Desk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    ReadTest(*ctx, ReadMode::Named, std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8");
    dialogs.Clear();
  }
};

TEST(RecordingWindow, ShowsTheLobeAndItsReadingsAndRecordsWithTheKeys) {
  Desk d;
  d.ctx->test.SetSpec(kTdcMethod, "0");
  d.ctx->test.SetSpec(kCamTiming, "106");
  d.ctx->prefs.SetItem(Preferences::CylinderDifference, 4);
  // The encoder counts the way the cam turns.
  d.ctx->test.SetSpec(kRotationSense, "0");
  d.ctx->test.SetSpec(kEncoderAtRear, "1");
  ui::RecordingRunState run;
  ui::RecordingWindow w(*d.ctx, run);
  EXPECT_EQ(w.windowTitle(), "Tervane Readings: Intake 1");
  EXPECT_FALSE(w.TdcAction()->isVisible());
  // The sample's middle value is the rotation in degrees and the last is the lift. The readouts
  // show the lift with six decimals and no leading zero (.012300) and the rotation with two
  // (12.50).
  w.FeedSample({{}, 12.5, 0.0123});
  EXPECT_EQ(w.LiftReadout()->text(), ".012300");
  EXPECT_EQ(w.RotationReadout()->text(), "12.50");
  EXPECT_DOUBLE_EQ(w.Wheel()->Pointer(), 12.5);  // the wheel follows the rotation
  EXPECT_EQ(w.BottomLine()->text().toStdString(),
            "Updating Display Only (not recording).  Press <F1> with lifter on base circle to start a test.");

  w.Key(RecordKey::Record);
  EXPECT_EQ(w.RecordAction()->text(), "Stop Recording (F2)");
  // Samples go half a degree apart from 20 degrees, up to 900 of them, and the loop stops as soon
  // as the session stops recording. The lift is a raised cosine that is non-zero only where the
  // degree modulo 360 lies between 110 and 250. For example, 180 gives x = 0 and a lift of 0.4,
  // and 145 gives x = -0.5 and a lift of 0.2.
  for (int i = 0; i < 900 && w.Session().Recording(); ++i) {
    double deg = 20 + 0.5 * i;
    double x = (std::fmod(deg, 360.0) - 180) / 70;
    double lift = std::abs(x) >= 1 ? 0 : 0.2 * (1 + std::cos(3.14159265358979 * x));
    w.FeedSample({{}, deg, lift});
  }
  // Recording ends by itself on this run, with no second key press.
  EXPECT_FALSE(w.Session().Recording());
  // The run is turned into the lobe from the event loop.
  QApplication::processEvents();
  EXPECT_EQ(w.RecordAction()->text(), "Record (F1)");
  // The centre line worked out from the recorded lobe must fall within half a degree of the cam
  // timing of 106 set above.
  EXPECT_NEAR(ParseLeadingNumber(d.ctx->test.Current().summary[LobeSummary::CenterLine]), 106, 0.5);
  EXPECT_TRUE(d.ctx->test.changed);
}

TEST(TesterSpecsWindow, NewTestModeShowsTheMasterValuesAndHidesByBoxType) {
  Desk d;
  ASSERT_EQ(WriteFileAtomic(d.ctx->folder.Path(kMasterSpecsFile), "0\r\n1000\r\n0\r\n2500\r\n0\r\nbench\r\n2\r\n1\r\n"),
            "");
  // The editors are filled from the master values read back from the file just written, not from
  // the current test's specs.
  TesterValues master{};
  ASSERT_TRUE(ReadMasterSpecs(d.ctx->folder, master));
  ui::TesterSpecsWindow w(*d.ctx, master, TesterMode::NewTest);
  EXPECT_EQ(w.windowTitle(), "Cam Tester Specs");
  auto* description = qobject_cast<QLineEdit*>(w.Editor(kTesterDescription));
  ASSERT_TRUE(description);
  EXPECT_EQ(description->text(), "bench");
  auto* box = qobject_cast<QComboBox*>(w.Editor(kBoxType));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_TRUE(w.Editor(kEncoderLines)->isHidden());
  // Setting the index alone does not emit activated in Qt, so the user's pick is copied by
  // emitting it by hand. That signal is what shows or hides the items for the box type.
  box->setCurrentIndex(0);
  emit box->activated(0);
  EXPECT_FALSE(w.Editor(kEncoderLines)->isHidden());
  // Only the box type changed: closing asks nothing.
  w.accept();
  // The streamed message is only evaluated when the check fails, so front() is never read from an
  // empty transcript.
  EXPECT_TRUE(d.dialogs.Transcript().empty()) << d.dialogs.Transcript().front().text;
}

// Blank specs ("-9999") show as empty boxes, the lift pulses as 1000, and
// leaving the window checks no hidden item and no blank one.
TEST(TesterSpecsWindow, BlanksShowAsDefaultsAndLeavingWarnsOfNothing) {
  Desk d;
  // Every tester spec gets the blank marker, including the ones the window hides.
  for (int i = 0; i < kTesterSpecCount; ++i) d.ctx->test.SetSpec(kTesterSpecMenu, i, "-9999");
  TesterValues master{};
  ui::TesterSpecsWindow w(*d.ctx, master, TesterMode::CurrentTest);
  for (SpecId spec : {kEncoderLines, kTesterDescription}) {
    auto* line = qobject_cast<QLineEdit*>(w.Editor(spec));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "") << spec.item;
  }
  auto* lift = qobject_cast<QLineEdit*>(w.Editor(kLiftPulsesPerMm));
  ASSERT_TRUE(lift);
  // The lift pulses box is hidden and still holds 1000 in place of the blank.
  EXPECT_TRUE(lift->isHidden());
  EXPECT_EQ(lift->text(), "1000");
  w.reject();
  EXPECT_TRUE(d.dialogs.Messages().empty()) << d.dialogs.Messages().front();
  // Leaving with reject writes nothing back, so the spec keeps its blank marker.
  EXPECT_EQ(d.ctx->test.Spec(kEncoderLines), "-9999");
}

}  // namespace
}  // namespace lobrix
