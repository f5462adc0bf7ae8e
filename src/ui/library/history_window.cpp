/*
 * Shows the test history as a grid with one row per slot, and lets the user mark rows to graph or
 * keep, edit a row's graph title and cylinders, open a row's test, erase the log and print it. The
 * grid holds no state of its own. Each change goes through the shell's history functions, and when
 * one reports a change, Fill rebuilds the whole grid from HistoryOf(ctx_). Printing asks for a
 * printer and then a comment, and PaintHistory lays out the columns chosen for the page
 * orientation. Opened from the graph window, the window marks tests but never opens one.
 */
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/text.h"
#include "shell/graph_tests.h"
#include "forms/help_topics.h"
#include "shell/library_flow.h"
#include "ui/help/help_window.h"
#include "ui/library/library_windows.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Each column's width is the widest of its heading and every slot's cell, plus 8 pixels. For
// example, a 40 px heading with a widest cell of 95 px gives 103. Empty slots count toward widths
// but are not printed, so the printout has no blank rows.
void PaintHistory(QPrinter& printer, const History& history, int slotCount, const std::string& libraryRoot,
                  const std::vector<int>& columns, const std::string& comment) {
  QPainter p(&printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  QFont font("Sans", 8);
  p.setFont(font);
  // drawText takes y as the baseline, so every row is drawn at y + line and y then moves down one
  // line.
  const int line = p.fontMetrics().height() + 2;
  // Column widths from the widest text of each column.
  std::vector<int> widths;
  for (int c : columns) {
    int w = p.fontMetrics().horizontalAdvance(QString::fromStdString(HistoryHeadings()[static_cast<size_t>(c)]));
    for (int s = 0; s < slotCount; ++s)
      w = std::max(w, p.fontMetrics().horizontalAdvance(
                          QString::fromStdString(HistoryCells(history, s, libraryRoot)[static_cast<size_t>(c)])));
    widths.push_back(w + 8);
  }
  const QString stamp = QDateTime::currentDateTime().toString("M/d/yyyy  h:mm:ss ap");
  int pageNo = 1;
  int y = 0;
  // The lambda captures by reference, so each call starts at the page top with the current pageNo.
  // It writes the title, time stamp and page number, adds ", cont" after page 1, adds the comment
  // line only if one was given, leaves half a line of gap, then writes the column headings.
  auto heading = [&] {
    y = page.top();
    p.drawText(0, y + line, QString("%1    %2    Page %3").arg(kHistoryReportTitle, stamp).arg(pageNo));
    y += line;
    p.drawText(0, y + line, QString(kHistoryHeading) + (pageNo > 1 ? ", cont" : ""));
    y += line;
    if (!comment.empty()) {
      p.drawText(0, y + line, Q(comment));
      y += line;
    }
    y += line / 2;
    int x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      p.drawText(x, y + line, QString::fromStdString(HistoryHeadings()[static_cast<size_t>(columns[i])]));
      x += widths[i];
    }
    y += line;
  };
  heading();
  for (int s = 0; s < slotCount; ++s) {
    if (IsEmptySlot(history[static_cast<size_t>(s)])) continue;
    // A row that would cross the page bottom starts a new page, and the heading block is repeated
    // there.
    if (y + line > page.height()) {
      printer.newPage();
      ++pageNo;
      heading();
    }
    auto cells = HistoryCells(history, s, libraryRoot);
    int x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      p.drawText(x, y + line, QString::fromStdString(cells[static_cast<size_t>(columns[i])]));
      x += widths[i];
    }
    y += line;
  }
}

}  // namespace

// WA_DeleteOnClose is off here, so a window built directly outlives close(); RunHistory turns it
// on.
HistoryWindow::HistoryWindow(AppContext& ctx, bool fromGraph, std::function<void()> afterOpen, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), fromGraph_(fromGraph), afterOpen_(std::move(afterOpen)) {
  setObjectName("frmHistory");
  setWindowTitle("Test History");
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* bar = menuBar();
  // Both graph entries set the graph window's test mode and close the log. "Marked 'Yes'" selects
  // Multiple, "Current Test Only" selects Single.
  auto set = [this](bool multiple) {
    SetGraphTestMode(ctx_, multiple ? TestMode::Multiple : TestMode::Single);
    close();
  };
  connect(bar->addAction("Graph Tests Marked 'Yes'   "), &QAction::triggered, this, [set] { set(true); });
  connect(bar->addAction("Graph Current Test Only   "), &QAction::triggered, this, [set] { set(false); });
  connect(bar->addAction("Close History Log   "), &QAction::triggered, this, &QWidget::close);
  connect(bar->addAction("Clear (erase) History   "), &QAction::triggered, this, &HistoryWindow::Clear);
  connect(bar->addAction("Print History"), &QAction::triggered, this, &HistoryWindow::Print);
  // Help, also on F1.
  const int topic = fromGraph_ ? kGraphHistoryHelpTopic : kHistoryHelpTopic;
  QAction* helpAction = bar->addAction("Help");
  helpAction->setObjectName("mnuHelp");
  helpAction->setShortcut(QKeySequence(Qt::Key_F1));
  connect(helpAction, &QAction::triggered, this, [this, topic] { ShowHelp(ctx_.folder, topic); });

  auto* central = new QWidget(this);
  auto* l = new QVBoxLayout(central);
  grid_ = new QTableWidget(central);
  grid_->setObjectName("grdHistory");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  l->addWidget(grid_);
  auto* help = new QLabel(QString::fromStdString(HistoryHelpLine(fromGraph_)), central);
  help->setWordWrap(true);
  l->addWidget(help);
  setCentralWidget(central);
  // A single click acts only in the mark, title and cylinder columns (see ClickCell); a double
  // click tries to open the row.
  connect(grid_, &QTableWidget::cellClicked, this, &HistoryWindow::ClickCell);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DoubleClickRow(row); });
  resize(1000, 560);
  Fill();
}

void HistoryWindow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    // With no current row, currentRow() is -1, which DoubleClickRow ignores.
    case Qt::Key_Enter: DoubleClickRow(grid_->currentRow()); return;
    default: QMainWindow::keyPressEvent(e);
  }
}

void HistoryWindow::Fill() {
  // The row count is the smaller of the configured history size and the slots actually held. For
  // example, a size of 50 with 30 stored slots gives 30 rows.
  const int slotCount = std::min(ctx_.run.historySize, static_cast<int>(HistoryOf(ctx_).size()));
  grid_->clear();
  grid_->setColumnCount(kHistoryColumns);
  grid_->setRowCount(slotCount);
  QStringList headings;
  for (const auto& h : HistoryHeadings()) headings << QString::fromStdString(h);
  grid_->setHorizontalHeaderLabels(headings);
  const std::string root = LibraryRoot(ctx_.folder);
  for (int s = 0; s < slotCount; ++s) {
    auto cells = HistoryCells(HistoryOf(ctx_), s, root);
    for (int c = 0; c < kHistoryColumns; ++c)
      grid_->setItem(s, c, new QTableWidgetItem(QString::fromStdString(cells[static_cast<size_t>(c)])));
  }
  grid_->resizeColumnsToContents();
}

// The Graph and Save columns toggle marks, and currentRowTold_ is handed to each toggle for the
// life of the window. The title and cylinder columns open edits. The grid is refilled only when
// something changed.
void HistoryWindow::ClickCell(int row, int column) {
  History& h = HistoryOf(ctx_);
  bool changed = false;
  switch (column) {
    case kColGraph:
      changed = ToggleHistoryMark(h, ctx_.run.historySize, row, HistoryMark::Graph, ctx_.dialogs, currentRowTold_);
      break;
    case kColSave:
      changed = ToggleHistoryMark(h, ctx_.run.historySize, row, HistoryMark::Keep, ctx_.dialogs, currentRowTold_);
      break;
    case kColTitle: changed = EditGraphTitle(h, row, ctx_.dialogs); break;
    case kColGraphCylinders: changed = EditGraphCylinders(h, row, ctx_.dialogs); break;
    default: break;
  }
  if (changed) Fill();
}

void HistoryWindow::DoubleClickRow(int row) {
  // The graph-window mode never opens tests. Rows outside the stored history, including -1 from
  // Enter, do nothing.
  if (fromGraph_ || row < 0 || row >= static_cast<int>(HistoryOf(ctx_).size())) return;
  // The fields are a copy, so later changes to the history vector leave them as read.
  const HistoryFields fields = HistoryOf(ctx_)[static_cast<size_t>(row)];
  // Empty slots, and rows whose open flag trims to "0", cannot be opened.
  if (IsEmptySlot(fields) || Trim(fields[kHistOpenFlag]) == "0") return;
  BeforeOpen b = AskBeforeOpen(ctx_);
  if (b == BeforeOpen::Cancel) return;
  // SaveFirst only saves; the row is not opened. Fill shows the history as it stands after the
  // save.
  if (b == BeforeOpen::SaveFirst) {
    // The main screen's title follows the new name at once.
    if (RunSaveAs(this, ctx_) && afterOpen_) afterOpen_();
    Fill();
    return;
  }
  // If opening fails, the window stays open and afterOpen_ is not called.
  if (!OpenTestPath(ctx_, fields[kHistTestPath])) return;
  if (afterOpen_) afterOpen_();
  close();
}

void HistoryWindow::Clear() {
  if (ClearHistory(HistoryOf(ctx_), ctx_.run.historySize, ctx_.dialogs)) Fill();
}

void HistoryWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // Landscape is only the default. The orientation is read back after the dialog because the user
  // may change it, and it picks the printed columns.
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const auto orientation = printer.pageLayout().orientation() == QPageLayout::Portrait ? PageOrientation::Portrait
                                                                                       : PageOrientation::Landscape;
  auto comment = AskHistoryPrint(orientation, ctx_.dialogs);
  // An empty optional means the comment question was cancelled, so nothing prints. An empty
  // comment string prints with no comment line.
  if (!comment) return;
  const int slotCount = std::min(ctx_.run.historySize, static_cast<int>(HistoryOf(ctx_).size()));
  PaintHistory(printer, HistoryOf(ctx_), slotCount, LibraryRoot(ctx_.folder), PrintedHistoryColumns(orientation),
               *comment);
}

// The window lives on the heap, deletes itself on close and is its own top-level window. show()
// returns at once, and afterOpen runs later only if a test is opened from the log.
void RunHistory(QWidget* parent, AppContext& ctx, std::function<void()> afterOpen, bool fromGraph) {
  auto* w = new HistoryWindow(ctx, fromGraph, std::move(afterOpen), parent);
  w->setAttribute(Qt::WA_DeleteOnClose, true);
  w->setWindowFlag(Qt::Window, true);
  w->show();
}

}  // namespace lobrix::ui
