/*
 * Shows a text in an editable monospace box and prints it. Print asks for a printer through a
 * dialog and hands it to PrintTo. PrintTo lays out the box's current contents, edits included, in
 * pages of header lines, a blank line and body lines.
 */
#include "ui/help/text_viewer.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphs/page_layout.h"
#include "ui/printing/window_image.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

QFont PrintFont() {
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(8);
  return font;
}

std::string OrDefault(const std::string& s) { return s.empty() ? kAnalysisReportName : s; }

}  // namespace

TextViewer::TextViewer(const TextViewerFacts& facts, const std::string& caption, const std::string& documentName,
                       const std::string& text, QWidget* parent)
    : QDialog(parent), facts_(facts), documentName_(OrDefault(documentName)) {
  setObjectName("frmTextViewer");
  setWindowTitle(Q(OrDefault(caption)));
  auto* layout = new QVBoxLayout(this);
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName("viewerText");
  QFont mono("DejaVu Sans Mono");
  mono.setStyleHint(QFont::Monospace);
  editor_->setFont(mono);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setPlainText(Q(text));
  layout->addWidget(editor_, 1);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton("Print", this);
  auto* cancel = new QPushButton("Cancel", this);
  // With autoDefault off, neither button becomes the dialog's default when it takes focus.
  print->setAutoDefault(false);
  cancel->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, &TextViewer::Print);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(940, 560);
}

int TextViewer::PrintTo(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // Font and metrics are taken against the device, so line height and character width are in the
  // device's own units.
  const QFont font(PrintFont(), &device);
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  const double lineHeight = metrics.lineSpacing();
  const QRect page = painter.viewport();
  // Example: a viewport 6000 high with line spacing 100 holds 60 lines, and the header lines are
  // taken off that. Columns are counted by the width of 'M'.
  const int linesPerPage = static_cast<int>(page.height() / lineHeight) - kTextHeaderLines;
  const int columns = static_cast<int>(page.width() / metrics.horizontalAdvance('M'));

  // The time is read once, so every page shows the same date and clock.
  const QDateTime now = QDateTime::currentDateTime();
  TextPrintHeader header{facts_.titleLine, HeaderDate(now.date().year(), now.date().month(), now.date().day()),
                         facts_.testName, ClockTimeText(now.time().hour(), now.time().minute(), now.time().second()),
                         documentName_};
  const auto pages = PaginateText(CrLf(editor_->toPlainText()), linesPerPage, columns);
  const int count = static_cast<int>(pages.size());
  for (int p = 0; p < count; ++p) {
    // A new page comes before every page but the first, so the printout does not start with a
    // blank page.
    if (p > 0) device.newPage();
    std::vector<std::string> lines = TextPageHeader(header, p + 1, count);
    lines.emplace_back();
    const auto& body = pages[static_cast<size_t>(p)];
    lines.insert(lines.end(), body.begin(), body.end());
    // drawText places text on its baseline, so the first line starts one ascent down.
    double y = metrics.ascent();
    for (const std::string& line : lines) {
      painter.drawText(QPointF(0, y), QString::fromStdString(line));
      y += lineHeight;
    }
  }
  painter.end();
  return count;
}

void TextViewer::Print() {
  QPrinter& printer = SharedPrinter();
  QPrintDialog dialog(&printer, this);
  // Cancelling the dialog prints nothing. Settings chosen in it stay on the shared printer.
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(printer);
}

void ShowTextViewer(QWidget* parent, const TextViewerFacts& facts, const std::string& caption,
                    const std::string& documentName, const std::string& text) {
  // Runs modally on the stack, so edits in the box are lost once the call returns.
  TextViewer viewer(facts, caption, documentName, text, parent);
  viewer.exec();
}

}  // namespace lobrix::ui
