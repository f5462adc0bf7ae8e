// Widget tests of the Test/Cam setup and Preferences windows on the
// offscreen platform, answered through the scripted Dialogs. The
// QApplication comes from the environment of the main window tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "setup/cam_layouts.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/forms/input_screen_widgets.h"
#include "ui/setup/preferences_window.h"
#include "ui/setup/test_setup_window.h"

namespace lobrix {
namespace {

// No test is read, so each window starts from the spec values the test sets. The run flags outlive
// the window, which lets a test check what was recorded in them.
struct SetupDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;
  SetupRunFlags flags;

  SetupDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
  }
};

// The user picks entry `index` of a drop-down.
void Pick(QComboBox* list, int index) {
  // setCurrentIndex does not emit activated, so the user's pick is copied by emitting it by hand.
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The user types into a box and leaves it.
void TypeAndLeave(QLineEdit* box, const QString& text) {
  // The focus events are sent straight to the box and are handled before this returns. The
  // window's checks on leaving have therefore already run when the caller looks.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(box, &in);
  box->setText(text);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
}

// The screen maps a spec to its control index, and the controls give the widget at that index.
QComboBox* ListOf(ui::TestSetupWindow& w, SpecId id) { return w.Controls().List(w.Screen().IndexOf(id)); }
QLineEdit* BoxOf(ui::TestSetupWindow& w, SpecId id) { return w.Controls().Box(w.Screen().IndexOf(id)); }

TEST(TestSetupWindow, CamDesignsSaveAndDeleteByName) {
  SetupDesk d;
  // Data type 14 with no encoder index shows the electronic group.
  d.ctx->test.SetSpec(kDataType, "14");
  d.ctx->test.SetSpec(kEncoderIndex, kNoEncoderIndex);
  ui::TestSetupWindow w(*d.ctx, d.flags);
  w.show();
  EXPECT_TRUE(w.ElectronicGroup()->isVisible());
  QComboBox* design = ListOf(w, kCamDesign);
  ASSERT_GE(design->count(), 10);
  EXPECT_EQ(design->itemText(0), "Custom");
  EXPECT_EQ(design->itemText(1), "Chevrolet Small Block V8");

  // Picking a built-in layout copies its specs into the test. The message joins the names of the
  // updated groups.
  Pick(design, 3);  // the Ford V8
  EXPECT_EQ(d.dialogs.Messages().back(),
            "Lifter Bore Angle Details, Camshaft Layout Details, See Plus Version DetailsSpecs have been updated.");
  EXPECT_EQ(d.ctx->test.Spec(kFiringOrder), "1-5-4-8-6-3-7-2");
  EXPECT_EQ(w.DesignName(), "Ford 289/302 V8");

  // Two user layouts, the second one chosen after its save.
  for (const char* name : {"Shop A", "Shop B"}) {
    // The name is queued before the click, because the save asks for it within the click.
    d.dialogs.ExpectInput("Enter the name for this set of specs", name);
    w.findChild<QPushButton*>("cmdSave")->click();
  }
  EXPECT_EQ(w.DesignName(), "Shop B");
  EXPECT_EQ(design->itemText(design->count() - 1), "Shop B");

  // Deleting "Shop A" keeps "Shop B" chosen although its place moves up.
  w.findChild<QPushButton*>("cmdDelete")->click();
  // The delete list starts with the cancel entry and then lists only the user layouts, which gives
  // three entries for two saves.
  QListWidget* list = w.DeleteList();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "Cancel Deleting");
  // Entry 2 is the layout in use. It is refused with a message and no question is asked.
  emit list->itemClicked(list->item(2));
  EXPECT_EQ(d.dialogs.Messages().back(), "You can not delete the Layout you are currently using.");
  d.dialogs.ExpectQuestion("Delete Layout: Shop A", Answer::Yes);
  emit list->itemClicked(list->item(1));
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(w.DesignName(), "Shop B");
  EXPECT_EQ(design->currentText(), "Shop B");
  EXPECT_EQ(ListLayouts(d.ctx->folder).names.back(), "Shop B");
  EXPECT_TRUE(d.dialogs.AllAnswered());
}

// The data type starts as hand-measured, which cannot be changed to type 14.
TEST(TestSetupWindow, RefusedTypeChangeRestoresTheChoice) {
  SetupDesk d;
  d.ctx->test.SetSpec(kDataType, "0");
  ui::TestSetupWindow w(*d.ctx, d.flags);
  w.show();
  EXPECT_FALSE(w.ElectronicGroup()->isVisible());
  QComboBox* type = ListOf(w, kDataType);
  Pick(type, 14);
  EXPECT_EQ(type->currentIndex(), 0);
  EXPECT_EQ(d.ctx->test.Spec(kDataType), "0");
  // rfind with position 0 matches only at the start, so this checks that the message begins with
  // the text.
  EXPECT_EQ(d.dialogs.Messages().back().rfind("You can NOT change the 'Type of Cam Data' from 'Measured by Hand'", 0),
            0u);

  // Lobes from specs: the captions follow the type and the advance is worked out.
  d.dialogs.ExpectQuestion("from 'Measured by Hand' to 'Create from Cam Specs'", Answer::Yes);
  Pick(type, 3);
  EXPECT_EQ(d.ctx->test.Spec(kDataType), "3");
  EXPECT_EQ(w.Controls().Caption(w.Screen().IndexOf(kSpecDuration))->text(), "Advertised Duration");
  // The expected values keep the sum of the two typed centre lines, 220: 110 plus 2 for intake
  // gives 112, and 110 minus 2 for exhaust gives 108. The advance text is rewritten with one
  // decimal.
  TypeAndLeave(BoxOf(w, kCenterline), "106");
  TypeAndLeave(BoxOf(w, kCenterline.Exhaust()), "114");
  TypeAndLeave(BoxOf(w, kAdvance), "2 Retard");
  EXPECT_EQ(BoxOf(w, kAdvance)->text(), "2.0 Retard");
  EXPECT_EQ(BoxOf(w, kCenterline)->text(), "112");
  EXPECT_EQ(d.ctx->test.Spec(kCenterline.Exhaust()), "108");
}

TEST(TestSetupWindow, LeaveCheckWarnsAndRestores) {
  SetupDesk d;
  d.ctx->test.SetSpec(kValveLash, ".012");
  ui::TestSetupWindow w(*d.ctx, d.flags);
  w.show();
  // A lash of .5 is above .04. The warning comes up, and both the box and the spec go back to
  // .012.
  TypeAndLeave(BoxOf(w, kValveLash), ".5");
  EXPECT_EQ(d.dialogs.Transcript().back().title, "Warning");
  EXPECT_EQ(d.dialogs.Messages().back(), "Intake Valve Lash = .5.  Value must be between  0 and  .04 .");
  EXPECT_EQ(BoxOf(w, kValveLash)->text(), ".012");
  EXPECT_EQ(d.ctx->test.Spec(kValveLash), ".012");
  TypeAndLeave(BoxOf(w, kValveLash), "0.020");
  // The stored text drops the leading zero and the trailing zero.
  EXPECT_EQ(d.ctx->test.Spec(kValveLash), ".02");
  EXPECT_TRUE(d.ctx->test.changed);
}

TEST(TestSetupWindow, BackOkRunsTheClosingChecks) {
  SetupDesk d;
  d.ctx->test.SetSpec(kDataType, "0");
  d.ctx->test.SetSpec(kDegreeStep, "5");  // 10 degrees
  d.ctx->test.SetSpec(kSmoothing, "0");
  ui::TestSetupWindow w(*d.ctx, d.flags);
  w.show();
  // Cancel to the smoothing advice keeps the window open.
  d.dialogs.ExpectQuestion("It is recommended that you use 'Less than Std' smoothing", Answer::Cancel);
  w.BackOk();
  EXPECT_TRUE(w.isVisible());
  // The advice was marked as given in the run flags, so the second BackOk asks nothing and closes
  // the window as accepted.
  w.BackOk();  // asked once per run
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(d.flags.smoothingAdviceGiven);
}

// The preferences are written to the file, so what Ok saves can be read back and compared.
struct PrefsDesk : SetupDesk {
  PrefsDesk() {
    ctx->test.testName = "SBC-HAND";
    ctx->test.SetSpec(kValveLash, ".010");
    ctx->prefs.userLiftTexts = {".050", ".003", ".004", ".006", ".015", ".020"};
    ctx->prefs.SetItem(Preferences::StandardLifts, 1);
    EXPECT_EQ(WritePreferences(ctx->folder, ctx->prefs), "");
  }
};

TEST(PreferencesWindow, SwitchingToMillimetres) {
  PrefsDesk d;
  ui::PreferencesWindow w(*d.ctx);
  w.show();
  EXPECT_TRUE(w.UserLift(0)->isEnabled());
  Pick(w.ItemList(Preferences::LiftUnit), 1);
  // The user lift .050 in becomes 1.27 mm (.050 × 25.4), and the EZ increments are listed in
  // millimetres.
  EXPECT_EQ(w.UserLift(0)->text(), "1.27");
  EXPECT_EQ(w.ItemList(Preferences::EzIncrement)->itemText(0), ".025 mm");
  EXPECT_NE(w.LiftsNote()->text().indexOf(".80 mm"), -1);

  d.dialogs.ExpectQuestion("Are you sure you want to switch from English to Metric units?", Answer::Yes);
  // Ok asks for the unit switch, and on Yes it converts the test's valve lash: .010 in × 25.4 =
  // .254, shown as .25.
  w.Ok();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_TRUE(d.ctx->prefs.metric);
  EXPECT_EQ(d.ctx->test.Spec(kValveLash), ".25");
  Preferences read;
  ASSERT_TRUE(ReadPreferences(d.ctx->folder, read));
  EXPECT_TRUE(read.metric);
  EXPECT_EQ(read.userLiftTexts[0], "1.27");
}

TEST(PreferencesWindow, NoToTheUnitQuestionKeepsTheWindowOpen) {
  PrefsDesk d;
  ui::PreferencesWindow w(*d.ctx);
  w.show();
  Pick(w.ItemList(Preferences::LiftUnit), 1);
  d.dialogs.ExpectQuestion("Are you sure you want to switch", Answer::No);
  // On No, Ok closes nothing and puts the unit list, the lift texts and the increments back in
  // inches. The preferences and the test are left unchanged.
  w.Ok();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.ItemList(Preferences::LiftUnit)->currentIndex(), 0);
  EXPECT_EQ(w.UserLift(0)->text(), ".050");
  EXPECT_EQ(w.ItemList(Preferences::EzIncrement)->itemText(0), ".0010 in");
  EXPECT_FALSE(d.ctx->prefs.metric);
  EXPECT_EQ(d.ctx->test.Spec(kValveLash), ".010");

  // A user lift out of its range comes back with the warning.
  TypeAndLeave(w.UserLift(1), "1.5");
  EXPECT_EQ(d.dialogs.Messages().back(), "Lift = 1.5.  Value must be between .002 and 1.000 .");
  EXPECT_EQ(w.UserLift(1)->text(), ".003");

  // Esc restarts the help tips.
  d.ctx->run.config.tipFlags[3] = 2;
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Esc clears the tip flag and shows a message, and the window stays open.
  QApplication::sendEvent(&w, &esc);
  EXPECT_EQ(d.dialogs.Messages().back(), "Info Tips will start being displayed again.");
  EXPECT_EQ(d.ctx->run.config.tipFlags[3], 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(d.dialogs.AllAnswered());
}

}  // namespace
}  // namespace lobrix
