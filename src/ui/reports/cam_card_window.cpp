#include "ui/reports/cam_card_window.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <cmath>

#include "shell/calc_menus.h"
#include "ui/printing/window_image.h"
#include "ui/reports/cam_card_painter.h"

namespace lobrix::ui {

namespace {

// The window's share of the screen width while it has not been minimised.
constexpr double kMostOfScreenWidth = 0.99;

int Pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace

CamCardWindow::CamCardWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("frmCamCard");
  setWindowTitle(QString::fromStdString(CardCaption()));
  setAutoFillBackground(false);
  print_ = new QPushButton("Print", this);
  print_->setObjectName("cmdPrint");
  // The card itself takes the keys when the button does not have them.
  setFocusPolicy(Qt::StrongFocus);
  connect(print_, &QPushButton::clicked, this, [this] { Print(); });
  resize(Pixels(kCardWidth), Pixels(kCardHeight));
  PlaceButton();
}

void CamCardWindow::Rebuild() {
  rebuilding_ = true;
  const int first = FirstOutputLobe(ctx_.test, 0, {});
  values_ = GatherCamCard({ctx_, ctx_.run.config.cylindersToReport}, first);
  rebuilding_ = false;
  update();
}

CamCard CamCardWindow::Card() const {
  return LayOutCamCard(values_, width() * kTwipsPerPixel, height() * kTwipsPerPixel);
}

bool CamCardWindow::Print() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const CamCard card = Card();
  QApplication::restoreOverrideCursor();
  QPrinter& printer = SharedPrinter();
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Printing errors are passed over: the card shows no message.
  return PrintCamCard(printer, card);
}

void CamCardWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintCamCard(p, QRectF(rect()), Card(), CardFrame::Bare);
}

void CamCardWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isMinimized()) return;
  if (!wasMinimised_) {
    if (QScreen* s = screen()) {
      const int most = static_cast<int>(s->availableGeometry().width() * kMostOfScreenWidth);
      if (width() > most) {
        resize(most, height());
        return;
      }
    }
  }
  PlaceButton();
  update();
}

void CamCardWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) wasMinimised_ = true;
  if (event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    // A message of the analysis took the focus: coming back from it is no
    // reason to analyse again (and show the message again).
    if (rebuilding_) backFromOwnMessage_ = true;
    return;
  }
  if (backFromOwnMessage_ || builtForShowing_) {
    backFromOwnMessage_ = builtForShowing_ = false;
    return;
  }
  Rebuild();
}

void CamCardWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CamCardWindow::PlaceButton() {
  const CamCard card = LayOutCamCard(values_, width() * kTwipsPerPixel, height() * kTwipsPerPixel);
  const CardRect& b = card.printButton;
  print_->setGeometry(Pixels(b.left), Pixels(b.top), std::max(1, Pixels(b.width)), std::max(1, Pixels(b.height)));
}

CamCardWindow* OpenCamCard(QWidget* parent, AppContext& ctx) {
  CamCardWindow* w = parent ? parent->findChild<CamCardWindow*>("frmCamCard", Qt::FindDirectChildrenOnly) : nullptr;
  if (!w) {
    w = new CamCardWindow(ctx, parent);
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Built (with any message about the test's data) before it shows, then
  // brought to the front: the messages never leave it behind the main
  // window.
  w->Rebuild();
  w->builtForShowing_ = !w->isActiveWindow();
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

}  // namespace lobrix::ui
