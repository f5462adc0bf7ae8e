/*
 * Lets the user edit the installation's preferences in a modal dialog that works on a private
 * copy, edited_, and hands it to ApplyPreferences only when OK is pressed. Numbered items are
 * shown as combo boxes kept in lists_ by item number, and free text goes in line edits. A user's
 * choice in a combo runs ItemChosen, which first collects the typed text, then stores the item and
 * refills every control from edited_. While it refills, filling_ is set so that the handlers
 * ignore the changes it causes. Each user-lift box is checked when it loses focus, through
 * eventFilter.
 */
#include "ui/setup/preferences_window.h"

#include "shell/preferences_flow.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/input_screen.h"
#include "shell/preferences_flow.h"
#include "ui/forms/field_keys.h"
#include "ui/help/help_window.h"
#include "ui/qt_text.h"

namespace lobrix::ui {

namespace {

// Item numbers index the list from PreferenceItemDefs; each becomes a combo in the Miscellaneous
// box, in this order.
const int kMiscItems[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 16, 21};
// The same for the Electronics box.
const int kElectronicsItems[] = {17, 18, 19, 20, 22};

}  // namespace

PreferencesWindow::PreferencesWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle("Preferences");
  setObjectName("frmPref");
  // Starts from the live preferences, then lets whatever ReadPreferences loads from the folder
  // replace those fields.
  edited_ = ctx_.prefs;
  ReadPreferences(ctx_.folder, edited_);
  // Holds the lifts as loaded, so ApplyPreferences gets them even when the unit is never switched.
  liftsBeforeSwitch_ = edited_.userLiftTexts;
  Build();
  Fill();
}

void PreferencesWindow::Build() {
  auto* top = new QVBoxLayout(this);
  // Captions and entries come from the unit at opening; only the EzIncrement list is refilled
  // later, in Fill, for the current unit.
  auto defs = PreferenceItemDefs(edited_.metric);
  // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so refilling a
  // list never calls ItemChosen.
  auto addItem = [&](QFormLayout* form, int item) {
    auto* list = new QComboBox(this);
    list->setObjectName(QString("item%1").arg(item));
    for (const auto& e : defs[static_cast<size_t>(item)].entries) list->addItem(Q(e));
    connect(list, &QComboBox::activated, this, [this, item](int index) { ItemChosen(item, index); });
    form->addRow(Q(defs[static_cast<size_t>(item)].caption), list);
    lists_[item] = list;
  };
  // setMaxLength caps what can be typed, e.g. 28 characters for each title line.
  auto text = [&](int width, const char* name) {
    auto* box = new QLineEdit(this);
    box->setMaxLength(width);
    box->setObjectName(name);
    return box;
  };

  auto* titles = new QGroupBox("Program Title and Logo for Printouts", this);
  auto* titlesForm = new QFormLayout(titles);
  title1_ = text(28, "titleLine1");
  title2_ = text(28, "titleLine2");
  for (QLineEdit* t : {title1_, title2_})
    t->setToolTip("Enter text (company name, phone #, etc) which will appear at top of printouts.");
  titlesForm->addRow("First", title1_);
  titlesForm->addRow("Second", title2_);

  auto* liftsBox = new QGroupBox("Alternate Lifts for Reports", this);
  auto* liftsLayout = new QVBoxLayout(liftsBox);
  auto* liftsForm = new QFormLayout;
  addItem(liftsForm, Preferences::StandardLifts);
  liftsLayout->addLayout(liftsForm);
  auto* liftsGrid = new QGridLayout;
  for (int i = 0; i < kUserLifts; ++i) {
    auto* label = new QLabel(QString::number(i + 1), liftsBox);
    auto* box = new QLineEdit(liftsBox);
    box->setObjectName(QString("userLift%1").arg(i + 1));
    // The dialog filters each lift box's events so that eventFilter can compare the text at
    // focus-in with the text at focus-out.
    box->installEventFilter(this);
    liftsGrid->addWidget(label, 0, i);
    liftsGrid->addWidget(box, 1, i);
    liftLabels_[static_cast<size_t>(i)] = label;
    lifts_[static_cast<size_t>(i)] = box;
  }
  liftsLayout->addLayout(liftsGrid);
  note_ = new QLabel(liftsBox);
  note_->setWordWrap(true);
  liftsLayout->addWidget(note_);

  auto* location = new QGroupBox("Location of Test Library Files", this);
  auto* locationForm = new QFormLayout(location);
  addItem(locationForm, Preferences::UseAlternateLocation);
  alternatePath_ = text(60, "alternatePath");
  locationForm->addRow("Path to Files", alternatePath_);
  locationForm->addRow(new QLabel("Tip:  This is typically used only for Network systems.", location));

  auto* cams = new QGroupBox("Standard Pistora Example Cams", this);
  auto* camsForm = new QFormLayout(cams);
  addItem(camsForm, Preferences::CamsToUse);
  addItem(camsForm, Preferences::ShowStdNrComparison);
  engineSimPath_ = text(40, "engineSimPath");
  camsForm->addRow("Path to my N.R.", engineSimPath_);
  auto* camsNote =
      new QLabel("To compare with your own example cams, enter the folder where that program is installed.", cams);
  camsNote->setWordWrap(true);
  camsForm->addRow(camsNote);

  auto* misc = new QGroupBox("Miscellaneous", this);
  auto* miscForm = new QFormLayout(misc);
  for (int item : kMiscItems) addItem(miscForm, item);
  folderTerm_ = text(9, "folderTerm");
  miscForm->addRow("Test Folder Name in Program", folderTerm_);

  auto* electronics = new QGroupBox("Electronics", this);
  auto* electronicsForm = new QFormLayout(electronics);
  for (int item : kElectronicsItems) addItem(electronicsForm, item);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(titles), static_cast<QWidget*>(liftsBox), static_cast<QWidget*>(location),
                     static_cast<QWidget*>(cams)})
    left->addWidget(w);
  right->addWidget(misc);
  right->addWidget(electronics);
  left->addStretch();
  right->addStretch();
  columns->addLayout(left);
  columns->addLayout(right);
  top->addLayout(columns);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in a field would press one; this keeps
    // Enter from clicking OK or Cancel.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  connect(button("OK", "cmdOk"), &QPushButton::clicked, this, &PreferencesWindow::Ok);
  connect(button("Cancel", "cmdCancel"), &QPushButton::clicked, this, &QDialog::reject);
  connect(button("Help", "cmdHelp"), &QPushButton::clicked, this,
          [this] { ShowHelp(ctx_.folder, kPreferencesHelpTopic); });
  AddHelpKey(this, ctx_.folder, kPreferencesHelpTopic);
  connect(button("Restart Showing Help Tips", "cmdRestartTips"), &QPushButton::clicked, this,
          &PreferencesWindow::RestartTips);
  top->addLayout(buttons);
  new FieldKeys(FieldKeys::FieldsInTabOrder(this), this);
}

void PreferencesWindow::Fill() {
  // While the guard lives, filling_ is set, so the focus-out lift check skips the texts set here.
  FillingControls guard(filling_);
  title1_->setText(Q(edited_.titleLine1));
  title2_->setText(Q(edited_.titleLine2));
  engineSimPath_->setText(Q(edited_.engineSimPath));
  folderTerm_->setText(Q(edited_.folderTerm));
  alternatePath_->setText(Q(edited_.alternatePath));
  for (size_t i = 0; i < lifts_.size(); ++i) lifts_[i]->setText(Q(edited_.userLiftTexts[i]));
  // The increment entries depend on the unit, which LiftUnit can switch, so the list is rebuilt on
  // every fill.
  QComboBox* increments = lists_.at(Preferences::EzIncrement);
  increments->clear();
  for (const auto& e : EzIncrementEntries(edited_.metric)) increments->addItem(Q(e));
  for (auto [item, list] : lists_) {
    int index = edited_.Item(item);
    // A stored index outside the list shows no selection, e.g. 5 with three entries gives -1,
    // instead of a wrong entry.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
  }
  note_->setText(Q(DefaultLiftsNote(edited_.metric)));
  UpdateEnabled();
}

void PreferencesWindow::UpdateEnabled() {
  // The path box is usable only when CamsToUse is not 0, and the alternate path only when
  // UseAlternateLocation is exactly 1.
  engineSimPath_->setEnabled(edited_.Item(Preferences::CamsToUse) != 0);
  alternatePath_->setEnabled(edited_.Item(Preferences::UseAlternateLocation) == 1);
  const bool userLifts = edited_.UseUserLifts();
  for (int i = 0; i < kUserLifts; ++i) {
    lifts_[static_cast<size_t>(i)]->setEnabled(userLifts);
    liftLabels_[static_cast<size_t>(i)]->setEnabled(userLifts);
  }
}

// Combos are stored as they are chosen, so only the text boxes need reading; this must run before
// Fill, or typed text would be replaced by the older values in edited_.
void PreferencesWindow::Collect() {
  edited_.titleLine1 = title1_->text().toStdString();
  edited_.titleLine2 = title2_->text().toStdString();
  edited_.engineSimPath = engineSimPath_->text().toStdString();
  edited_.folderTerm = folderTerm_->text().toStdString();
  edited_.alternatePath = alternatePath_->text().toStdString();
  for (size_t i = 0; i < lifts_.size(); ++i) edited_.userLiftTexts[i] = lifts_[i]->text().toStdString();
}

void PreferencesWindow::ItemChosen(int item, int index) {
  if (filling_) return;
  Collect();
  // Index 1 of the unit list is metric; conversion runs only when the choice differs from the unit
  // the lifts are now in, so picking the same unit leaves them alone.
  if (item == Preferences::LiftUnit && (index == 1) != edited_.metric) {
    // The lifts as they were in the stored unit come back if OK is refused.
    if (edited_.metric == ctx_.prefs.metric) liftsBeforeSwitch_ = edited_.userLiftTexts;
    edited_.userLiftTexts = ConvertUserLifts(edited_.userLiftTexts, index == 1);
  }
  edited_.SetItem(item, index);
  // Refill so the enabled boxes, increment entries and lifts note follow the new item.
  Fill();
}

// On focus-in, the box's text is remembered. On focus-out, changed text is passed to
// CheckUserLift, whose text is put back in the box (with a warning if refused) and becomes the new
// reference. Unchanged text is not checked, and the event always goes on to QDialog.
bool PreferencesWindow::eventFilter(QObject* watched, QEvent* event) {
  for (size_t i = 0; i < lifts_.size(); ++i) {
    if (watched != lifts_[i]) continue;
    if (event->type() == QEvent::FocusIn) liftAtFocus_[i] = lifts_[i]->text().toStdString();
    if (event->type() == QEvent::FocusOut && !filling_) {
      std::string typed = lifts_[i]->text().toStdString();
      if (typed != liftAtFocus_[i]) {
        LeaveCheckResult r = CheckUserLift(typed, liftAtFocus_[i], edited_.metric);
        lifts_[i]->setText(Q(r.text));
        if (!r.accepted) ctx_.dialogs.Message(r.warning, "Warning");
        liftAtFocus_[i] = r.text;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PreferencesWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape; here Escape restarts the tips and never closes the window.
  if (event->key() == Qt::Key_Escape) {
    RestartTips();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PreferencesWindow::RestartTips() { RestartHelpTips(ctx_); }

void PreferencesWindow::Ok() {
  // Dropping focus sends FocusOut to a lift box still being edited, so its check runs before the
  // values are collected.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  Collect();
  PreferencesOkResult r = ApplyPreferences(ctx_, edited_, liftsBeforeSwitch_);
  // Staying open, the controls are refilled to match edited_ as ApplyPreferences left it.
  if (!r.close) {
    Fill();
    return;
  }
  accept();
}

bool RunPreferences(QWidget* parent, AppContext& ctx) {
  PreferencesWindow window(ctx, parent);
  return window.exec() == QDialog::Accepted;
}

}  // namespace lobrix::ui
