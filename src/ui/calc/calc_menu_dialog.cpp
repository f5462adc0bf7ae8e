/*
 * Shows one calc menu session as a fixed-size dialog. Build places the frames, output boxes, rows
 * and four buttons in twips from PlaceCalcMenu, and FitTexts then widens and lengthens them to fit
 * the actual text. The session holds every value: the widgets only report typing, list choices and
 * entering or leaving a row, and Sync copies the session back while filling_ is set, so those
 * copies raise no reports of their own. An event filter on each row editor handles the leave check
 * and keyboard moves between rows. RunCalcMenu and its wrappers open a session with hooks that the
 * session calls, collecting the results into locals.
 */
#include "ui/calc/calc_menu_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "base/text.h"
#include "base/version.h"
#include "graphs/page_layout.h"
#include "shell/calc_menus.h"
#include "ui/help/help_window.h"
#include "ui/printing/window_image.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Twips to pixels at the usual 96 dots per inch.
constexpr int Px(int twips) { return twips / 15; }

// All places are in twips; for example, kBoxLeft 2900 becomes Px 193.
constexpr int kCaptionLeft = 200;
constexpr int kBoxLeft = 2900;
constexpr int kBoxWidth = 800;
constexpr int kWideCaption = 2550;
constexpr int kListCaption = 1700;
constexpr int kListLeft = 1950;
constexpr int kListWidth = 2700;
constexpr int kTextWidth = 1900;  // rows that hold a text, not a number
constexpr int kButtonWidth = 1300;

}  // namespace

CalcMenuDialog::CalcMenuDialog(CalcMenuSession& session, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), session_(session), dialogs_(dialogs) {
  setObjectName("frmCalcData");
  setWindowTitle(Q(session_.Menu().caption));
  // The rows are placed in twips for the small font such screens use.
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  Build();
  Sync();
  FitTexts();
}

// The places in twips were made for another font: where a caption or a
// list entry is wider than its place, the row's columns move right, and a
// frame grows down over its last row, so that no text is cut and no row
// sits on a frame's border.
void CalcMenuDialog::FitTexts() {
  const CalcMenu& m = session_.Menu();
  // A row's widgets are its caption, the caption's buddy editor and any Browse button, found by
  // its object name.
  auto rowWidgets = [this](int r) {
    std::vector<QWidget*> ws;
    if (QLabel* c = captions_[static_cast<size_t>(r)]) ws.push_back(c);
    if (QWidget* b = captions_[static_cast<size_t>(r)] ? captions_[static_cast<size_t>(r)]->buddy() : nullptr)
      ws.push_back(b);
    if (auto* browse = findChild<QPushButton*>(QString("cmdBrowse%1").arg(r))) ws.push_back(browse);
    return ws;
  };
  int wider = 0;
  // wider is the largest shortfall over all rows, applied to every row so the columns stay
  // aligned. For example, a 170 px caption whose text needs 184 px gives wider = 14.
  for (int r = 1; r <= m.RowCount(); ++r) {
    QLabel* caption = captions_[static_cast<size_t>(r)];
    if (!caption) continue;
    const int needed = caption->fontMetrics().horizontalAdvance(caption->text()) + 6;
    if (needed > caption->width()) wider = std::max(wider, needed - caption->width());
  }
  // right starts at the current width, and any row widget's right edge plus Px(160) = 10 px can
  // push it out.
  int right = width();
  for (int r = 1; r <= m.RowCount(); ++r) {
    QLabel* caption = captions_[static_cast<size_t>(r)];
    if (!caption) continue;
    if (wider > 0) {
      caption->resize(caption->width() + wider, caption->height());
      for (QWidget* w : rowWidgets(r))
        if (w != caption) w->move(w->x() + wider, w->y());
    }
    // A list grows to its size hint toward the right only; nothing beside it moves.
    if (QComboBox* list = lists_[static_cast<size_t>(r)]) {
      const int needed = list->sizeHint().width();
      if (needed > list->width()) list->resize(needed, list->height());
    }
    for (QWidget* w : rowWidgets(r)) right = std::max(right, w->geometry().right() + Px(160));
  }
  if (m.group2Left > 0) {
    // Side by side: the first frame takes the wider captions, the second
    // moves right with its rows and takes the rest.
    groups_[0]->resize(groups_[0]->width() + wider, groups_[0]->height());
    // The second frame moves right by wider and widens by any growth beyond that.
    groups_[1]->setGeometry(groups_[1]->x() + wider, groups_[1]->y(),
                            groups_[1]->width() + std::max(0, right - width() - wider), groups_[1]->height());
  } else {
    // Without side-by-side frames, each frame widens by the window's full growth.
    for (QGroupBox* g : groups_) g->resize(g->width() + (right - width()), g->height());
  }
  if (noteFrame_) noteFrame_->resize(noteFrame_->width() + (right - width()), noteFrame_->height());
  int height = this->height();
  // Each frame ends below the last row that starts inside it; what lies
  // below the frame moves down with its border.
  for (QGroupBox* g : groups_) {
    if (g->isHidden()) continue;
    const QRect frame = g->geometry();
    int lastBottom = frame.bottom();
    for (int r = 1; r <= m.RowCount(); ++r) {
      if (!m.Row(r).visible) continue;
      for (QWidget* w : rowWidgets(r)) {
        const QRect at = w->geometry();
        // A widget belongs to the frame when its top-left corner lies inside it; the frame then
        // ends Px(120) = 8 px below the widget.
        if (at.top() >= frame.top() && at.top() < frame.bottom() && at.left() >= frame.left() &&
            at.left() < frame.right())
          lastBottom = std::max(lastBottom, at.bottom() + Px(120));
      }
    }
    const int grow = lastBottom - frame.bottom();
    if (grow <= 0) continue;
    // Every widget starting below 4 px above the old frame bottom moves down, including later
    // frames. Those frames are measured after the move, because each iteration reads its frame's
    // geometry afresh.
    for (QObject* child : children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w && w != g && !w->isWindow() && w->y() > frame.bottom() - Px(60)) w->move(w->x(), w->y() + grow);
    }
    g->resize(g->width(), g->height() + grow);
    height += grow;
  }
  // The size is fixed to the grown extents, so the window cannot be resized.
  setFixedSize(right, height);
}

void CalcMenuDialog::Build() {
  const CalcMenu& m = session_.Menu();
  const CalcPlacement place = PlaceCalcMenu(m);
  const int k = m.OutputCount();

  for (int g = 1; g <= 2; ++g) {
    auto* box = new QGroupBox(Q(m.File().groupCaptions[static_cast<size_t>(g - 1)]), this);
    box->setObjectName(QString("fraGroup%1").arg(g));
    const int frameTop = g == 1 ? place.group1Top : place.group2Top;
    const int frameHeight = g == 1 ? place.group1Height : place.group2Height;
    // Side by side the first frame ends where the second begins.
    const int side = m.group2Left;
    // With side-by-side frames, for example side 3000 and width 6000, the first frame is 2880 wide
    // at 80, and the second starts at 3080 and is 2840 wide.
    const int frameLeft = g == 2 && side > 0 ? 80 + side : 80;
    const int frameWidth = side <= 0 ? place.width - 160 : (g == 1 ? side - 120 : place.width - 160 - side);
    // The frame starts 160 twips above its first row, leaving room for its title.
    box->setGeometry(Px(frameLeft), Px(frameTop - 160), Px(frameWidth), Px(frameHeight));
    // A frame shows only when it is within the file's group count and has rows.
    box->setVisible(g <= m.File().groupCount && m.File().groupRows[static_cast<size_t>(g - 1)] > 0);
    groups_.push_back(box);
  }
  if (m.File().placement == RowPlacement::Packed) groups_[1]->hide();  // the packed rows run through one frame

  // outputs_, like captions_, boxes_ and lists_, is indexed from 1, and slot 0 is null.
  outputs_.push_back(nullptr);
  // All kCalcMaxOutputs outputs are built, and those past OutputCount or marked invisible are
  // hidden. Sync writes every one of them, so each must exist.
  for (int i = 1; i <= kCalcMaxOutputs; ++i) {
    auto* caption = new QLabel(Q(m.Output(i).caption), this);
    auto* value = new QLineEdit(this);
    value->setObjectName(QString("txtOutput%1").arg(i));
    value->setReadOnly(true);
    value->setFocusPolicy(Qt::NoFocus);
    const int outputTop = 100 + kCalcOutputStep * (i - 1);
    caption->setGeometry(Px(kCaptionLeft), Px(outputTop), Px(kWideCaption), Px(kCalcRowHeight));
    value->setGeometry(Px(kBoxLeft), Px(outputTop), Px(kTextWidth), Px(kCalcRowHeight - 20));
    const bool shown = i <= k && m.Output(i).visible;
    caption->setVisible(shown);
    value->setVisible(shown);
    outputs_.push_back(value);
  }

  captions_.assign(kCalcMaxRows + 1, nullptr);
  boxes_.assign(kCalcMaxRows + 1, nullptr);
  lists_.assign(kCalcMaxRows + 1, nullptr);
  for (int r = 1; r <= m.RowCount(); ++r) BuildRow(r, place);

  if (m.File().hasNote) {
    noteFrame_ = new QGroupBox(Q(m.File().noteCaption), this);
    noteFrame_->setGeometry(Px(80), Px(place.noteTop), Px(place.width - 160), Px(place.noteHeight));
    auto* layout = new QVBoxLayout(noteFrame_);
    note_ = new QLabel(noteFrame_);
    note_->setObjectName("lblNote");
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(note_);
  }

  // The tab order follows the rows and then the four buttons.
  QWidget* previous = nullptr;
  for (int r = 1; r <= m.RowCount(); ++r) {
    QWidget* w = m.Row(r).IsList() ? static_cast<QWidget*>(lists_[static_cast<size_t>(r)])
                                   : static_cast<QWidget*>(boxes_[static_cast<size_t>(r)]);
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
  const char* captions[] = {m.Info().firstButton, "Help", "Cancel", "Print"};
  for (int b = 0; b < 4; ++b) {
    auto* button = new QPushButton(captions[b], this);
    button->setGeometry(Px(100 + b * (kButtonWidth + 60)), Px(place.buttonsTop), Px(kButtonWidth), Px(380));
    // Enter on a focused button presses it; elsewhere the first button is
    // the default (Enter in a row moves to the next row first).
    button->setAutoDefault(true);
    if (previous) setTabOrder(previous, button);
    previous = button;
    switch (b) {
      case 0:
        first_ = button;
        button->setDefault(true);
        button->setObjectName("cmdUse");
        connect(button, &QPushButton::clicked, this, &CalcMenuDialog::PressFirstButton);
        break;
      case 1: {
        button->setObjectName("cmdHelp");
        // F1 is the Help button, as in every window of the program.
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(f1, &QShortcut::activated, button, &QPushButton::click);
        break;
      }
      case 2:
        button->setObjectName("cmdCancel");
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
        break;
      default:
        button->setObjectName("cmdPrint");
        connect(button, &QPushButton::clicked, this, &CalcMenuDialog::PrintMenu);
        break;
    }
    buttons_.push_back(button);
  }
  // The window is at least wide enough for the four buttons: 4 × 1360 + 200 = 5640 twips, or 376
  // px.
  const int windowWidth = std::max(place.width, 4 * (kButtonWidth + 60) + 200);
  setFixedSize(Px(windowWidth), Px(std::max(place.height, place.buttonsTop + 600)));
}

void CalcMenuDialog::BuildRow(int r, const CalcPlacement& place) {
  const CalcRow& row = session_.Menu().Row(r);
  const int rowTop = place.rowTop[static_cast<size_t>(r)];
  auto* caption = new QLabel(Q(row.def.caption), this);
  captions_[static_cast<size_t>(r)] = caption;
  if (row.IsList()) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString("cmbRow%1").arg(r));
    for (const auto& e : row.def.entries) list->addItem(Q(e));
    // A list whose first entry is "Yes" is narrow and sits in the number column; other lists are
    // wide and start further left. Both add the row's extraWidth.
    const bool yesNo = !row.def.entries.empty() && row.def.entries.front() == "Yes";
    const int listLeft = yesNo ? kBoxLeft : kListLeft;
    const int listWidth = (yesNo ? kBoxWidth : kListWidth) + row.extraWidth;
    caption->setGeometry(Px(kCaptionLeft), Px(rowTop), Px(yesNo ? kWideCaption : kListCaption), Px(kCalcRowHeight));
    list->setGeometry(Px(listLeft), Px(rowTop), Px(listWidth), Px(kCalcRowHeight));
    list->installEventFilter(this);
    // activated fires only on a user's choice; filling_ also guards against a choice made during
    // Sync.
    connect(list, QOverload<int>::of(&QComboBox::activated), this, [this, r](int index) {
      if (filling_) return;
      session_.ChooseRow(r, index);
      Sync();
    });
    lists_[static_cast<size_t>(r)] = list;
  } else {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString("txtRow%1").arg(r));
    // Rows whose leave rule is not CheckRange hold text, so they are wider and start further left.
    const bool text = session_.Behaviour().LeaveRuleFor(r) != LeaveRule::CheckRange;
    caption->setGeometry(Px(kCaptionLeft), Px(rowTop), Px(kWideCaption), Px(kCalcRowHeight));
    box->setGeometry(Px(text ? kListLeft : kBoxLeft), Px(rowTop), Px((text ? kTextWidth : kBoxWidth) + row.extraWidth),
                     Px(kCalcRowHeight));
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, [this, r](const QString& t) {
      // textEdited comes only from the user. The session gets each keystroke, and the check runs
      // when the row is left.
      if (!filling_) session_.TypeRow(r, t.toStdString());
    });
    boxes_[static_cast<size_t>(r)] = box;
    // A Browse row replaces the geometry set above. Its button is 30 twips higher and 60 taller
    // than the row.
    if (session_.Behaviour().HasBrowseButton(r)) {
      // A folder row is wider, with "Browse" beside it.
      constexpr int kBrowseBoxWidth = kListWidth;
      box->setGeometry(Px(kListLeft), Px(rowTop), Px(kBrowseBoxWidth), Px(kCalcRowHeight));
      auto* browse = new QPushButton("Browse", this);
      browse->setObjectName(QString("cmdBrowse%1").arg(r));
      browse->setGeometry(Px(kListLeft + kBrowseBoxWidth + 60), Px(rowTop - 30), Px(900), Px(kCalcRowHeight + 60));
      connect(browse, &QPushButton::clicked, this, [this, r, browse] { Browse(r, browse); });
    }
  }
  caption->setBuddy(row.IsList() ? static_cast<QWidget*>(lists_[static_cast<size_t>(r)])
                                 : static_cast<QWidget*>(boxes_[static_cast<size_t>(r)]));
  // A row of a group standing beside the first moves right with it.
  if (const int left = place.rowLeft[static_cast<size_t>(r)]; left > 0)
    for (QWidget* w : {static_cast<QWidget*>(caption), caption->buddy()}) w->move(w->x() + Px(left), w->y());
}

void CalcMenuDialog::Sync() {
  // While filling_ is set, a focused editor that is hidden or disabled here loses focus without
  // running Leave.
  filling_ = true;
  const CalcMenu& m = session_.Menu();
  for (int i = 1; i <= kCalcMaxOutputs; ++i) outputs_[static_cast<size_t>(i)]->setText(Q(m.Output(i).text));
  for (int r = 1; r <= m.RowCount(); ++r) {
    const CalcRow& row = m.Row(r);
    QWidget* editor = nullptr;
    if (row.IsList()) {
      QComboBox* list = lists_[static_cast<size_t>(r)];
      // A behaviour may refill a list (the lobes of the chosen file type).
      QStringList entries;
      for (const auto& e : row.def.entries) entries << Q(e);
      QStringList shown;
      for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
      // A list is refilled only when its entries differ from the session's; only then is it
      // cleared.
      if (shown != entries) {
        list->clear();
        list->addItems(entries);
      }
      list->setCurrentIndex(row.index);
      editor = list;
    } else {
      QLineEdit* box = boxes_[static_cast<size_t>(r)];
      // Text is set only when it differs, so the cursor and selection in the box being typed in
      // are not reset on every Sync.
      if (box->text() != Q(row.text)) box->setText(Q(row.text));
      editor = box;
    }
    editor->setEnabled(row.enabled);
    editor->setVisible(row.visible);
    captions_[static_cast<size_t>(r)]->setVisible(row.visible);
    captions_[static_cast<size_t>(r)]->setEnabled(row.enabled);
  }
  // A non-empty caption from the session replaces the frame title taken from the file.
  if (!m.boxCaption.empty()) groups_[1]->setTitle(Q(m.boxCaption));
  if (!m.frameCaption.empty()) groups_[0]->setTitle(Q(m.frameCaption));
  groups_[1]->setEnabled(m.group2Enabled);
  if (note_) note_->setText(Q(m.note));
  filling_ = false;
}

// "Browse": find the engine program's cam-file folder, or pick a folder.
void CalcMenuDialog::Browse(int row, QWidget* button) {
  QMenu menu(this);
  // Only this action is told apart. Any other choice, or a search that finds nothing, falls
  // through to the folder picker.
  QAction* find = menu.addAction("Find Pistora Pro");
  menu.addAction("Go to Last Folder Used");
  QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
  if (!chosen) return;
  std::optional<std::string> folder;
  if (chosen == find)
    folder = FindPistoraPro(dialogs_, [](const std::string& path) { return QFileInfo::exists(Q(path)); });
  if (!folder) {
    // The picker opens at the row's current text.
    const QString picked = QFileDialog::getExistingDirectory(this, "Pick letter drive, then folder, then click on OK",
                                                             Q(session_.Menu().Row(row).text));
    if (picked.isEmpty()) return;
    folder = picked.toStdString();
  }
  // The folder is entered as if typed and then left, so the row's leave check runs.
  session_.TypeRow(row, *folder);
  session_.LeaveRow(row);
  Sync();
}

void CalcMenuDialog::PressFirstButton() {
  // A box being left is checked first, as a click on the button would.
  if (QWidget* w = focusWidget()) {
    const int r = RowOf(w);
    // Only boxes have a leave check. When a box still holds focus, for example when Enter triggers
    // the default button, its check runs here; if the check fails, focus returns to the box and
    // the button does nothing more.
    if (r > 0 && boxes_[static_cast<size_t>(r)] == w && !session_.LeaveRow(r)) {
      Sync();
      w->setFocus();
      return;
    }
  }
  // The session decides whether the menu closes.
  const MenuClose close = session_.FirstButton();
  Sync();
  if (close == MenuClose::Close) accept();
}

// A linear search over the row editors. Rows start at 1, so 0 means the widget is not a row
// editor.
int CalcMenuDialog::RowOf(QObject* widget) const {
  for (size_t r = 1; r < boxes_.size(); ++r)
    if (boxes_[r] == widget || lists_[r] == widget) return static_cast<int>(r);
  return 0;
}

void CalcMenuDialog::Leave(int row) {
  // leaving_ stops re-entry: a message shown by the check, or the setFocus below, can cause
  // another FocusOut during Leave.
  if (leaving_ || filling_) return;
  leaving_ = true;
  // The box's final text is handed over before the check, in case the last change did not come
  // through textEdited.
  session_.TypeRow(row, boxes_[static_cast<size_t>(row)]->text().toStdString());
  const bool kept = session_.LeaveRow(row);
  Sync();
  if (!kept) {
    QLineEdit* box = boxes_[static_cast<size_t>(row)];
    // After a failed check, focus goes back to the box, but only if Sync left it enabled.
    if (box->isEnabled()) box->setFocus();
  }
  leaving_ = false;
}

bool CalcMenuDialog::eventFilter(QObject* watched, QEvent* event) {
  const int r = RowOf(watched);
  if (r == 0) return QDialog::eventFilter(watched, event);
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (event->type() == QEvent::FocusIn && box) {
    session_.EnterRow(r);
    // selectAll is deferred to the next event-loop pass, so it runs after the focus change that
    // triggered it.
    QTimer::singleShot(0, box, &QLineEdit::selectAll);
  } else if (event->type() == QEvent::FocusOut && box) {
    // A message of the check itself takes the focus: no second check.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) Leave(r);
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt+Down still opens a list.
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return QDialog::eventFilter(watched, event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      // Return, Enter and Down move to the next field and are consumed, so Enter in a row never
      // presses the default button; Up moves back.
      case Qt::Key_Down: focusNextChild(); return true;
      case Qt::Key_Up: focusPreviousChild(); return true;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CalcMenuDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first field is focused and the opening message shown on the first show only.
  if (opened_) return;
  opened_ = true;
  // The keys start in the first field the user can fill.
  for (int r = 1; r <= session_.Menu().RowCount(); ++r) {
    QWidget* field = session_.Menu().Row(r).IsList() ? static_cast<QWidget*>(lists_[static_cast<size_t>(r)])
                                                     : boxes_[static_cast<size_t>(r)];
    if (field && field->isVisibleTo(this) && field->isEnabled()) {
      field->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  const std::string text = session_.Behaviour().OpeningMessage();
  // The opening message is deferred, so it appears after the dialog is on screen.
  if (!text.empty()) QTimer::singleShot(0, this, [this, text] { dialogs_.Message(text); });
}

void CalcMenuDialog::PrintMenu() {
  const std::optional<std::string> comment = dialogs_.Input(
      "Enter a comment which will be printed at the bottom of this menu.\r\n\r\nClick on Cancel to abort "
      "printing.\r\n\r\nClick on OK or just press <Enter> to print no comment.",
      "Printed Comment", " ");
  // A cancelled prompt or an empty comment prints nothing.
  if (!comment || comment->empty()) return;
  const int grow = Px(200);
  const QRect firstButton = buttons_.empty() ? QRect() : buttons_.front()->geometry();
  const QSize before = size();
  // For printing, the window grows by Px(200) = 13 px, the buttons are hidden, and a heading takes
  // their place. After printing, the buttons and the size are restored.
  setFixedSize(before.width(), before.height() + grow);
  for (QPushButton* b : buttons_) b->hide();
  auto* heading = new QLabel(this);
  // When printedTestLine is unset, the heading has a blank line in its place.
  heading->setText(Q(ProductName() + "\r\n" + (printedTestLine ? printedTestLine() : std::string()) + "\r\n" + *comment));
  heading->move(firstButton.left(), std::max(0, firstButton.top() - Px(50)));
  heading->adjustSize();
  heading->show();
  PrintWindowImage(this);
  delete heading;
  for (QPushButton* b : buttons_) b->show();
  setFixedSize(before);
}

bool RunCalcMenu(QWidget* parent, AppContext& ctx, CalcMenuNumber number, CalcMenuHooks& hooks,
                 std::function<void(int topic)> help) {
  auto session = OpenCalcMenu(ctx, number, hooks);
  CalcMenuDialog dialog(*session, ctx.dialogs, parent);
  // The test line holds the test name, ten spaces, then the clock's date as month/day/two-digit
  // year and the time.
  dialog.printedTestLine = [&ctx] {
    const DateTime now = ctx.clock.Now();
    return "Test File: " + ctx.test.testName + std::string(10, ' ') + std::to_string(now.month) + "/" +
           std::to_string(now.day) + "/" + TwoDigits(now.year % 100) + " " + HeaderTime(now.hour, now.minute);
  };
  // Without a given help function, the help topic opens from the app folder.
  if (!help) help = [&ctx](int topic) { ShowHelp(ctx.folder, topic); };
  const CalcMenu& m = session->Menu();
  // With a parent, the dialog is placed at the menu's left and top, in twips, from the parent's
  // corner.
  if (parent) dialog.move(parent->geometry().topLeft() + QPoint(Px(m.left), Px(m.top)));
  if (auto* helpButton = dialog.findChild<QPushButton*>("cmdHelp")) {
    const int topic = m.Info().helpTopic;
    // Each click calls a copy of help with the topic from the menu info.
    QObject::connect(helpButton, &QPushButton::clicked, &dialog, [help, topic] {
      if (help) help(topic);
    });
  }
  return dialog.exec() == QDialog::Accepted;
}

std::optional<std::string> AssignCamNumber(QWidget* parent, AppContext& ctx) {
  std::optional<std::string> chosen;
  CalcMenuHooks hooks;
  // The result is nullopt when cancelled, and also when the menu is accepted without the session
  // calling assignNumber.
  hooks.assignNumber = [&chosen](const std::string& number) { chosen = number; };
  if (!RunCalcMenu(parent, ctx, CalcMenuNumber::NewTestNumber, hooks)) return std::nullopt;
  return chosen;
}

bool CopyOrSwapLobesMenu(QWidget* parent, AppContext& ctx) {
  // The lobe edit permission is checked before the menu opens; when it is refused, nothing opens.
  if (!MayEditLobes(ctx.test, ctx.dialogs)) return false;
  CalcMenuHooks hooks;
  return RunCalcMenu(parent, ctx, CalcMenuNumber::Edit, hooks);
}

std::optional<std::pair<double, double>> AskAngleAndDistance(QWidget* parent, AppContext& ctx, int pair) {
  std::optional<std::pair<double, double>> result;
  CalcMenuHooks hooks;
  hooks.angleDistance = [&result](int, const std::string& angle, const std::string& distance) {
    // Only the leading number of each returned text is kept.
    result = std::make_pair(ParseLeadingNumber(angle), ParseLeadingNumber(distance));
  };
  // Pairs 0, 1 and 2 map onto AngleDistance1 plus the pair, which relies on those menu numbers
  // following one another.
  const auto number = static_cast<CalcMenuNumber>(static_cast<int>(CalcMenuNumber::AngleDistance1) + pair);
  if (!RunCalcMenu(parent, ctx, number, hooks)) return std::nullopt;
  return result;
}

}  // namespace lobrix::ui
