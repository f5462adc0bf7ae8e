/*
 * Searches the catalogue of library tests and opens or graphs a result. RunFindTests builds the
 * window and first brings the catalogue up to date; the window runs only if the catalogue opens.
 * Search turns the boxes into SearchFields, lets RequestFromFields check them and shows the
 * catalogue's hits. Similar to Current Test searches by the loaded test's figures. Show keeps
 * hits_ in the same order as the list rows, and ChosenPath relies on that to turn the current row
 * into a file path for Open and Add to Graph.
 */
#include "ui/library/find_tests_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/search_fields.h"
#include "files/library.h"
#include "shell/graph_tests.h"
#include "shell/library_flow.h"
#include "ui/library/library_windows.h"
#include "ui/qt_text.h"

namespace lobrix::ui {
namespace {

// A width of 0 leaves the box without a maximum width.
QLineEdit* Field(QWidget* owner, const char* name, int width = 0) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  if (width) e->setMaximumWidth(width);
  return e;
}

// No margins, so the pair lines up with the single boxes of the other rows; the stretch keeps both
// boxes at the left.
QWidget* Pair(QWidget* owner, QLineEdit* min, QLineEdit* max) {
  auto* w = new QWidget(owner);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(min);
  l->addWidget(new QLabel("to", w));
  l->addWidget(max);
  l->addStretch(1);
  return w;
}

// A range row: its label (and its Alt key) leads to the first box.
void AddRangeRow(QFormLayout* form, QWidget* owner, const char* caption, QLineEdit* min, QLineEdit* max) {
  auto* label = new QLabel(caption, owner);
  label->setBuddy(min);
  form->addRow(label, Pair(owner, min, max));
}

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

FindTestsWindow::FindTestsWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName("frmFindTests");
  setWindowTitle("Find Tests");
  auto* top = new QVBoxLayout(this);

  auto* fields = new QHBoxLayout;
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  camNumber_ = Field(this, "txtCamNumber");
  camNumber_->setPlaceholderText("HFT 2*  (cam number or file name)");
  folder_ = new QComboBox(this);
  folder_->setObjectName("cboFolder");
  // An empty first entry, selected at the start, comes ahead of the library's folders. Search
  // passes the chosen text as it stands.
  folder_->addItem("");
  for (const auto& f : ListLibraryFolders(ctx_.folder)) folder_->addItem(Q(f));
  words_ = Field(this, "txtWords");
  since_ = Field(this, "txtSince", 110);
  until_ = Field(this, "txtUntil", 110);
  operator_ = Field(this, "txtOperator");
  left->addRow("&Cam number:", camNumber_);
  left->addRow("&Folder:", folder_);
  left->addRow("Comment &words:", words_);
  left->addRow("Tested &since:", since_);
  left->addRow("Tested &until:", until_);
  left->addRow("O&perator:", operator_);  // Alt+O is Open

  kind_ = new QComboBox(this);
  kind_->setObjectName("cboKind");
  // Search casts the index straight to KindChoice, so these items must stay in that enum's order.
  kind_->addItems({"Any lobe", "Intake", "Exhaust"});
  liftMin_ = Field(this, "txtLiftMin", 80);
  liftMax_ = Field(this, "txtLiftMax", 80);
  durationMin_ = Field(this, "txtDurationMin", 80);
  durationMax_ = Field(this, "txtDurationMax", 80);
  height_ = new QComboBox(this);
  height_->setObjectName("cboHeight");
  // Index 0 searches at the standard height; any other index searches at the advertised one.
  height_->addItems({"at .050 (1 mm)", "at the advertised height"});
  lsaMin_ = Field(this, "txtLsaMin", 80);
  lsaMax_ = Field(this, "txtLsaMax", 80);
  right->addRow("Lobe &kind:", kind_);
  AddRangeRow(right, this, "&Lift:", liftMin_, liftMax_);
  AddRangeRow(right, this, "&Duration:", durationMin_, durationMax_);
  right->addRow("Duration &height:", height_);
  AddRangeRow(right, this, "Lobe s&eparation:", lsaMin_, lsaMax_);
  fields->addLayout(left, 1);
  fields->addLayout(right, 1);
  top->addLayout(fields);

  auto* searchRow = new QHBoxLayout;
  auto* search = new QPushButton("&Search", this);
  search->setObjectName("cmdSearch");
  search->setDefault(true);
  auto* similar = new QPushButton("Similar to Current &Test", this);
  similar->setObjectName("cmdSimilar");
  // Set once, from whether a test was loaded when the window was built.
  similar->setEnabled(ctx_.run.testLoaded);
  searchRow->addWidget(search);
  searchRow->addWidget(similar);
  searchRow->addStretch(1);
  top->addLayout(searchRow);

  results_ = new QTreeWidget(this);
  results_->setObjectName("lstResults");
  results_->setRootIsDecorated(false);
  results_->setAllColumnsShowFocus(true);
  // Column titles arrive with the first results, since they depend on the kind of search.
  results_->setHeaderLabels({});
  top->addWidget(results_, 1);
  status_ = new QLabel(this);
  status_->setObjectName("lblStatus");
  top->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  auto* open = new QPushButton("&Open", this);
  open->setObjectName("cmdOpen");
  auto* graph = new QPushButton("&Add to Graph", this);
  graph->setObjectName("cmdAddToGraph");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("cmdClose");
  buttons->addStretch(1);
  buttons->addWidget(open);
  buttons->addWidget(graph);
  buttons->addWidget(close);
  top->addLayout(buttons);

  connect(search, &QPushButton::clicked, this, [this] { Search(); });
  connect(similar, &QPushButton::clicked, this, [this] { SimilarToCurrentTest(); });
  connect(open, &QPushButton::clicked, this, [this] { OpenChosen(); });
  connect(graph, &QPushButton::clicked, this, [this] { AddChosenToGraph(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Double-click or Enter on a row opens it, as the Open button does.
  connect(results_, &QTreeWidget::itemActivated, this, [this] { OpenChosen(); });
  resize(980, 640);
}

bool FindTestsWindow::RefreshCatalogue() {
  std::string notice, problem;
  // Opened on the first refresh only; later calls reuse it. A notice is shown even when opening
  // works.
  if (!catalogue_) catalogue_ = Catalogue::Open(ctx_.folder, ctx_.prefs, notice, problem);
  if (!notice.empty()) ctx_.dialogs.Message(notice);
  if (!catalogue_) {
    ctx_.dialogs.Message(problem);
    // False keeps RunFindTests from running the window at all.
    return false;
  }
  QProgressDialog progress("Bringing the catalogue of tests up to date...", "Cancel", 0, 1, this);
  progress.setObjectName("frmCatalogueProgress");
  progress.setWindowModality(Qt::WindowModal);
  // A refresh shorter than half a second never shows the dialog.
  progress.setMinimumDuration(500);
  // Without auto-reset, reaching the maximum does not reset the dialog before its cancel state is
  // read.
  progress.setAutoReset(false);
  try {
    const RefreshCounts n = catalogue_->Refresh([&progress](int done, int total) {
      // The maximum is at least 1, so an empty library still gives a 0..1 range instead of Qt's
      // busy indicator; 0 of 0 shows as 0 of 1.
      progress.setMaximum(std::max(total, 1));
      progress.setValue(done);
      // Lets the dialog repaint and take the Cancel click. Returning false asks Refresh to stop.
      QCoreApplication::processEvents();
      return !progress.wasCanceled();
    });
    if (progress.wasCanceled()) {
      status_->setText("Refresh cancelled: the catalogue shows the library as it was.");
      // A cancelled refresh still opens the window.
      return true;
    }
    status_->setText(Q(RefreshSummaryText(n)));
    std::string unreadable;
    for (const auto& u : n.unreadable) unreadable += u.path + ": " + u.reason + "\n";
    // Unreadable files are listed in the tooltip, one "path: reason" per line.
    status_->setToolTip(Q(unreadable));
  } catch (const std::exception& e) {
    ctx_.dialogs.Message(std::string("The catalogue could not be refreshed: ") + e.what());
  }
  // Also reached after a failed refresh: the error is shown, but the window opens on the catalogue
  // as it stands.
  return true;
}

void FindTestsWindow::Search() {
  // Without a catalogue, the button does nothing.
  if (!catalogue_) return;
  SearchFields f;
  f.camNumber = Text(camNumber_);
  f.folder = folder_->currentText().toStdString();
  f.words = Text(words_);
  f.since = Text(since_);
  f.until = Text(until_);
  f.operatorName = Text(operator_);
  f.kind = static_cast<KindChoice>(kind_->currentIndex());
  f.liftMin = Text(liftMin_);
  f.liftMax = Text(liftMax_);
  f.durationMin = Text(durationMin_);
  f.durationMax = Text(durationMax_);
  f.height = height_->currentIndex() == 0 ? SearchHeight::Standard : SearchHeight::Advertised;
  f.lsaMin = Text(lsaMin_);
  f.lsaMax = Text(lsaMax_);
  std::string problem;
  // Any problem in the boxes is shown under the title Find Tests, and nothing is searched.
  std::optional<SearchRequest> r = RequestFromFields(f, problem);
  if (!r) {
    ctx_.dialogs.Message(problem, "Find Tests");
    return;
  }
  try {
    // The closeness flag picks the column titles and row cells through HitTitles and HitRow.
    Show(catalogue_->Search(*r), r->order == SearchOrder::Closeness);
  } catch (const std::exception& e) {
    ctx_.dialogs.Message(std::string("The catalogue could not be searched: ") + e.what());
  }
}

void FindTestsWindow::SimilarToCurrentTest() {
  // Does nothing without a catalogue or a loaded test.
  if (!catalogue_ || !ctx_.run.testLoaded) return;
  try {
    // The loaded test is turned into a catalogue entry using the preferences, and its figures are
    // the search key.
    const CatalogueTest current = CatalogueTestOf(ctx_.test, ctx_.prefs);
    Show(catalogue_->Similar(FiguresOf(current), {}, catalogue_->RelativePath(ctx_.test.testPath)), true);
  } catch (const std::exception& e) {
    ctx_.dialogs.Message(std::string("The catalogue could not be searched: ") + e.what());
  }
}

void FindTestsWindow::Show(std::vector<SearchHit> hits, bool closeness) {
  // hits_ is replaced before the list is rebuilt and rows are added in order, so row i of the list
  // is hits_[i].
  hits_ = std::move(hits);
  results_->clear();
  QStringList titles;
  for (const auto& t : HitTitles(closeness)) titles << Q(t);
  results_->setHeaderLabels(titles);
  for (const SearchHit& h : hits_) {
    QStringList cells;
    for (const auto& c : HitRow(h, closeness)) cells << Q(c);
    results_->addTopLevelItem(new QTreeWidgetItem(cells));
  }
  for (int c = 0; c < results_->columnCount(); ++c) results_->resizeColumnToContents(c);
  // Selecting the first row lets Open or Enter act without a click. With no hits, nothing is
  // selected.
  if (!hits_.empty()) results_->setCurrentItem(results_->topLevelItem(0));
  // Example: 1 hit reads "1 test found", while 0 or 3 hits read "0 tests found" and "3 tests
  // found".
  status_->setText(hits_.size() == 1 ? "1 test found" : Q(std::to_string(hits_.size()) + " tests found"));
}

std::string FindTestsWindow::ChosenPath() const {
  // With no current item, indexOfTopLevelItem gives -1 and the path is empty.
  const int row = results_->indexOfTopLevelItem(results_->currentItem());
  if (row < 0 || static_cast<size_t>(row) >= hits_.size() || !catalogue_) return {};
  // Hit paths are relative to the library root.
  return catalogue_->LibraryRoot() + "/" + hits_[static_cast<size_t>(row)].test.path;
}

void FindTestsWindow::OpenChosen() {
  const std::string path = ChosenPath();
  if (path.empty()) return;
  const BeforeOpen b = AskBeforeOpen(ctx_);
  if (b == BeforeOpen::Cancel) return;
  // If Save As does not go through, nothing is opened.
  if (b == BeforeOpen::SaveFirst && !RunSaveAs(this, ctx_)) return;
  // The window closes only when the test opened, which makes RunFindTests return true.
  if (OpenTestPath(ctx_, path)) accept();
}

void FindTestsWindow::AddChosenToGraph() {
  const std::string path = ChosenPath();
  // The window stays open, so several tests can be added in turn.
  if (!path.empty() && AddTestToGraph(ctx_, path)) status_->setText("Added to the graph's tests.");
}

bool RunFindTests(QWidget* parent, AppContext& ctx) {
  FindTestsWindow w(ctx, parent);
  if (!w.RefreshCatalogue()) return false;
  // True only when a test was opened; Close and Escape give false.
  return w.exec() == QDialog::Accepted;
}

}  // namespace lobrix::ui
