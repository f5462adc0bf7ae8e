// The calculation-menu screen without its widgets: one table-driven form for
// many small menus. A menu is up to four outputs, up to fourteen rows in one
// or two groups, an optional note and the buttons; its file gives captions,
// lists and limits, and its behaviour gives what the outputs are, which rows
// are enabled and what the first button stores. The rules every menu shares
// (the range warning, the normal-limits question, "No ... has been ...")
// live here once.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "forms/calc_menu_file.h"

namespace lobrix {

enum class CalcMenuNumber {
  Graph = 1,
  Report = 2,
  LifterBoreAngle = 10,
  CamLayout = 11,
  Time = 15,
  Operator = 16,
  CamNumber = 18,      // the cam number of the main screen
  NewTestNumber = 19,  // "Assign" on the New Test screen
  CamDr = 20,
  Edit = 35,
  AngleDistance1 = 40,
  AngleDistance2 = 41,
  AngleDistance3 = 42,
  CamFile = 65,
};

struct CalcMenuInfo {
  CalcMenuNumber number;
  const char* file;         // "CALC/<file>.CLC"
  const char* firstButton;  // caption of the first button
  int helpTopic;
};
const CalcMenuInfo& InfoOf(CalcMenuNumber number);
const std::vector<CalcMenuInfo>& AllCalcMenus();
// The menu a number names; nothing for a number without a menu.
std::optional<CalcMenuNumber> CalcMenuOf(int number);

struct CalcRow {
  CalcRowDef def;
  std::string text;  // number and text rows
  int index = -1;    // list rows: the chosen entry, -1 for none
  bool enabled = true;
  bool visible = true;
  std::string atFocus;  // the text when the box got the focus
  int extraWidth = 0;   // twips added to the box or list (negative: narrower)

  bool IsList() const { return def.kind == CalcRowKind::List; }
  // The chosen entry's text ("" when none).
  std::string Choice() const;
  // Chooses `i` held inside the list (-1 for an empty list).
  void Choose(int i);
};

struct CalcOutput {
  std::string caption;
  std::string text;
  bool visible = true;
};

// The state of one showing of the screen.
class CalcMenu {
 public:
  CalcMenu(CalcMenuNumber number, CalcMenuFile file);

  CalcMenuNumber Number() const { return number_; }
  const CalcMenuInfo& Info() const { return InfoOf(number_); }
  const CalcMenuFile& File() const { return file_; }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool HasRow(int r) const { return r >= 1 && r <= RowCount(); }
  // Row r, counted from 1 through both groups; a row the file did not give
  // reads as a blank hidden row.
  CalcRow& Row(int r);
  const CalcRow& Row(int r) const;
  int OutputCount() const { return static_cast<int>(file_.outputs.size()); }
  // Output i from 1 (an output past the file's count is a hidden scratch).
  CalcOutput& Output(int i);
  const CalcOutput& Output(int i) const;

  std::string caption;
  std::string note;          // the note text as shown
  std::string boxCaption;    // graph and report: the caption of the cylinder box
  std::string frameCaption;  // set by a menu that names its first frame itself
  // Twips from the left where the second group stands beside the first; 0:
  // it stands below.
  int group2Left = 0;
  bool group2Enabled = true;
  // Set while the menu's set-up and its first recalculation run.
  bool settingUp = false;
  // Width added to the window (twips) and its left edge.
  int extraWindowWidth = 0;
  int left = 5300;
  int top = 320;

 private:
  CalcMenuNumber number_;
  CalcMenuFile file_;
  std::vector<CalcRow> rows_;
  std::array<CalcOutput, kCalcMaxOutputs> outputs_{};
  CalcRow scratchRow_;
  CalcOutput scratchOutput_;
};

// ---- The shared rules ------------------------------------------------------

// A limit as the range warning writes it: a number with a leading blank when
// not negative; an upper limit whose written form ends in ".001" loses its
// fraction.
std::string LimitText(double limit, bool upper);
// "<caption> = <text>.  Value must be between <lower> and <upper> ."
std::string CalcRangeWarning(const std::string& caption, const std::string& text, double lower, double upper);

// What the "picked"/"calculated" message calls the value.
enum class ValueWord { Calculated, Picked };

// ---- Behaviours ------------------------------------------------------------

enum class LeaveRule {
  CheckRange,   // the number is checked against the row's limits
  Recalculate,  // no check: the recalculation runs at once
  Ignore,       // nothing happens
  Own,          // the behaviour handles it (LeaveOwn)
};

enum class MenuClose { StayOpen, Close };

class CalcBehaviour {
 public:
  virtual ~CalcBehaviour() = default;
  virtual void SetUp(CalcMenu& menu) { (void)menu; }
  virtual void Recalculate(CalcMenu& menu) { (void)menu; }
  virtual LeaveRule LeaveRuleFor(int row) const {
    (void)row;
    return LeaveRule::CheckRange;
  }
  virtual void LeaveOwn(CalcMenu& menu, int row, Dialogs& dialogs) { (void)menu, (void)row, (void)dialogs; }
  // A "Browse" button beside the row picks a folder for it.
  virtual bool HasBrowseButton(int row) const {
    (void)row;
    return false;
  }
  // Shown when the window first becomes active ("" for none).
  virtual std::string OpeningMessage() const { return {}; }
  // The first output is checked against the normal limits even when blank.
  virtual bool AlwaysChecksLimits() const { return false; }
  virtual ValueWord Word() const { return ValueWord::Calculated; }
  // The menu's own work after the common part of the first button.
  virtual MenuClose Act(CalcMenu& menu, Dialogs& dialogs) = 0;
};

// One showing of a menu: the model, its behaviour and the shared rules.
class CalcMenuSession {
 public:
  // Reads the menu's file (a missing file leaves the screen empty), then
  // runs the set-up and the recalculation.
  CalcMenuSession(const ProgramFolder& folder, CalcMenuNumber number, std::unique_ptr<CalcBehaviour> behaviour,
                  Dialogs& dialogs);
  // A session on a file already read (tests, the command line).
  CalcMenuSession(CalcMenuFile file, CalcMenuNumber number, std::unique_ptr<CalcBehaviour> behaviour, Dialogs& dialogs);

  CalcMenu& Menu() { return menu_; }
  const CalcMenu& Menu() const { return menu_; }
  CalcBehaviour& Behaviour() { return *behaviour_; }

  // A box gets the focus: its text is remembered.
  void EnterRow(int row);
  // The user typed into a box (the text is kept, nothing is checked yet).
  void TypeRow(int row, const std::string& text);
  // A box loses the focus. False when the text went back and the box must
  // get the focus again.
  bool LeaveRow(int row);
  // The user chose entry `index` of a list row.
  void ChooseRow(int row, int index);
  void Recalculate() { behaviour_->Recalculate(menu_); }

  // The first button: the normal-limits question or the "No ..." message,
  // then the menu's own action.
  MenuClose FirstButton();

 private:
  void Start();

  CalcMenu menu_;
  std::unique_ptr<CalcBehaviour> behaviour_;
  Dialogs& dialogs_;
};

// ---- Placement ---------------------------------------------------------------

// Where the parts of the screen go, in twips from the window's top left.
struct CalcPlacement {
  std::array<int, kCalcMaxRows + 1> rowTop{};   // by row number; row 0 unused
  std::array<int, kCalcMaxRows + 1> rowLeft{};  // added to a row's own left edge
  int group1Top = 0, group1Height = 0;
  int group2Top = 0, group2Height = 0;
  int noteTop = 0, noteHeight = 0;
  int buttonsTop = 0;
  int height = 0;
  int width = 0;
};
inline constexpr int kCalcRowHeight = 300;
inline constexpr int kCalcOutputStep = 280;
CalcPlacement PlaceCalcMenu(const CalcMenu& menu);

}  // namespace lobrix
