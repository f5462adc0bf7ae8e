// The cam card window on the offscreen platform: one window per main
// window, the card of the current test, the Print button scaling with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include "base/clock.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "shell/startup.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/printing/window_image.h"
#include "ui/reports/cam_card_painter.h"
#include "ui/reports/cam_card_window.h"

namespace lobrix {
namespace {

const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

struct CardDesk {
  TempDir home;
  std::string root = home.Path("lobrix");
  ScriptedDialogs dialogs;
  FakeClock clock;
  std::unique_ptr<AppContext> ctx;
  QWidget main;

  CardDesk() {
    EXPECT_EQ(PrepareProgramFolder(root, LOBRIX_INSTALL_DATA), "");
    ctx = std::make_unique<AppContext>(ProgramFolder(root), dialogs, clock);
    EXPECT_TRUE(ReadTest(*ctx, ReadMode::Named, kExamples + "SBC-HAND").Ok());
  }
};

TEST(CamCardWindow, OneWindowShowingTheCurrentTestsCard) {
  CardDesk d;
  d.ctx->run.config.cylindersToReport = 2;
  ui::CamCardWindow* w = ui::OpenCamCard(&d.main, *d.ctx);
  EXPECT_EQ(w->objectName(), "frmCamCard");
  EXPECT_EQ(w->windowTitle(), "Lobrix v3.2 - Cam Card");
  EXPECT_EQ(d.ctx->run.config.cylindersToReport, 0);
  EXPECT_EQ(w->Card().Label(6)->text, "Int Adv. Open : 37.9 BTDC");

  // Opened again after a change: the same window, showing the change.
  d.ctx->test.SetSpec(kGrind, "XE268");
  EXPECT_EQ(ui::OpenCamCard(&d.main, *d.ctx), w);
  EXPECT_EQ(w->Card().Label(16)->text, "Grind:  XE268");
  w->close();
}

// A test with blank lifts: the card tells each lobe's state once, not once
// per analysis and again when it becomes active.
TEST(CamCardWindow, ABlankLiftIsToldOncePerLobe) {
  CardDesk d;
  d.ctx->test.Lobe(0).Point(20).lift = "";
  d.ctx->test.Lobe(1).Point(20).lift = "";
  ui::CamCardWindow* w = ui::OpenCamCard(&d.main, *d.ctx);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(d.dialogs.Messages(), (std::vector<std::string>{"One or more Lift Entries are blank for the Intake Lobe.",
                                                           "One or more Lift Entries are blank for the Exhaust Lobe."}));
  EXPECT_TRUE(w->isVisible());
  w->close();
}

// Esc closes the card wherever the focus is: on the card or on its Print
// button.
TEST(CamCardWindow, EscClosesTheCard) {
  CardDesk d;
  for (bool onButton : {false, true}) {
    QPointer<ui::CamCardWindow> w = ui::OpenCamCard(&d.main, *d.ctx);
    ASSERT_TRUE(w->isVisible());
    QWidget* target = w;
    if (onButton) target = w->findChild<QPushButton*>("cmdPrint");
    ASSERT_NE(target, nullptr);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(!w || !w->isVisible()) << (onButton ? "focus on Print" : "focus on the card");
    if (w) w->close();
    QApplication::processEvents();
  }
}

TEST(CamCardWindow, PrintButtonAndCircleScaleWithTheWindow) {
  CardDesk d;
  ui::CamCardWindow* w = ui::OpenCamCard(&d.main, *d.ctx);
  auto* print = w->findChild<QPushButton*>("cmdPrint");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), "Print");
  EXPECT_EQ(w->size(), QSize(760, 479));
  EXPECT_EQ(print->geometry(), QRect(712, 456, 41, 17));

  w->resize(600, 958);
  EXPECT_EQ(print->geometry().topLeft(), QPoint(562, 912));
  // The circle's radius follows the height; its centre half the width.
  const CamCard card = w->Card();
  EXPECT_DOUBLE_EQ(card.arcs[0].radius, 0.2 * 958 * kTwipsPerPixel);
  EXPECT_DOUBLE_EQ(card.arcs[0].cx, 300 * kTwipsPerPixel);

  // The intake title is painted in the card's blue at its place.
  const QImage shot = w->grab().toImage();
  const CardText* intake = card.Label(14);
  bool blue = false;
  for (int y = 0; y < 20 && !blue; ++y)
    for (int x = 0; x < 80 && !blue; ++x) {
      const QColor c = shot.pixelColor(static_cast<int>(intake->left / kTwipsPerPixel) + x,
                                       static_cast<int>(intake->top / kTwipsPerPixel) + y);
      blue = c.blue() > 200 && c.red() < 120;
    }
  EXPECT_TRUE(blue);
  w->close();
}

// The card prints landscape; the shared printer keeps the orientation the
// user chose, so the next graph or report prints as it asks. A wide window
// picture does the same.
TEST(CamCardWindow, LandscapeOfTheCardLastsForTheCard) {
  CardDesk d;
  QPrinter& printer = ui::SharedPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Portrait);
  const std::string pdf = d.home.Path("card.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  const CamCard card = LayOutCamCard(CamCardValues{});
  ASSERT_TRUE(ui::PrintCamCard(printer, card));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  const std::string picture = d.home.Path("picture.pdf");
  printer.setOutputFileName(QString::fromStdString(picture));
  QImage wide(300, 100, QImage::Format_RGB32);
  wide.fill(Qt::white);
  ASSERT_TRUE(ui::PrintPicture(wide, printer));
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_TRUE(FileExists(pdf) && FileExists(picture));
  printer.setOutputFileName(QString());
}

}  // namespace
}  // namespace lobrix
