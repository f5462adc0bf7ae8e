/*
 * Builds calculation menus from their menu files and runs them as an editing session. The table of
 * menus gives each menu number its file and caption, and a menu turns that file into numbered rows
 * and outputs. A session then lets its behaviour set up and recalculate, checks each typed row
 * against its limits, and judges the first output against the file's normal limits before the
 * behaviour acts. PlaceCalcMenu derives row, group, note and button positions from the row and
 * output counts.
 */
#include "forms/calc_menu.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "forms/range_warning.h"

namespace lobrix {

namespace {

// Several menu numbers share one file: CamNumber and NewTestNumber both read "HEADNUM", and the
// three AngleDistance menus read "AngleDistance".
const std::vector<CalcMenuInfo> kMenus = {
    {CalcMenuNumber::Graph, "graph", "Make Graph", 582},
    {CalcMenuNumber::Report, "report", "Make Report", 584},
    {CalcMenuNumber::LifterBoreAngle, "LifterBoreAngle", "Keep Settings", 581},
    {CalcMenuNumber::CamLayout, "CamLayout", "Keep Settings", 571},
    {CalcMenuNumber::Time, "TIME", "Use New Time", 588},
    {CalcMenuNumber::Operator, "OPERATOR", "Use Operator", 589},
    {CalcMenuNumber::CamNumber, "HEADNUM", "Use Number", 586},
    {CalcMenuNumber::NewTestNumber, "HEADNUM", "Use Number", 586},
    {CalcMenuNumber::CamDr, "CAMDR", "Make File", 593},
    {CalcMenuNumber::Edit, "EDIT", "Do Edit", 591},
    {CalcMenuNumber::AngleDistance1, "AngleDistance", "Use Calc Value", 580},
    {CalcMenuNumber::AngleDistance2, "AngleDistance", "Use Calc Value", 580},
    {CalcMenuNumber::AngleDistance3, "AngleDistance", "Use Calc Value", 580},
    {CalcMenuNumber::CamFile, "CAMFILE", "Make File", 580},
};

}  // namespace

const std::vector<CalcMenuInfo>& AllCalcMenus() { return kMenus; }

// A number missing from the table falls back to the first entry, the Graph menu, so callers always
// get a valid reference.
const CalcMenuInfo& InfoOf(CalcMenuNumber number) {
  for (const auto& m : kMenus)
    if (m.number == number) return m;
  return kMenus.front();
}

// Only numbers present in the table map to a menu; any other int gives nullopt.
std::optional<CalcMenuNumber> CalcMenuOf(int number) {
  for (const auto& m : kMenus)
    if (static_cast<int>(m.number) == number) return m.number;
  return std::nullopt;
}

// An index of -1 or past the last entry gives an empty choice.
std::string CalcRow::Choice() const {
  return index >= 0 && static_cast<size_t>(index) < def.entries.size() ? def.entries[static_cast<size_t>(index)] : "";
}

// Out-of-range choices are clamped, e.g. with 3 entries Choose(7) picks index 2 and Choose(-4)
// picks 0; a list with no entries gets -1.
void CalcRow::Choose(int i) {
  const int last = static_cast<int>(def.entries.size()) - 1;
  index = last < 0 ? -1 : std::clamp(i, 0, last);
}

// Outputs the file does not name stay hidden, and the Report and number menus take fixed positions
// of their own.
CalcMenu::CalcMenu(CalcMenuNumber number, CalcMenuFile file) : number_(number), file_(std::move(file)) {
  caption = file_.caption;
  note = file_.noteText;
  for (const auto& def : file_.rows) {
    CalcRow row;
    row.def = def;
    rows_.push_back(row);
  }
  for (size_t i = 0; i < outputs_.size(); ++i) {
    if (i < file_.outputs.size()) {
      outputs_[i].caption = file_.outputs[i];
    } else {
      outputs_[i].visible = false;
    }
  }
  scratchRow_.visible = false;
  scratchOutput_.visible = false;
  if (number_ == CalcMenuNumber::Report) left = 800;
  if (number_ == CalcMenuNumber::CamNumber || number_ == CalcMenuNumber::NewTestNumber) top = 100;
}

// Rows count from 1; a number outside the menu gets a freshly reset, hidden scratch row, so writes
// to it change no real row.
CalcRow& CalcMenu::Row(int r) {
  if (!HasRow(r)) {
    scratchRow_ = CalcRow{};
    scratchRow_.visible = false;
    return scratchRow_;
  }
  return rows_[static_cast<size_t>(r - 1)];
}

// The const form returns one shared hidden blank row instead of a scratch row.
const CalcRow& CalcMenu::Row(int r) const {
  static const CalcRow blank = [] {
    CalcRow row;
    row.visible = false;
    return row;
  }();
  return HasRow(r) ? rows_[static_cast<size_t>(r - 1)] : blank;
}

// Outputs count from 1 to kCalcMaxOutputs, with the same scratch fallback as rows.
CalcOutput& CalcMenu::Output(int i) {
  if (i < 1 || i > kCalcMaxOutputs) {
    scratchOutput_ = CalcOutput{"", "", false};
    return scratchOutput_;
  }
  return outputs_[static_cast<size_t>(i - 1)];
}

const CalcOutput& CalcMenu::Output(int i) const {
  static const CalcOutput blank{"", "", false};
  return i >= 1 && i <= kCalcMaxOutputs ? outputs_[static_cast<size_t>(i - 1)] : blank;
}

// ---- The shared rules ------------------------------------------------------

std::string LimitText(double limit, bool upper) {
  // An upper limit written with a trailing ".001" is shown floored, e.g. 2.001 reads "2", while a
  // lower limit is always shown as written.
  std::string written = ShortNumber(limit);
  if (upper && written.size() >= 4 && written.compare(written.size() - 4, 4, ".001") == 0)
    return MessageNumber(static_cast<double>(FloorInt(limit)));
  return MessageNumber(limit);
}

std::string CalcRangeWarning(const std::string& caption, const std::string& text, double lower, double upper) {
  return RangeWarning(caption, text, LimitText(lower, false), LimitText(upper, true));
}

// ---- Session ---------------------------------------------------------------

CalcMenuSession::CalcMenuSession(const ProgramFolder& folder, CalcMenuNumber number,
                                 std::unique_ptr<CalcBehaviour> behaviour, Dialogs& dialogs)
    : CalcMenuSession(ReadCalcMenu(folder, InfoOf(number).file).value_or(CalcMenuFile{}), number, std::move(behaviour),
                      dialogs) {}

CalcMenuSession::CalcMenuSession(CalcMenuFile file, CalcMenuNumber number, std::unique_ptr<CalcBehaviour> behaviour,
                                 Dialogs& dialogs)
    : menu_(number, std::move(file)), behaviour_(std::move(behaviour)), dialogs_(dialogs) {
  // A damaged limit is reported once, when the menu opens.
  const std::string damage = CalcMenuDamage(CalcMenuPath(InfoOf(number).file), menu_.File());
  if (!damage.empty()) dialogs_.Message(damage);
  Start();
}

// settingUp is true only across SetUp and the first Recalculate.
void CalcMenuSession::Start() {
  menu_.settingUp = true;
  behaviour_->SetUp(menu_);
  behaviour_->Recalculate(menu_);
  menu_.settingUp = false;
}

// The text on entry is what LeaveRow restores when a typed value is refused.
void CalcMenuSession::EnterRow(int row) { menu_.Row(row).atFocus = menu_.Row(row).text; }

void CalcMenuSession::TypeRow(int row, const std::string& text) { menu_.Row(row).text = text; }

// Returns false only when a range check fails; list rows and the rules other than CheckRange
// always accept.
bool CalcMenuSession::LeaveRow(int row) {
  CalcRow& r = menu_.Row(row);
  if (r.IsList()) return true;
  switch (behaviour_->LeaveRuleFor(row)) {
    case LeaveRule::Ignore: return true;
    case LeaveRule::Recalculate: behaviour_->Recalculate(menu_); return true;
    case LeaveRule::Own:
      behaviour_->LeaveOwn(menu_, row, dialogs_);
      behaviour_->Recalculate(menu_);
      return true;
    case LeaveRule::CheckRange: break;
  }
  // A blank row is accepted without a range check.
  if (r.text.empty()) {
    behaviour_->Recalculate(menu_);
    return true;
  }
  // A number too large to hold ("1e999") is out of every range; written
  // back it would read as "Inf", that is 0, and pass.
  const double typed = ParseLeadingNumber(r.text);
  // A finite value is rewritten in short form before the check, so the text kept is the number
  // that was checked.
  if (std::isfinite(typed)) r.text = ShortNumber(typed);
  const double v = ParseLeadingNumber(r.text);
  // Out of range, the warning is shown and the row's text goes back to its value on entry.
  if (!std::isfinite(typed) || v > r.def.upper || v < r.def.lower) {
    dialogs_.Message(CalcRangeWarning(r.def.caption, Trim(r.text), r.def.lower, r.def.upper), "Warning");
    r.text = r.atFocus;
    return false;
  }
  behaviour_->Recalculate(menu_);
  return true;
}

void CalcMenuSession::ChooseRow(int row, int index) {
  CalcRow& r = menu_.Row(row);
  if (!r.IsList()) return;
  r.Choose(index);
  behaviour_->Recalculate(menu_);
}

// Output 1 is checked against the file's normal limits when it is not blank or when the behaviour
// always checks limits. Outside them, only a Yes closes the menu (without acting); No and Cancel
// keep it open.
MenuClose CalcMenuSession::FirstButton() {
  const std::string& first = menu_.Output(1).text;
  const std::string& name = menu_.File().valueName;
  if (!Trim(first).empty() || behaviour_->AlwaysChecksLimits()) {
    const double v = ParseLeadingNumber(first);
    const double upper = menu_.File().upperNormal;
    const double lower = menu_.File().lowerNormal;
    if (v > upper || v < lower) {
      Answer a = dialogs_.Question(
          "Calculated " + name + " is outside normal limit of " + MessageNumber(lower) + " to " + MessageNumber(upper) +
              ".  Check your inputs as this combination seems quite unusual.\r\n\r\nDo you still want to close this "
              "menu?  (If you answer Yes, you will have to re-enter these numbers again.)",
          " ", QuestionButtons::YesNoCancel, Answer::No);
      return a == Answer::Yes ? MenuClose::Close : MenuClose::StayOpen;
    }
    return behaviour_->Act(menu_, dialogs_);
  }
  // A blank first output with no forced check keeps the menu open, and the message names the value
  // as picked or calculated.
  dialogs_.Message("No " + name + " has been " +
                       (behaviour_->Word() == ValueWord::Picked ? std::string("picked") : std::string("calculated")) +
                       ".  No " + name + " can be used.",
                   " ");
  return MenuClose::StayOpen;
}

// ---- Placement ---------------------------------------------------------------

CalcPlacement PlaceCalcMenu(const CalcMenu& menu) {
  // With k = 2 outputs, row 3 in Packed placement gets top 560 + 1080 + 400 = 2040; in ByGroup
  // placement a group-1 row gets the same top, and each further group adds 540.
  const CalcMenuFile& f = menu.File();
  const int k = static_cast<int>(f.outputs.size());
  CalcPlacement p;
  for (int j = 1; j <= menu.RowCount(); ++j) {
    const int g = menu.Row(j).def.group;
    p.rowTop[static_cast<size_t>(j)] =
        f.placement == RowPlacement::Packed ? 280 * k + 360 * j + 400 : 280 * k + 360 * j + 540 * g - 140;
  }
  p.group1Top = 300 * k + 400;
  p.group1Height = 360 * f.groupRows[0] + 400;
  p.group2Top = 360 * f.groupRows[0] + 200 * k + 1000;
  p.group2Height = 360 * f.groupRows[1] + 400;
  int buttonRow = std::clamp(f.buttonRow, 0, kCalcMaxRows);
  // When the second group stands beside the first, its rows reuse the tops of rows 1, 2, and so
  // on. For example, with 4 rows in group 1, row 6 takes row 2's top.
  if (menu.group2Left > 0 && f.placement == RowPlacement::ByGroup) {
    // The second group stands beside the first, its rows from the top.
    const int first = f.groupRows[0];
    for (int j = first + 1; j <= menu.RowCount() && j <= kCalcMaxRows; ++j) {
      p.rowTop[static_cast<size_t>(j)] = p.rowTop[static_cast<size_t>(j - first)];
      p.rowLeft[static_cast<size_t>(j)] = menu.group2Left;
    }
    p.group2Top = p.group1Top;
    // The buttons then follow whichever group is longer.
    buttonRow = std::clamp(std::max(first, f.groupRows[1]), 0, kCalcMaxRows);
  }
  // The window height is measured from the top of the button row, 1500 below it.
  const int named = p.rowTop[static_cast<size_t>(buttonRow)];
  p.height = named + 1500;
  // With a note, e.g. 3 lines, the note is 720 + 370 = 1090 high and starts 2200 above the
  // enlarged height. The height then changes by 160 per line less 480, here no change.
  if (f.hasNote) {
    p.height += 1200;
    p.noteHeight = 240 * f.noteLines + 370;
    p.noteTop = p.height - 2200;
    p.height += 160 * f.noteLines - 480;
    p.buttonsTop = p.noteTop + p.noteHeight + 140;
  } else {
    p.buttonsTop = named + kCalcRowHeight + 100 + 140;
  }
  if (k > 1) p.height += 160;
  // The height always leaves at least 500 below the top of the buttons.
  p.height = std::max(p.height, p.buttonsTop + 500);
  p.width = 5100 + menu.extraWindowWidth;
  return p;
}

}  // namespace lobrix
