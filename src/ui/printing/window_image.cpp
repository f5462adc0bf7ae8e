/*
 * Captures a window as an image and prints it through one printer object that lives for the whole
 * run, so page setup and printer choice carry over between prints. PrintWindowImage captures
 * first, under a wait cursor, and then shows the print dialog on the shared printer. PrintPicture
 * then switches the orientation to suit the picture's shape, scales the picture into the painter's
 * viewport with FitPicture, and puts back the orientation the user had. RunPrinterSetup translates
 * between the integer orientation codes and the printer's page layout.
 */
#include "ui/printing/window_image.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

#include "reports/picture_fit.h"

namespace lobrix::ui {

namespace {

// Orientation codes used by RunPrinterSetup; any other value, such as 0, leaves the printer's
// orientation as it is.
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

}  // namespace

QPrinter& SharedPrinter() {
  // A function-local static, so it is built on the first call and then shared by every caller
  // until exit.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool RunPrinterSetup(QWidget* parent, int& orientation) {
  QPrinter& printer = SharedPrinter();
  if (orientation == kPortrait) printer.setPageOrientation(QPageLayout::Portrait);
  if (orientation == kLandscape) printer.setPageOrientation(QPageLayout::Landscape);
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Anything that is not landscape is written back as portrait, so a caller that passed 0 always
  // gets 1 or 2 back.
  orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  return true;
}

QImage CaptureWindow(QWidget* window) {
  QWidget* top = window->window();
  // Let the window finish painting before it is read.
  QApplication::processEvents();
  // On X11 the screen area under the frame is grabbed, which takes in the title bar and border. On
  // other platforms, or when that grab comes back null, the widget draws itself without its frame.
  if (QScreen* screen = top->screen(); screen && QGuiApplication::platformName() == "xcb") {
    const QRect frame = top->frameGeometry();
    QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (!shot.isNull()) return shot.toImage();
  }
  return top->grab().toImage();
}

bool PrintPicture(const QImage& picture, QPrinter& printer) {
  // The picture's orientation lasts for this print only.
  const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
  const PageOrientation orientation = OrientationForPicture(picture.width(), picture.height());
  printer.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
  QPainter painter;
  bool printed = false;
  if (painter.begin(&printer)) {
    const QRect area = painter.viewport();
    // The fit is worked out in the viewport's device pixels and the picture is drawn from the
    // origin, so any spare space stays at the right or bottom.
    const PictureOnPage fit = FitPicture(picture.width(), picture.height(), area.width(), area.height());
    painter.drawImage(QRectF(0, 0, fit.width, fit.height), picture);
    printed = painter.end();
  }
  // Runs even when begin failed, so a failed print still leaves the user's orientation in place.
  printer.setPageOrientation(chosen);
  return printed;
}

bool PrintWindowImage(QWidget* window) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The capture comes before the print dialog, so the dialog does not show up in the picture.
  const QImage picture = CaptureWindow(window);
  QApplication::restoreOverrideCursor();
  QPrinter& printer = SharedPrinter();
  QPrintDialog dialog(&printer, window);
  if (dialog.exec() != QDialog::Accepted) return false;
  return PrintPicture(picture, printer);
}

}  // namespace lobrix::ui
