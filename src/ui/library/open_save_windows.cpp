/*
 * Builds the library's Open and Save dialogs and the entry routines the menus call to open, save,
 * add a test to a graph, or use a removable volume. Most Run functions first check whether the
 * configuration asks for system file dialogs; if it does, they go straight to QFileDialog, and
 * otherwise they run a library window modally. OpenTestWindow keeps a folder list and a file list
 * filled from ListLibraryTests, plus a zero-interval timer that reads cam numbers in batches.
 * shown_ maps each visible row back to its index in entries_. SaveTestWindow gathers a folder and
 * a name and hands them to SaveTestAs, whose outcome decides whether the dialog closes.
 */
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "files/test_file.h"
#include "model/test_facts.h"
#include "shell/cam_file_handover.h"
#include "shell/follower_flow.h"
#include "shell/graph_tests.h"
#include "shell/library_flow.h"
#include "forms/help_topics.h"
#include "ui/help/help_window.h"
#include "ui/library/find_tests_window.h"
#include "ui/library/library_windows.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Quick specs read per turn of the event loop while a long list fills.
constexpr size_t kQuickPerTurn = 100;

const char* const kOpenHelp =
    "Tip: Single click on a test name to 'choose it' for possible Opening or Deleting. A 'preview' of that test will "
    "be given in this frame.   Double click on a test name to immediately Open it without a preview.";

// The last folder a system dialog was in, remembered for the run.
QString& LastDialogFolder(AppContext& ctx) {
  // A function-local static, so one folder is shared by every system dialog for the whole run; it
  // is seeded from the library root the first time it is asked for while still empty.
  static QString last;
  if (last.isEmpty()) last = QString::fromStdString(LibraryRoot(ctx.folder));
  return last;
}

// Only the folder of the picked file is kept, so the next system dialog opens beside it.
void RememberDialogFolder(AppContext& ctx, const QString& file) {
  LastDialogFolder(ctx) = QFileInfo(file).absolutePath();
}

// The system file dialogs ("Advanced", or always when the configuration
// asks for them).
std::optional<std::string> SystemOpenDialog(QWidget* parent, AppContext& ctx, const QString& folder = {}) {
  // An empty folder argument means the remembered folder; RunOpenFromVolume passes a volume here
  // instead.
  QString f = QFileDialog::getOpenFileName(parent, "Open a File", folder.isEmpty() ? LastDialogFolder(ctx) : folder,
                                           "All Files (*)");
  // Qt returns an empty string on cancel, which becomes nullopt and leaves the remembered folder
  // unchanged.
  if (f.isEmpty()) return std::nullopt;
  RememberDialogFolder(ctx, f);
  return f.toStdString();
}

std::optional<std::string> SystemSaveDialog(QWidget* parent, AppContext& ctx) {
  QString f = QFileDialog::getSaveFileName(parent, "Save a File", LastDialogFolder(ctx), "All Files (*)");
  if (f.isEmpty()) return std::nullopt;
  RememberDialogFolder(ctx, f);
  return f.toStdString();
}

// Any nonzero configuration value selects the system dialogs; zero keeps the library windows.
bool UseSystemDialogs(const AppContext& ctx) { return ctx.run.config.useFileDialogs != 0; }

}  // namespace

// ---- Open a Test File --------------------------------------------------------

OpenTestWindow::OpenTestWindow(AppContext& ctx, QWidget* parent, OpenPurpose purpose)
    : QDialog(parent), ctx_(ctx), purpose_(purpose) {
  setObjectName("frmOpen");
  setWindowTitle("Open Test File");
  const std::string term = FolderTerm(ctx_);
  auto* top = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  // The group title is the plural of the configurable folder term, and the labels below repeat
  // that term rather than a fixed word.
  auto* folderBox = new QGroupBox(QString::fromStdString(PluralOf(term)), this);
  auto* fl = new QVBoxLayout(folderBox);
  folders_ = new QListWidget(folderBox);
  folders_->setObjectName("lstFolders");
  // A custom context menu policy lets the right-click handler below offer the folder actions.
  folders_->setContextMenuPolicy(Qt::CustomContextMenu);
  fl->addWidget(folders_);
  auto* tip = new QLabel(QString::fromStdString("Tip:  Click on a different " + term +
                                                " name to display all the tests saved under that " + term + " Name"),
                         folderBox);
  tip->setWordWrap(true);
  fl->addWidget(tip);
  fl->addWidget(
      new QLabel(QString::fromStdString("Right click in list above for more " + term + " Options"), folderBox));
  left->addWidget(folderBox);
  top->addLayout(left, 1);

  auto* middle = new QVBoxLayout;
  files_ = new QListWidget(this);
  files_->setObjectName("lstFiles");
  middle->addWidget(files_, 1);
  count_ = new QLabel(this);
  middle->addWidget(count_);
  styles_ = new QButtonGroup(this);
  // Button ids 0 to 2 are cast straight to ListStyle in SetStyle and ShowLines, so this order must
  // match that enum's values.
  const char* styleNames[] = {"File Name", "File Name (Cam #)", "Cam # (File Name)"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(styleNames[i], this);
    styles_->addButton(b, i);
    middle->addWidget(b);
  }
  // The first style starts checked, so FillFiles starts no quick reading until another style is
  // picked.
  styles_->button(0)->setChecked(true);
  top->addLayout(middle, 1);

  auto* right = new QVBoxLayout;
  chosen_ = new QLabel("Chosen File: ", this);
  right->addWidget(chosen_);
  auto* previewBox = new QGroupBox("Preview: ", this);
  auto* pl = new QVBoxLayout(previewBox);
  preview_ = new QLabel(previewBox);
  preview_->setObjectName("lblPreview");
  preview_->setTextFormat(Qt::PlainText);
  pl->addWidget(preview_);
  comments_ = new QPlainTextEdit(previewBox);
  comments_->setReadOnly(true);
  pl->addWidget(comments_);
  auto* help = new QLabel(kOpenHelp, previewBox);
  help->setWordWrap(true);
  pl->addWidget(help);
  right->addWidget(previewBox, 1);
  auto* buttons = new QHBoxLayout;
  auto* open = new QPushButton("&Open", this);
  open->setObjectName("cmdOpen");
  open->setDefault(true);
  delete_ = new QPushButton("&Delete", this);
  advanced_ = new QPushButton("&Advanced", this);
  auto* cancel = new QPushButton("Cancel", this);
  // The whole library searched at once; a test opened there is opened here.
  auto* find = new QPushButton("&Find...", this);
  find->setObjectName("cmdFind");
  // Find is offered only when opening a test, not when adding one to a graph.
  find->setVisible(purpose_ == OpenPurpose::OpenTest);
  connect(find, &QPushButton::clicked, this, [this] {
    // A successful find has already opened the test, so this dialog only closes as accepted.
    if (RunFindTests(this, ctx_)) accept();
  });
  for (auto* b : {open, find, delete_, advanced_, cancel, MakeHelpButton(this, ctx_.folder, kOpenHelpTopic)})
    buttons->addWidget(b);
  right->addLayout(buttons);
  top->addLayout(right, 1);
  // Beginners see neither Delete nor the system dialog.
  delete_->setVisible(!ctx_.run.beginnerMode);
  advanced_->setVisible(!ctx_.run.beginnerMode);

  // The zero interval fires once per pass of the event loop, and each timeout reads one batch
  // through FillSomeQuick until every entry is read.
  filler_ = new QTimer(this);
  filler_->setInterval(0);
  connect(filler_, &QTimer::timeout, this, &OpenTestWindow::FillSomeQuick);
  // Changing folder refills the file list; FillFolders and ChooseFolder block this signal while
  // they set the selection themselves.
  connect(folders_, &QListWidget::currentTextChanged, this, &OpenTestWindow::ChooseFolder);
  connect(folders_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    for (const char* a : {"Delete", "Add New", "Make Copy", "Rename", "Close This Menu"}) menu.addAction(a);
    // exec returns null when the menu is dismissed; otherwise the action's text picks the branch
    // in FolderMenu, where "Close This Menu" matches nothing and changes nothing.
    if (QAction* picked = menu.exec(folders_->mapToGlobal(at))) FolderMenu(picked->text());
  });
  connect(styles_, &QButtonGroup::idClicked, this, [this](int id) { SetStyle(static_cast<ListStyle>(id)); });
  // Row changes from the mouse or keyboard preview the file; ShowLines blocks them while it
  // rebuilds the list.
  connect(files_, &QListWidget::currentRowChanged, this, &OpenTestWindow::ChooseFile);
  connect(files_, &QListWidget::itemDoubleClicked, this, [this] { OpenChosen(); });
  connect(open, &QPushButton::clicked, this, &OpenTestWindow::OpenChosen);
  connect(delete_, &QPushButton::clicked, this, &OpenTestWindow::DeleteChosen);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(advanced_, &QPushButton::clicked, this, [this] {
    if (auto path = SystemOpenDialog(this, ctx_)) {
      // Take chooses between opening and adding to a graph by purpose, so Advanced serves both
      // uses.
      if (Take(*path)) accept();
    }
  });
  resize(900, 520);
  // The current test's folder starts selected when it is still in the list.
  FillFolders(QString::fromStdString(ctx_.test.testFolder));
}

void OpenTestWindow::FillFolders(const QString& select) {
  // Signals are blocked so that clearing and reselecting do not each trigger ChooseFolder;
  // FillFiles runs once at the end instead.
  QSignalBlocker block(folders_);
  folders_->clear();
  for (const auto& f : ListLibraryFolders(ctx_.folder)) folders_->addItem(QString::fromStdString(f));
  // MatchFixedString compares without case; if no folder matches, none is current, ChosenFolder is
  // empty and the file list comes out empty.
  auto found = folders_->findItems(select, Qt::MatchFixedString);
  if (!found.isEmpty()) folders_->setCurrentItem(found.first());
  FillFiles();
}

std::string OpenTestWindow::ChosenFolder() const {
  return folders_->currentItem() ? folders_->currentItem()->text().toStdString() : std::string();
}

std::string OpenTestWindow::ChosenFile() const {
  const int row = files_->currentRow();
  // Rows index shown_, not entries_, because entries whose line is empty are skipped; a row of -1
  // or past the end yields an empty name.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return {};
  return entries_[static_cast<size_t>(shown_[static_cast<size_t>(row)])].fileName;
}

void OpenTestWindow::ChooseFolder(const QString& name) {
  auto found = folders_->findItems(name, Qt::MatchFixedString);
  // The folder is reselected only when it differs, with signals blocked so this does not re-enter
  // through currentTextChanged.
  if (!found.isEmpty() && folders_->currentItem() != found.first()) {
    QSignalBlocker block(folders_);
    folders_->setCurrentItem(found.first());
  }
  FillFiles();
}

void OpenTestWindow::FillFiles() {
  // Any batch reading for the previous folder stops before entries_ is replaced underneath it.
  filler_->stop();
  const std::string folder = ChosenFolder();
  // Entries are listed without quick reads; the timer reads cam numbers later, and only for the
  // styles that show them.
  entries_ = folder.empty() ? std::vector<LibraryEntry>{}
                            : ListLibraryTests(LibraryRoot(ctx_.folder) + "/" + folder, QuickRead::No);
  quickDone_ = 0;
  ShowLines();
  // The timer starts after ShowLines, so the first lines show bare file names until the batches
  // finish and ShowLines runs again.
  if (static_cast<ListStyle>(styles_->checkedId()) != ListStyle::FileName) filler_->start();
}

// The cam numbers come from each file's first lines, a hundred files a turn
// so the window answers while a large folder fills.
void OpenTestWindow::FillSomeQuick() {
  const std::string base = LibraryRoot(ctx_.folder) + "/" + ChosenFolder();
  // For 250 entries the reading takes three turns, 0–99, 100–199 and then 200–249; only the turn
  // that reaches the end stops the timer and redraws the lines.
  const size_t end = std::min(entries_.size(), quickDone_ + kQuickPerTurn);
  for (; quickDone_ < end; ++quickDone_) ReadQuickEntry(base, entries_[quickDone_]);
  if (quickDone_ < entries_.size()) return;
  filler_->stop();
  ShowLines();
}

// Runs the remaining batches at once for a caller that needs every cam number now; it returns
// immediately when no fill is running.
void OpenTestWindow::FinishFilling() {
  while (filler_->isActive()) FillSomeQuick();
}

void OpenTestWindow::SetStyle(ListStyle style) {
  // The button is checked here so a style set from code matches the radios, then the folder is
  // listed and read again.
  if (auto* b = styles_->button(static_cast<int>(style))) b->setChecked(true);
  FillFiles();
}

void OpenTestWindow::ShowLines() {
  QSignalBlocker block(files_);
  files_->clear();
  shown_.clear();
  const auto style = static_cast<ListStyle>(styles_->checkedId());
  // While batches are still running, the cam-number styles show bare file names, since ListLine
  // would lack the quick specs.
  const bool quickReady = style == ListStyle::FileName || !filler_->isActive();
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::string line = quickReady ? ListLine(entries_[i], style) : entries_[i].fileName;
    // An empty line is left out and its index is not pushed, which keeps list rows and shown_
    // aligned.
    if (line.empty()) continue;
    files_->addItem(QString::fromStdString(line));
    shown_.push_back(static_cast<int>(i));
  }
  count_->setText(QString::fromStdString(LibraryCountText(shown_.size())));
  // Rebuilding the list drops any choice, so the chosen label and the preview are cleared to
  // match.
  chosen_->setText("Chosen File: ");
  preview_->clear();
  comments_->clear();
}

void OpenTestWindow::ChooseFile(int row) {
  // A row of -1 arrives when the list is cleared or emptied, and nothing is read then.
  if (row < 0) return;
  const std::string name = ChosenFile();
  chosen_->setText(QString::fromStdString("Chosen File: " + name));
  const std::string path = LibraryPath(ctx_.folder, ChosenFolder(), name);
  // A cam file of another program is recognised without a word; it has no
  // preview.
  ReadResult r = ReadTest(ctx_.test, ReadMode::PreviewSpecs, path, ctx_.folder, ctx_.prefs, ctx_.dialogs,
                          CamFileHandOverHooks(ctx_));
  // On a failed read the preview is blanked while the chosen label keeps the name.
  if (!r.Ok()) {
    preview_->clear();
    comments_->clear();
    return;
  }
  // A separate CamTest holds the preview specs so its Spec lookups can format them for the text
  // below.
  CamTest shown;
  shown.specs = r.preview.specs;
  const char* type = VersionProgramName(r.version);
  std::string text = std::string("Cam File Type: ") + type + "\n";
  text +=
      "Intake:  Mx Lift: " + shown.Spec(kQuickIntakeLift) + "  Dur @ .050: " + shown.Spec(kQuickIntakeDuration) + "\n";
  text += "Cam File Type: " + FileTypeText(ctx_, shown) + "\n";
  text += "Exhaust:  Mx Lift: " + shown.Spec(kQuickExhaustLift) + "  Dur @ .050: " + shown.Spec(kQuickExhaustDuration) +
          "\n";
  text += "Cam #: " + shown.Spec(kCamNumber);
  preview_->setText(QString::fromStdString(text));
  comments_->setPlainText(Q(r.preview.text1));
}

bool OpenTestWindow::Take(const std::string& path) {
  return purpose_ == OpenPurpose::AddToGraph ? AddTestToGraph(ctx_, path) : OpenTestPath(ctx_, path);
}

void OpenTestWindow::OpenChosen() {
  const std::string file = ChosenFile();
  const std::string folder = ChosenFolder();
  if (purpose_ == OpenPurpose::AddToGraph) {
    // The current test stays, so there is nothing to save first.
    if (OpenChoiceMade(ctx_, folder, file) && Take(LibraryPath(ctx_.folder, folder, file))) accept();
    return;
  }
  // The user is asked about the current test only when both a folder and a file are chosen;
  // otherwise OpenChosenTest gets the empty names directly.
  if (!file.empty() && !folder.empty()) {
    BeforeOpen b = AskBeforeOpen(ctx_);
    if (b == BeforeOpen::Cancel) return;
    if (b == BeforeOpen::SaveFirst) {
      // Save As is not run from inside this dialog: the wish is recorded and the dialog rejected,
      // and RunOpen reads WantsSaveAs afterwards.
      wantsSaveAs_ = true;
      reject();
      return;
    }
  }
  if (OpenChosenTest(ctx_, folder, file)) accept();
}

void OpenTestWindow::DeleteChosen() {
  const std::string folder = LibraryRoot(ctx_.folder) + "/" + ChosenFolder();
  // After a deletion the catalogue is told the file changed, and the list is refilled so that
  // shown_ no longer points at the removed entry.
  if (DeleteLibraryTest(folder, ChosenFile(), ctx_.dialogs)) {
    Catalogue::NoteFileChanged(ctx_.folder, ctx_.prefs, folder + "/" + ChosenFile());
    FillFiles();
  }
}

void OpenTestWindow::FolderMenu(const QString& action) {
  const std::string term = FolderTerm(ctx_);
  const std::string folder = ChosenFolder();
  bool changed = false;
  // Adding needs no chosen folder, so it runs first; with no folder chosen, the other actions are
  // skipped and the list is rebuilt with nothing selected.
  if (action == "Add New") changed = AddLibraryFolder(ctx_.folder, term, ctx_.dialogs);
  if (folder.empty()) {
    if (changed) FillFolders({});
    return;
  }
  if (action == "Make Copy") changed = CopyLibraryFolder(ctx_.folder, term, folder, ctx_.dialogs);
  if (action == "Rename") changed = RenameLibraryFolder(ctx_.folder, term, folder, ctx_.dialogs);
  if (action == "Delete") changed = DeleteLibraryFolder(ctx_.folder, term, folder, ctx_.dialogs);
  // After copy, rename or delete, the same name is looked up again; if it no longer exists, no
  // folder is selected.
  if (changed) FillFolders(QString::fromStdString(folder));
}

// ---- Save a Test File --------------------------------------------------------

SaveTestWindow::SaveTestWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName("frmSave");
  setWindowTitle("Save a Test File");
  const std::string term = FolderTerm(ctx_);
  auto* l = new QGridLayout(this);
  l->addWidget(new QLabel(QString::fromStdString("New " + term + " Name"), this), 0, 0);
  folders_ = new QComboBox(this);
  folders_->setObjectName("cboFolders");
  l->addWidget(folders_, 0, 1);
  l->addWidget(new QLabel("New Test Name", this), 1, 0);
  // The name box starts with the current test's name so it can be edited into the new one.
  name_ = new QLineEdit(QString::fromStdString(ctx_.test.testName), this);
  name_->setObjectName("txtName");
  l->addWidget(name_, 1, 1);
  auto* help = new QLabel(
      QString::fromStdString("Enter a New Test Name and click on OK.  The current Test name is given should you "
                             "choose to modify it slightly for the new name.  Use the Delete key to erase the name if "
                             "you want a completely new name.\n\nThe test can be saved under a different " +
                             term + " by picking one from the list, or the top choice 'Add New " + term + "'."),
      this);
  help->setWordWrap(true);
  l->addWidget(help, 2, 0, 1, 2);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* advanced = new QPushButton("Advanced", this);
  auto* cancel = new QPushButton("Cancel", this);
  for (auto* b : {ok, advanced, cancel, MakeHelpButton(this, ctx_.folder, kSaveHelpTopic)}) row->addWidget(b);
  l->addLayout(row, 3, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &SaveTestWindow::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(advanced, &QPushButton::clicked, this, [this] {
    if (auto path = SystemSaveDialog(this, ctx_); path && SaveTestToPath(ctx_, *path)) accept();
  });
  // activated fires only on a user's choice, not on the setCurrentIndex calls in FillFolders.
  connect(folders_, qOverload<int>(&QComboBox::activated), this, &SaveTestWindow::ChooseFolder);
  resize(520, 260);
  FillFolders(QString::fromStdString(ctx_.test.testFolder));
  // A name typed at once goes into the name box, old name selected.
  name_->selectAll();
  name_->setFocus(Qt::OtherFocusReason);
}

void SaveTestWindow::FillFolders(const QString& select) {
  QSignalBlocker block(folders_);
  folders_->clear();
  // Index 0 is always the "Add New" entry and real folders start at 1, which Ok and ChooseFolder
  // rely on.
  folders_->addItem(QString::fromStdString("Add New " + FolderTerm(ctx_)));
  for (const auto& f : ListLibraryFolders(ctx_.folder)) folders_->addItem(QString::fromStdString(f));
  const int at = folders_->findText(select, Qt::MatchFixedString);
  // A match at index 0, the Add New entry, or no match at all leaves no folder selected.
  folders_->setCurrentIndex(at > 0 ? at : -1);
}

void SaveTestWindow::ChooseFolder(int index) {
  // Only the Add New entry acts here; any other folder is simply read from the combo box when OK
  // is pressed.
  if (index != 0) return;
  const std::string term = FolderTerm(ctx_);
  std::string added =
      AddLibraryFolderNamed(ctx_.folder, term, ctx_.dialogs, "Enter a New " + term + " Name, to be added to this list.",
                            "This " + term + " Name already exists.");
  // The returned name is looked up in the rebuilt list; if it is not found, no folder is selected.
  FillFolders(QString::fromStdString(added));
}

void SaveTestWindow::Ok() {
  SaveAsRequest r;
  // No selection, or the Add New entry, sends an empty subFolder.
  r.subFolder = folders_->currentIndex() > 0 ? folders_->currentText().toStdString() : std::string();
  r.name = name_->text().toStdString();
  // True when the only real folder listed is the examples folder, since a count of 2 means Add New
  // plus one folder.
  r.onlyExamples = folders_->count() == 2 && IsExamplesFolder(folders_->itemText(1).toStdString());
  // Saved closes as accepted, Close as rejected, and StayOpen keeps the dialog up for another try.
  switch (SaveTestAs(ctx_, r)) {
    case SaveAsOutcome::Saved: accept(); break;
    case SaveAsOutcome::Close: reject(); break;
    case SaveAsOutcome::StayOpen: break;
  }
}

// ---- Entries -----------------------------------------------------------------------

bool RunSaveAs(QWidget* parent, AppContext& ctx) {
  if (UseSystemDialogs(ctx)) {
    auto path = SystemSaveDialog(parent, ctx);
    return path && SaveTestToPath(ctx, *path);
  }
  SaveTestWindow w(ctx, parent);
  return w.exec() == QDialog::Accepted;
}

bool RunSave(QWidget* parent, AppContext& ctx) {
  SaveOutcome s = SaveCurrentTest(ctx);
  // A test that cannot simply be saved falls through to Save As; any other outcome returns whether
  // it was saved.
  if (s == SaveOutcome::NeedsSaveAs) return RunSaveAs(parent, ctx);
  return s == SaveOutcome::Saved;
}

bool RunOpen(QWidget* parent, AppContext& ctx) {
  if (UseSystemDialogs(ctx)) {
    // With system dialogs the question about the current test is asked here, because no library
    // window will ask it.
    BeforeOpen b = AskBeforeOpen(ctx);
    if (b == BeforeOpen::Cancel) return false;
    if (b == BeforeOpen::SaveFirst) return RunSaveAs(parent, ctx);
    auto path = SystemOpenDialog(parent, ctx);
    return path && OpenTestPath(ctx, *path);
  }
  OpenTestWindow w(ctx, parent);
  if (w.exec() == QDialog::Accepted) return true;
  // Saved under a new name first: the main screen shows that name at once.
  if (w.WantsSaveAs()) return RunSaveAs(parent, ctx);
  return false;
}

bool RunAddTestToGraph(QWidget* parent, AppContext& ctx) {
  if (UseSystemDialogs(ctx)) {
    auto path = SystemOpenDialog(parent, ctx);
    return path && AddTestToGraph(ctx, *path);
  }
  OpenTestWindow w(ctx, parent, OpenPurpose::AddToGraph);
  return w.exec() == QDialog::Accepted;
}

bool RunOpenFromVolume(QWidget* parent, AppContext& ctx) {
  auto volumes = RemovableVolumes();
  // Without a removable volume a message is shown and nothing is opened.
  if (volumes.empty()) {
    ctx.dialogs.Message(kNoVolumeMessage);
    return false;
  }
  BeforeOpen b = AskBeforeOpen(ctx);
  if (b == BeforeOpen::Cancel) return false;
  if (b == BeforeOpen::SaveFirst) return RunSaveAs(parent, ctx);
  // The system dialog starts in the first volume found.
  auto path = SystemOpenDialog(parent, ctx, QString::fromStdString(volumes.front()));
  // A test from a volume is not part of the library: it is not recorded.
  if (!path) return false;
  const ReadResult r = ReadTest(ctx, ReadMode::Named, *path, CamFileHandOverHooks(ctx));
  if (r.status == ReadStatus::Imported) return true;  // the cam-file menu follows
  // The assignment runs only when the read is Ok, marking a test as loaded and making the result
  // true.
  return r.Ok() && (ctx.run.testLoaded = true);
}

void RunSaveToVolume(QWidget*, AppContext& ctx) {
  auto volumes = RemovableVolumes();
  if (volumes.empty()) {
    ctx.dialogs.Message(kNoVolumeMessage);
    return;
  }
  // Saves to the first removable volume found.
  SaveToVolume(ctx, volumes.front());
}

}  // namespace lobrix::ui
