/*
 * Builds the start-up windows and the function that shows them in order. The splash paints a cam
 * drawing and the product name on a fixed 520 by 300 pixel canvas, closes on a timer or a click,
 * and emits Closed only on its first close. The warning dialog shows the caption and text from
 * ReadWarningText in a scrolling label. The critical window joins the problem paragraphs into rich
 * text and offers Print, Stop and Cancel. ShowWarningAndDecimalCheck runs the warning first and
 * then, only when DecimalSeparatorIsComma says so, the critical window, both modally.
 */
#include "ui/startup_windows.h"

#include "ui/qt_text.h"

#include "base/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace lobrix::ui {

namespace {

// 15 twips to the pixel, as on the screens the layouts were made for.
int Twips(int twips) { return twips / 15; }

}  // namespace

// ---- Splash -------------------------------------------------------------

SplashWindow::SplashWindow(int milliseconds, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmSplash");
  // Qt deletes the splash after it closes, so it must be created with new, and no pointer to it
  // may be used after Closed.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(520, 300);
  // Centres the splash on the primary screen's usable area; with no screen it keeps its default
  // position.
  if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  // The timer is bound to this widget, so if a click has already closed and deleted the splash,
  // the pending close is dropped.
  QTimer::singleShot(milliseconds, this, &QWidget::close);
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(24, 52, 98));
  g.setColorAt(1, QColor(12, 24, 48));
  p.fillRect(rect(), g);

  // A cam lobe with its follower lift curve.
  QPainterPath base, nose;
  base.addEllipse(QPointF(100, 150), 52, 52);
  nose.addEllipse(QPointF(100, 116), 30, 40);
  // Merging the base circle and the nose ellipse into one outline avoids drawing a seam where they
  // overlap.
  QPainterPath lobe = base.united(nose);
  p.setPen(QPen(QColor(170, 210, 255), 3));
  p.setBrush(QColor(40, 90, 200, 120));
  p.drawPath(lobe);
  p.setBrush(QColor(255, 255, 255));
  p.drawEllipse(QPointF(100, 158), 9, 9);
  QPainterPath lift;
  for (int x = 0; x <= 150; ++x) {
    // A bell-shaped lift curve: x runs 0 to 150 and is drawn at 190 to 490 px. At x = 75, t = 0
    // and y = 160, the peak 60 px above the 220 baseline. At x = 0, t is about -2.34 and y is
    // about 219.75.
    double t = (x - 75) / 32.0;
    double y = 220 - 60 * std::exp(-t * t);
    if (x == 0)
      lift.moveTo(190 + x * 2, y);
    else
      lift.lineTo(190 + x * 2, y);
  }
  // With no brush the open lift path is stroked only, not filled.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 180, 180), 2.5));
  p.drawPath(lift);

  p.setPen(Qt::white);
  QFont title = font();
  title.setPointSize(30);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(190, 40, 310, 50), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(ProductName()));
  QFont sub = font();
  sub.setPointSize(11);
  p.setFont(sub);
  p.setPen(QColor(200, 215, 240));
  p.drawText(QRect(192, 92, 320, 24), Qt::AlignLeft, "Camshaft lobe measurement and analysis");
  p.drawText(QRect(192, 114, 320, 24), Qt::AlignLeft, "Tervane");
  QFont small = font();
  small.setPointSize(8);
  p.setFont(small);
  // Shows whatever QApplication::applicationVersion holds, which is empty unless the application
  // set it.
  p.drawText(QRect(12, height() - 26, width() - 24, 20), Qt::AlignRight,
             QString("Version %1  -  starting...").arg(QApplication::applicationVersion()));
  p.setPen(QPen(QColor(90, 120, 170), 1));
  p.setBrush(Qt::NoBrush);
  // Shrinking by one pixel keeps the right and bottom edges of the one-pixel border inside the
  // widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SplashWindow::mousePressEvent(QMouseEvent*) { close(); }

void SplashWindow::closeEvent(QCloseEvent* e) {
  // The flag stops Closed from being emitted a second time if another close event arrives.
  if (!closed_) {
    closed_ = true;
    emit Closed();
  }
  e->accept();
}

// ---- Warning window -----------------------------------------------------

WarningWindow::WarningWindow(const WarningText& text, QWidget* parent) : QDialog(parent) {
  setObjectName("frmWarning");
  setWindowTitle(Q(text.caption));
  // Only a title bar and a close box; with no OK button the close box is the way out.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The window keeps its height; a longer text scrolls inside it.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // A resizable widget makes the label take the viewport width, so its text wraps instead of
  // scrolling sideways.
  scroll->setWidgetResizable(true);
  auto* label = new QLabel(Q(text.text), scroll);
  label->setObjectName("lblWarning");
  label->setWordWrap(true);
  label->setMargin(9);
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  scroll->setWidget(label);
  layout->addWidget(scroll);
  // The same width is used to centre the window. Twips(3525) is 235 px high, and Twips(420) puts
  // the window 28 px below the top of the usable area.
  int width = 660;
  resize(width, Twips(3525));
  if (QScreen* s = QApplication::primaryScreen()) {
    QRect a = s->availableGeometry();
    move(a.left() + (a.width() - width) / 2, a.top() + Twips(420));
  }
}

// ---- Critical problem ---------------------------------------------------

CriticalProblemWindow::CriticalProblemWindow(std::function<void()> stopProgram, QWidget* parent)
    : QDialog(parent), stopProgram_(std::move(stopProgram)) {
  setObjectName("frmCritical");
  setWindowTitle("Critical Problem Encountered");
  auto* layout = new QVBoxLayout(this);
  QStringList paragraphs;
  // Escaping comes first so the inserted entity is not escaped. Rich text collapses runs of
  // spaces, so "a  b" becomes "a&nbsp; b" to keep both spaces.
  for (const auto& p : CriticalProblemParagraphs()) paragraphs << Q(p).toHtmlEscaped().replace("  ", "&nbsp; ");
  auto* label = new QLabel("<p>" + paragraphs.join("</p><p>") + "</p>", this);
  label->setObjectName("lblProblem");
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton("Print", this);
  print->setObjectName("cmdPrint");
  auto* stop = new QPushButton("Stop Program Now", this);
  stop->setObjectName("cmdStop");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  buttons->addWidget(print);
  buttons->addStretch();
  buttons->addWidget(stop);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, &CriticalProblemWindow::Print);
  // Stop runs the callback when one was given, then rejects so that exec() returns.
  connect(stop, &QPushButton::clicked, this, [this] {
    if (stopProgram_) stopProgram_();
    reject();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 520);
}

// Prints a snapshot of the window. The grabbed image is scaled to the page, keeping its aspect
// ratio. For example, 640 by 520 on a 4800 by 6600 page gives 4800 by 3900. Setting the window to
// the image rectangle maps pixmap coordinates onto that area. Cancelling the print dialog prints
// nothing.
void CriticalProblemWindow::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter(&printer);
  QPixmap image = grab();
  QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(image.rect());
  painter.drawPixmap(0, 0, image);
}

void ShowWarningAndDecimalCheck(const ProgramFolder& folder, QWidget* parent, const NumberFormatter& format,
                                std::function<void()> stopProgram) {
  WarningText text = ReadWarningText(folder);
  // The warning is skipped only when both caption and text are empty.
  if (!text.caption.empty() || !text.text.empty()) {
    WarningWindow w(text, parent);
    w.exec();
  }
  // exec() blocks until the warning closes, so the critical window can only appear afterwards.
  if (DecimalSeparatorIsComma(format)) {
    CriticalProblemWindow c(std::move(stopProgram), parent);
    c.exec();
  }
}

}  // namespace lobrix::ui
