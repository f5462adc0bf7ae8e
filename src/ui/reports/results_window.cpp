/*
 * Shows the results report of the current test, or a comparison with earlier tests, as a summary
 * strip above a grid. Its menus change the report type or the tests compared, print the report or
 * a blank worksheet, and save the grid as ASCII. Rebuild asks BuildResults for the report from the
 * request, loading other tests and writing files through the context; Fill and SizeColumns then
 * put it on screen. Printing reads the print options from the run's config, may ask for a comment
 * and the landscape question, then composes pages and paints them through the shared printer's
 * dialog. OpenResultsWindow reuses a window that is already a direct child of the parent.
 */
#include "ui/reports/results_window.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/output_traits.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "model/spec_ids.h"
#include "model/test_facts.h"
#include "setup/test_setup.h"
#include "shell/calc_menus.h"
#include "ui/calc/calc_menu_dialog.h"
#include "ui/help/help_window.h"
#include "ui/library/library_windows.h"
#include "ui/printing/window_image.h"
#include "ui/qt_text.h"
#include "ui/reports/cam_card_window.h"
#include "ui/reports/report_dialogs.h"
#include "ui/reports/report_painter.h"

namespace lobrix::ui {

namespace {

constexpr int kHelpTopic = 900;
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;
// Twips per screen pixel as this window reckons them: 450 twips are 30 pixels and 225 are 15.
constexpr double kTwipsPerPixel = 15;
// Widths of summary cells 1 to 12 on screen, in twips.
constexpr int kStripWidths[12] = {400, 600, 600, 600, 600, 700, 600, 600, 500, 600, 1100, 800};

// Line breaks are single CRs, as in the engine's texts.
const char* const kLandscapeQuestion =
    "This version provides best printed test results when Page Orientation is in 'Portrait' mode.  Select 'Windows "
    "Printer Setup' in the 'Print' menu to change to Portrait Orientation.\r\rStop printing now?";

// The default answer is a single blank; callers stop the print when no value comes back.
std::optional<std::string> AskComment(Dialogs& dialogs, const char* what, const char* title) {
  return dialogs.Input(std::string("Enter a comment which will be printed at the top of each page of the ") + what +
                           ".\r\rClick on Cancel to abort printing.  Just click on OK or press <Enter> to print no "
                           "comment.",
                       title, " ");
}

// Truncates and never returns less than one pixel, so even a zero width keeps a visible sliver.
int Pixels(double twips) { return std::max(1, static_cast<int>(twips / kTwipsPerPixel)); }

}  // namespace

ResultsWindow::ResultsWindow(QWidget* parent, AppContext& ctx, ResultsRequest request)
    : QMainWindow(parent), ctx_(ctx), request_(std::move(request)) {
  setObjectName("frmDispGrid");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::Window);
  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* strip = new QGridLayout;
  strip->setHorizontalSpacing(0);
  for (int c = 0; c < kSummaryCells; ++c) {
    auto* label = new QLabel(central);
    label->setObjectName(QString("lblSummary%1").arg(c));
    // The first cell spans all twelve columns of the top row. Each further cell c sits in column
    // c-1 of the second row, with the width kStripWidths[c-1] less 20 twips; for cell 11 that is
    // 1100 - 20 = 1080 twips, or 72 pixels.
    if (c == 0) {
      strip->addWidget(label, 0, 0, 1, 12);
    } else {
      label->setFixedWidth(Pixels(kStripWidths[c - 1] - 20));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      strip->addWidget(label, 1, c - 1);
    }
    strip_.push_back(label);
  }
  layout->addLayout(strip);
  grid_ = new QTableWidget(central);
  grid_->setObjectName("grdResults");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // Rows blank after their label shrink to almost nothing.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  layout->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto* comments = new QPushButton("Comments", central);
  comments->setObjectName("cmdComments");
  auto* print = new QPushButton("Print", central);
  print->setObjectName("cmdPrint");
  buttons->addWidget(comments);
  buttons->addWidget(print);
  buttons->addStretch();
  layout->addLayout(buttons);
  setCentralWidget(central);
  connect(comments, &QPushButton::clicked, this, [this] { ctx_.dialogs.Message(ctx_.test.comments, "Test Comments"); });
  connect(print, &QPushButton::clicked, this, [this] { OpenPrintOptions(); });
}

void ResultsWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  QAction* back = bar->addAction("Back");
  back->setObjectName("mnuBack");
  connect(back, &QAction::triggered, this, &QWidget::close);

  QMenu* print = bar->addMenu("&Print");
  print->setObjectName("mnuPrint");
  QAction* results = print->addAction("Print Results");
  results->setShortcut(QKeySequence("Ctrl+P"));
  // Printing results, a blank worksheet and the program's printer setup all open the same options
  // dialog, where the choice between report and worksheet is made.
  for (QAction* a : {results, print->addAction("Print Blank Worksheet"), print->addAction("Program Printer Setup")})
    connect(a, &QAction::triggered, this, [this] { OpenPrintOptions(); });
  // The system printer setup is run with the orientation kept in the run's config.
  connect(print->addAction("Windows Printer Setup"), &QAction::triggered, this,
          [this] { RunPrinterSetup(this, ctx_.run.config.pageOrientation); });

  QAction* types = bar->addAction("Report Types");
  types->setObjectName("mnuReportTypes");
  connect(types, &QAction::triggered, this, [this] {
    CalcMenuHooks hooks;
    // The report menu's choice replaces this window's report type (its series is not used), and
    // its cam card entry opens the card over this window.
    hooks.showReport = [this](const OutputSeries&, const std::string& type) { SetReportType(type); };
    hooks.openCamCard = [this] { OpenCamCard(this, ctx_); };
    RunCalcMenu(this, ctx_, CalcMenuNumber::Report, hooks);
  });
  QAction* history = bar->addAction("History Log");
  history->setObjectName("mnuHistory");
  connect(history, &QAction::triggered, this, [this] {
    RunHistory(this, ctx_, {}, true);
    // A comparison is rebuilt after the history log; a single-test report is not.
    if (request_.tests != ReportTests::Single) Rebuild();
  });
  QAction* single = bar->addAction("Single Test");
  single->setObjectName("mnuSingle");
  connect(single, &QAction::triggered, this, [this] { SetTests(ReportTests::Single); });
  QMenu* multiple = bar->addMenu("Multiple Tests");
  multiple->setObjectName("mnuMultiple");
  dataOnly_ = multiple->addAction("Show Data Only");
  dataAndDifference_ = multiple->addAction("Show Data and Difference");
  // Both entries are checkable, and Rebuild sets their checks from the tests actually used, so at
  // most one is checked.
  dataOnly_->setCheckable(true);
  dataAndDifference_->setCheckable(true);
  connect(dataOnly_, &QAction::triggered, this, [this] { SetTests(ReportTests::DataOnly); });
  connect(dataAndDifference_, &QAction::triggered, this, [this] { SetTests(ReportTests::DataAndDifference); });

  QMenu* file = bar->addMenu("&File");
  QAction* ascii = file->addAction("Save as ASCII File");
  ascii->setShortcut(QKeySequence("Ctrl+F"));
  connect(ascii, &QAction::triggered, this, [this] { OpenFileOptions(); });
  QAction* help = bar->addAction("Help(F1)");
  connect(help, &QAction::triggered, this, [this] { ShowHelp(ctx_.folder, kHelpTopic); });
}

bool ResultsWindow::Rebuild() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<ReportHistoryRow> history = ReportHistoryRows(ctx_.run.config, ctx_.run.historySize);
  // The other tests of a comparison are read from their paths; a test that fails to read yields no
  // value. The write function saves named line files into the folder root.
  auto load = [this](const std::string& path) -> std::optional<CamTest> {
    CamTest t;
    if (!ReadTest(t, ReadMode::OtherTest, path, ctx_.folder, ctx_.prefs, ctx_.dialogs).Ok()) return std::nullopt;
    return t;
  };
  auto write = [this](const std::string& name, const std::vector<std::string>& lines) {
    return WriteLinesAtomic(ctx_.folder.Root() + "/" + name, lines);
  };
  // The current test's title is cut to 16 characters.
  request_.currentTitle = ctx_.test.testName.substr(0, 16);
  report_ = BuildResults(ctx_.test, history, request_, ctx_.prefs, ctx_.analysis, ctx_.dialogs, load, write);
  QApplication::restoreOverrideCursor();
  // A comparison MakeOutput refused falls back to the current test.
  if (report_.testsUsed != request_.tests) request_.tests = report_.testsUsed;
  dataOnly_->setChecked(request_.tests == ReportTests::DataOnly);
  dataAndDifference_->setChecked(request_.tests == ReportTests::DataAndDifference);
  setWindowTitle(Q(report_.typeUsed));
  Fill();
  // False when the report came out empty, which OpenResultsWindow uses to drop a fresh window.
  return !report_.Empty();
}

void ResultsWindow::SetTests(ReportTests tests) {
  request_.tests = tests;
  Rebuild();
}

void ResultsWindow::SetReportType(const std::string& type) {
  request_.report.type = type;
  // The cylinder setting is held between 0 and 2: a config value of 5 becomes 2, and -1 becomes 0.
  request_.report.cylinders = static_cast<CylinderChoice>(std::clamp(ctx_.run.config.cylindersToReport, 0, 2));
  request_.report.cylinderList = ctx_.run.outputMenus.reportCylinders;
  Rebuild();
}

void ResultsWindow::Fill() {
  for (int c = 0; c < kSummaryCells; ++c) {
    QLabel* label = strip_[static_cast<size_t>(c)];
    // Cell texts go through Q, so CR line breaks become Qt's LF.
    label->setText(Q(report_.summary.cells[static_cast<size_t>(c)]));
    // A cell is never narrower than its text.
    if (c > 0) label->setFixedWidth(std::max(Pixels(kStripWidths[c - 1] - 20), label->sizeHint().width()));
  }
  const ReportGrid& g = report_.grid;
  grid_->clear();
  grid_->setRowCount(g.RowCount());
  grid_->setColumnCount(g.columns);
  const std::string& type = report_.typeUsed;
  for (int r = 0; r < g.RowCount(); ++r) {
    for (int c = 0; c < g.columns; ++c) {
      auto* item = new QTableWidgetItem(Q(g.Cell(c, r)));
      if (r == 0) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      grid_->setItem(r, c, item);
    }
    const bool shown = RowShown(g, r, type);
    // Row heights: the bold heading row is 30 pixels, a shown row 15 and a hidden row 1, the least
    // the vertical header allows.
    grid_->setRowHeight(r, r == 0 ? Pixels(450) : shown ? Pixels(225) : 1);
  }
  SizeColumns();
}

void ResultsWindow::SizeColumns() {
  const ReportGrid& g = report_.grid;
  const std::string& type = report_.typeUsed;
  // The grid's width in twips, never under 600 pixels: an 800-pixel viewport gives 12000 twips.
  const double width = std::max(600, grid_->viewport()->width()) * kTwipsPerPixel;
  size_t longest = 0;
  for (int r = 0; r < g.RowCount(); ++r) longest = std::max(longest, g.Cell(0, r).size());
  for (int c = 0; c < g.columns; ++c) {
    const OutputTraits traits = TraitsOf(type);
    // Event tables share the width among the columns plus one, while other reports nearly fill it.
    // For example, 5 columns at 12000 twips give 12000 / 5.15 - 45, about 2285 twips or 152
    // pixels.
    double twips = traits.IsEventTable() ? width / (g.columns + 1) : width / (g.columns + 0.15) - 45;
    if (c == g.columns - 1 && traits.measuredVelocity) twips = 100;
    // The label column grows with its longest text: 10 characters give 300 + 800 = 1100 twips, or
    // 73 pixels.
    if (c == 0) twips = 300 + 80 * static_cast<double>(longest);
    // Wide enough for its widest value and for each word of its heading,
    // which wraps at blanks: nothing in the grid is cut.
    int fit = 0;
    const QFontMetrics plain(grid_->font());
    QFont boldFont = grid_->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    for (int r = 1; r < g.RowCount(); ++r)
      fit = std::max(fit, plain.horizontalAdvance(Q(g.Cell(c, r))));
    for (const QString& word : Q(g.Cell(c, 0)).split(' ', Qt::SkipEmptyParts))
      fit = std::max(fit, bold.horizontalAdvance(word));
    // The padding is both focus-frame margins plus 8 pixels; an empty column keeps only its twips
    // width.
    const int pad = 2 * grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 8;
    grid_->setColumnWidth(c, std::max(Pixels(twips), fit > 0 ? fit + pad : 0));
  }
}

bool ResultsWindow::PortraitOrAsked() {
  QPrinter& printer = SharedPrinter();
  // The config's orientation (1 portrait, 2 landscape) is forced onto the shared printer; any
  // other value leaves the printer as the user set it.
  if (ctx_.run.config.pageOrientation == kLandscape) printer.setPageOrientation(QPageLayout::Landscape);
  if (ctx_.run.config.pageOrientation == kPortrait) printer.setPageOrientation(QPageLayout::Portrait);
  // Portrait prints at once. Landscape asks, and only No goes on printing, while Yes and Cancel
  // both stop.
  if (printer.pageLayout().orientation() != QPageLayout::Landscape) return true;
  const Answer a =
      ctx_.dialogs.Question(kLandscapeQuestion, "Stop Printing ?", QuestionButtons::YesNoCancel, Answer::Yes);
  return a == Answer::No;
}

namespace {

// Runs the print dialog on the shared printer and calls paint only when the dialog is accepted,
// showing a wait cursor just while painting.
template <typename Paint>
void PrintThroughDialog(QWidget* parent, Paint paint) {
  QPrinter& printer = SharedPrinter();
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  paint(printer);
  QApplication::restoreOverrideCursor();
}

}  // namespace

void ResultsWindow::PrintReport(QWidget* parent) {
  if (!PortraitOrAsked()) return;
  const PrintOptions options = PrintOptionsOf(ctx_.run.config);
  std::string comment;
  // The comment is asked for before the print dialog, and cancelling it stops the print.
  if (options.requestComment) {
    std::optional<std::string> c = AskComment(ctx_.dialogs, "report", "Report Comment");
    if (!c) return;
    comment = *c;
  }
  PrintThroughDialog(parent, [&](QPrinter& printer) {
    // The page size is read after the print dialog, from the printer as the user left it.
    PageSizePoints page = PreparePage(printer);
    ReportPrint in = ReportPrintFor(ctx_, options, page.width, page.height);
    in.reportComment = comment;
    // The report printed is the one on screen: its summary, grid and type.
    in.summary = report_.summary;
    in.grid = report_.grid;
    in.type = report_.typeUsed;
    const QString family = PrinterFontFamily(ctx_.prefs.Item(Preferences::PrinterFont));
    PaintPages(printer, ComposeReportPages(in, PointMetrics(family)), family);
  });
}

void ResultsWindow::PrintWorksheet(QWidget* parent) {
  if (!PortraitOrAsked()) return;
  const PrintOptions options = PrintOptionsOf(ctx_.run.config);
  std::string comment;
  if (options.askWorksheetComment) {
    std::optional<std::string> c = AskComment(ctx_.dialogs, "worksheet", "Worksheet Comment");
    if (!c) return;
    comment = *c;
  }
  PrintThroughDialog(parent, [&](QPrinter& printer) {
    PageSizePoints page = PreparePage(printer);
    WorksheetPrint in;
    in.pageWidth = page.width;
    in.pageHeight = page.height;
    in.options = options;
    in.header = HeaderFor(ctx_);
    in.worksheetComment = comment;
    // The worksheet's degree step is the option's when positive, else the test's, else 2.
    const double step = options.worksheetStep > 0 ? options.worksheetStep : DegreeStepOf(ctx_.test);
    in.rows = WorksheetTable(ctx_.test, WorksheetSpan(options.worksheetCam), step > 0 ? step : 2);
    if (options.testConditions) in.conditions = ConditionsOf(ctx_);
    const QString family = PrinterFontFamily(ctx_.prefs.Item(Preferences::PrinterFont));
    PaintPages(printer, ComposeWorksheetPages(in, PointMetrics(family)), family);
  });
}

void ResultsWindow::OpenPrintOptions() {
  PrintOptions options = PrintOptionsOf(ctx_.run.config);
  InputScreen setup = TestSetupScreen();
  // Unlike in ConditionsOf, messages from this load go through the context's dialogs.
  setup.Load(ctx_.folder, ctx_.prefs.metric, ctx_.dialogs);
  std::vector<std::string> stepTexts;
  // The step list comes from the degree-step control's entries, and the wheel's name from the list
  // text of the test's wheel type; a missing control leaves either one empty.
  if (int i = setup.IndexOf(kDegreeStep); i >= 0) stepTexts = setup.Control(i).entries;
  std::string wheelName;
  if (int i = setup.IndexOf(kWheelType); i >= 0) wheelName = setup.ListText(i, ctx_.test.Spec(kWheelType));
  PrintOptionsDialog::Actions actions;
  // Each print works with the switches as they stand in the window.
  actions.printReport = [this, &options](QWidget* w) {
    StorePrintOptions(options, ctx_.run.config);
    PrintReport(w);
  };
  actions.printWorksheet = [this, &options](QWidget* w) {
    StorePrintOptions(options, ctx_.run.config);
    PrintWorksheet(w);
  };
  PrintOptionsDialog dialog(this, options, WorksheetSteps(stepTexts), DegreeStepOf(ctx_.test), wheelName, actions);
  dialog.exec();
  // The switches are stored again on closing, whichever way the dialog closes.
  StorePrintOptions(options, ctx_.run.config);
}

void ResultsWindow::OpenFileOptions() {
  FileOptionsDialog dialog(
      this, [this](const AsciiOptions& o) { return AsciiLines(report_.grid, o); }, ctx_.folder.Root(), ctx_.dialogs);
  dialog.exec();
}

void ResultsWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Column widths follow the window's width.
  SizeColumns();
}

void ResultsWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    ShowHelp(ctx_.folder, kHelpTopic);
    return;
  }
  QMainWindow::keyPressEvent(e);
}

ResultsWindow* OpenResultsWindow(QWidget* parent, AppContext& ctx, const std::string& type) {
  // Any ResultsWindow that is a direct child of the parent is reused, whatever its name.
  ResultsWindow* w = parent ? parent->findChild<ResultsWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  const bool fresh = w == nullptr;
  if (fresh) {
    ResultsRequest request;
    request.report.type = type;
    w = new ResultsWindow(parent, ctx, request);
  }
  // Sets the type and rebuilds, for a reused window too.
  w->SetReportType(type);
  if (w->Report().Empty()) {
    // An empty report deletes a fresh window and returns null; a reused window is returned as it
    // is, neither shown nor raised.
    if (fresh) delete w;
    return fresh ? nullptr : w;
  }
  w->showMaximized();
  w->raise();
  return w;
}

}  // namespace lobrix::ui
