// Widget tests of the degree-wheel screen and EZ Data Entry on the
// offscreen platform, answered through the scripted Dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "model/lobe_naming.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "ui/acquisition/ez_entry_window.h"
#include "ui/acquisition/wheel_window.h"
#include "ui/forms/input_screen_widgets.h"

namespace lobrix {
namespace {

// A hand test of one cylinder on a quadrant wheel with 2-degree steps.
struct WheelDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;

  WheelDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    CamTest& t = ctx->test;
    t.SetSpec(kDataType, "0");
    t.SetSpec(kDegreeStep, "0");
    t.SetSpec(kWheelType, "1");
    t.SetSpec(kWheelOnCam, "0");
    t.SetLobeCount(2);
    t.Lobe(0).name = "Intake #1";
    t.Lobe(1).name = "Exhaust #1";
    // Lobe 1 is the current lobe for the wheel and EZ windows.
    t.SetCurrentLobe(1);
    ctx->run.testLoaded = true;
  }
};

void Pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

void TypeAndLeave(QLineEdit* box, const QString& text) {
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(box, &in);
  box->setText(text);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(box, &out);
}

// Sends only a key press, with no release, straight to the widget and whatever its focus.
void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent k(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &k);
}

QComboBox* ListOf(ui::WheelWindow& w, SpecId id) { return w.Controls().List(w.ControlOf(id)); }
QLineEdit* BoxOf(ui::WheelWindow& w, SpecId id) { return w.Controls().Box(w.ControlOf(id)); }

// Binary mode keeps the CRLF line ends the operator file is checked for.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WheelWindow, GeneratesTheColumnFromTheEntries) {
  WheelDesk d;
  ui::WheelWindow w(*d.ctx, WheelMode::Generate);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Generate Degree Wheel Readings");
  EXPECT_EQ(ListOf(w, kWheelSide)->count(), 4);
  EXPECT_EQ(ListOf(w, kWheelStepChoice)->currentText(), "2");
  EXPECT_EQ(ListOf(w, kWheelDuration)->currentText(), "250");
  EXPECT_EQ(w.PreviewLabel()->text(), "");

  TypeAndLeave(BoxOf(w, kWheelFirstReading), "40");
  // The side is picked after the first reading, and the preview fills in only once both are set.
  // It counts down 2 degrees from 40 BTDC and ends at 30 ABDC.
  Pick(ListOf(w, kWheelSide), 0);
  EXPECT_EQ(w.PreviewLabel()->text(), "40 btdc, 38 btdc, 36 btdc ... 30 abdc");
  w.OperatorBox()->setCurrentText("Joe");
  w.Ok();
  EXPECT_EQ(w.Outcome(), GenerateOutcome::Generated);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const LobeData& lobe = d.ctx->test.Current();
  // A duration of 250 in 2-degree steps gives 250 / 2 + 1 = 126 points. The first is 360 − 40 =
  // 320 and the last is 320 + 250 = 570, which is 30 past 540, the ABDC point.
  ASSERT_EQ(lobe.pointCount, 126);
  EXPECT_EQ(lobe.Point(1).degree, "320");
  EXPECT_EQ(lobe.Point(126).degree, "570");
  EXPECT_EQ(d.ctx->test.Spec(kWheelFirstReading), "40");
  EXPECT_EQ(d.ctx->test.Spec(kWheelOperator), "Joe");
  EXPECT_TRUE(d.ctx->test.changed);
  // The operator's name is also written as the first line of operator.qvx.
  EXPECT_EQ(FileText(d.root + "/operator.qvx").substr(0, 5), "Joe\r\n");
}

TEST(WheelWindow, NotEnoughInformationKeepsTheScreenOpen) {
  WheelDesk d;
  ui::WheelWindow w(*d.ctx, WheelMode::Generate);
  w.show();
  TypeAndLeave(BoxOf(w, kWheelFirstReading), "40");  // no side chosen
  w.Ok();
  // Only the one message comes up. The screen stays open and no points are made.
  EXPECT_EQ(d.dialogs.Messages(),
            std::vector<std::string>{
                "Degree Wheel Readings can NOT be generated because you have not entered enough information."});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(d.ctx->test.Current().pointCount, 0);
}

TEST(WheelWindow, FindTdcWalksTheSixSteps) {
  WheelDesk d;
  ui::WheelWindow w(*d.ctx, WheelMode::FindTdc);
  w.show();
  QApplication::processEvents();  // no method stored: nothing is asked
  EXPECT_EQ(w.windowTitle(), "Find TDC");
  EXPECT_EQ(w.Tdc().currentStep, 1);
  // Step 1 is the method, and the zero list stays disabled until a method is picked.
  EXPECT_FALSE(ListOf(w, kTdcStepZero)->isEnabled());

  Pick(ListOf(w, kTdcStepMethod), 0);
  EXPECT_TRUE(ListOf(w, kTdcStepZero)->isEnabled());
  EXPECT_FALSE(BoxOf(w, kTdcStepBtdc)->isEnabled());
  Pick(ListOf(w, kTdcStepZero), 1);
  TypeAndLeave(BoxOf(w, kTdcStepBtdc), "20");
  TypeAndLeave(BoxOf(w, kTdcStepAtdc), "18");
  // With the method, the zero choice and both readings entered, the walk is at step 5.
  EXPECT_EQ(w.Tdc().currentStep, 5);
  // The midpoint is half the difference of the readings: (20 − 18) / 2 = 1 ATDC.
  EXPECT_EQ(w.MidpointLabel()->text(), "1  ATDC");

  // A reading outside the quadrant wheel's 0 to 90 is refused.
  TypeAndLeave(BoxOf(w, kTdcStepAtdc), "95");
  ASSERT_FALSE(d.dialogs.Messages().empty());
  EXPECT_EQ(d.dialogs.Messages().back(), "4) Enter Reading at .050\", ATDC = 95.  Value must be between  0 and  90 .");
  EXPECT_EQ(BoxOf(w, kTdcStepAtdc)->text(), "18");

  // Switching to the piston stop asks, and reads the second method's captions.
  d.dialogs.ExpectQuestion("By changing the 'Method to Determine TDC'", Answer::Yes);
  // Changing the method asks first. On Yes, the captions change to the piston-stop ones.
  Pick(ListOf(w, kTdcStepMethod), 1);
  EXPECT_EQ(w.Controls().Caption(w.ControlOf(kTdcStepBtdc))->text(), "3) Enter Reading at Piston Stop, BTDC");

  Pick(ListOf(w, kTdcStepMidpoint), 1);
  Pick(ListOf(w, kTdcStepPointer), 1);
  // The midpoint and pointer picks finish the walk, and the wheel picture's pointer goes to 0.
  EXPECT_EQ(w.Tdc().currentStep, kTdcDone);
  EXPECT_DOUBLE_EQ(w.Picture()->Pointer(), 0);

  // Cancel in Find TDC keeps nothing.
  w.reject();
  // reject drops every entry, so no TDC spec is stored.
  EXPECT_EQ(d.ctx->test.Spec(kTdcStepBtdc), "");
}

TEST(WheelWindow, FindTdcOkKeepsTheEntriesAndAsksNextTime) {
  WheelDesk d;
  {
    ui::WheelWindow w(*d.ctx, WheelMode::FindTdc);
    w.show();
    Pick(ListOf(w, kTdcStepMethod), 0);
    Pick(ListOf(w, kTdcStepZero), 1);
    TypeAndLeave(BoxOf(w, kTdcStepBtdc), "20");
    w.Ok();
  }
  EXPECT_EQ(d.ctx->test.Spec(kTdcStepBtdc), "20");
  // The question has to be queued before the window is built. It is asked from the event loop once
  // the window is shown, so processEvents runs it.
  d.dialogs.ExpectQuestion("Do you want to keep the settings", Answer::No);
  ui::WheelWindow again(*d.ctx, WheelMode::FindTdc);
  again.show();
  QApplication::processEvents();
  EXPECT_TRUE(d.dialogs.AllAnswered());
  // Answering No starts the walk again from step 1 with empty boxes.
  EXPECT_EQ(again.Tdc().currentStep, 1);
  EXPECT_EQ(BoxOf(again, kTdcStepBtdc)->text(), "");
}

// A lobe of five points with lifts on the first two.
struct EzDesk : WheelDesk {
  // The hooks stand in for the main grid. The selected row and the top row live in these fields,
  // and written counts each lift written back.
  int gridRow = 3, gridTop = 1, written = 0;
  ui::EzGridHooks Hooks() {
    ui::EzGridHooks h;
    h.currentRow = [this] { return gridRow; };
    h.topRow = [this] { return gridTop; };
    h.selectRow = [this](int row, int top) {
      gridRow = row;
      gridTop = top;
    };
    h.liftWritten = [this](int) { ++written; };
    return h;
  }
  EzDesk() {
    LobeData& lobe = ctx->test.Current();
    lobe.SetPointCount(5);
    // The points are at 320 to 328 degrees, 2 apart. Only the first two have lifts.
    for (int i = 1; i <= 5; ++i) lobe.Point(i).degree = std::to_string(318 + 2 * i);
    lobe.Point(1).lift = ".010";
    lobe.Point(2).lift = ".014";
  }
};

TEST(EzEntryWindow, KeysNudgeEstimateAndMove) {
  EzDesk d;
  ui::EzEntryWindow w(*d.ctx, d.Hooks());
  w.show();
  EXPECT_EQ(w.windowTitle(), "EZ Data Entry");
  EXPECT_EQ(w.PointList()->count(), 5);
  EXPECT_EQ(w.PointList()->item(0)->text(), "1    40 BTDC");
  EXPECT_EQ(w.Row(), 3);

  Press(w.KeyCatcher(), Qt::Key_Insert);
  // Insert extends the last two lifts in a straight line: .014 + (.014 − .010) = .018.
  EXPECT_EQ(d.ctx->test.Current().Point(3).lift, ".018");
  Press(w.KeyCatcher(), Qt::Key_Right);
  // Each arrow press moves the lift by .001: Right gives .019, and Left twice gives .017.
  EXPECT_EQ(d.ctx->test.Current().Point(3).lift, ".019");
  Press(w.KeyCatcher(), Qt::Key_Left);
  Press(w.KeyCatcher(), Qt::Key_Left);
  EXPECT_EQ(d.ctx->test.Current().Point(3).lift, ".017");
  EXPECT_EQ(w.LiftBox()->text(), ".017");
  // There are four writes, one for each key that changed the lift.
  EXPECT_EQ(d.written, 4);
  EXPECT_TRUE(d.ctx->run.mainScreen.specsChanged);

  Press(w.KeyCatcher(), Qt::Key_Down);
  EXPECT_EQ(d.gridRow, 4);
  // Keypad 0 estimates like Insert, from rows 2 and 3: .017 + .003 = .020.
  Press(w.KeyCatcher(), Qt::Key_0, Qt::KeypadModifier);
  EXPECT_EQ(d.ctx->test.Current().Point(4).lift, ".020");
  Press(w.KeyCatcher(), Qt::Key_Down);
  Press(w.KeyCatcher(), Qt::Key_Down);  // past the last point: stays
  EXPECT_EQ(w.Row(), 5);
  // Row 5 is estimated from rows 3 and 4: .020 + .003 = .023.
  Press(w.KeyCatcher(), Qt::Key_Insert);  // row 4 filled, row 3 filled
  EXPECT_EQ(d.ctx->test.Current().Point(5).lift, ".023");
  EXPECT_TRUE(d.dialogs.Messages().empty());
}

// Tab never leaves the keys on a button: wherever it goes, the arrows still
// move through the points.
TEST(EzEntryWindow, KeysStillWorkAfterTab) {
  EzDesk d;
  ui::EzEntryWindow w(*d.ctx, d.Hooks());
  w.show();
  ASSERT_EQ(w.Row(), 3);
  for (int tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    // Before any focus is set, the first Tab is sent to the window itself.
    QWidget* from = w.focusWidget() ? w.focusWidget() : &w;
    QTest::keyClick(from, Qt::Key_Tab);
    QWidget* focus = w.focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(focus)) << focus->objectName().toStdString();
    const int row = w.Row();
    // The arrow is picked so the row can always move: Down below the last point, and Up at it.
    QTest::keyClick(focus, row < 5 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(w.Row(), row);
  }
}

TEST(EzEntryWindow, TypedLiftOutOfRangeComesBack) {
  EzDesk d;
  ui::EzEntryWindow w(*d.ctx, d.Hooks());
  w.show();
  w.SelectPoint(2);
  // 3.5 is above the limit of 3, so the box and the point go back to .014.
  TypeAndLeave(w.LiftBox(), "3.5");
  EXPECT_EQ(d.dialogs.Messages(), std::vector<std::string>{"Valve Lift = 3.5.  Value must be between  0 and  3 ."});
  EXPECT_EQ(w.LiftBox()->text(), ".014");
  EXPECT_EQ(d.ctx->test.Current().Point(2).lift, ".014");
  TypeAndLeave(w.LiftBox(), ".25");
  // A typed lift is stored with three decimals.
  EXPECT_EQ(d.ctx->test.Current().Point(2).lift, ".250");
  w.SelectPoint(4);  // row 4 with a blank row 3 above: no estimate
  // Row 3 is still blank, so there are not two rows above to estimate from. The message comes up
  // and row 4 stays empty.
  Press(w.KeyCatcher(), Qt::Key_Insert);
  EXPECT_EQ(d.dialogs.Messages().back(),
            "Both of the 2 previous rows must be filled for the program to be able to estimate the Next Lift.");
  EXPECT_EQ(d.ctx->test.Current().Point(4).lift, "");
}

}  // namespace
}  // namespace lobrix
