/*
 * Supplies the behaviours of several calculator menus: layout details, test time, operator, lobe
 * edit, and angle and distance. In each one, SetUp fills rows from the test and Recalculate
 * updates visibility, enabling and outputs as rows change. Act checks the values and writes them
 * to the test, returning StayOpen to refuse. The behaviours keep references to the test and the
 * folder they are given, so those must outlive the menu. The factory functions at the end create
 * them.
 */
#include "setup/calc_menus.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/text_file.h"
#include "forms/install_data.h"
#include "model/test_facts.h"
#include "setup/cam_layouts.h"
#include "setup/layout_check.h"

namespace lobrix {

namespace {

// A spec as a row shows it: blank specs show an empty box.
std::string SpecText(const CamTest& test, SpecId id) { return test.IsBlankSpec(id) ? std::string() : test.Spec(id); }

// ---- Menus 10 and 11 ---------------------------------------------------------

class LayoutDetailsMenu : public CalcBehaviour {
 public:
  // The design name is kept trimmed, so blanks around it do not stop Named from seeing a custom
  // design.
  LayoutDetailsMenu(CalcMenuNumber number, CamTest& test, std::string designName, LayoutMenuResult& result)
      : number_(number), test_(test), design_(Trim(designName)), result_(result) {}

  void SetUp(CalcMenu& menu) override {
    // List rows select the spec's stored list index, and text rows show its value, with blank
    // specs shown as empty.
    for (int r = 1; r <= Rows(menu); ++r) {
      CalcRow& row = menu.Row(r);
      if (row.IsList()) {
        // A saved index outside the list selects its nearest end.
        row.Choose(ListIndex(test_, SpecOf(r)));
      } else {
        row.text = SpecText(test_, SpecOf(r));
      }
    }
  }

  void Recalculate(CalcMenu& menu) override {
    if (number_ == CalcMenuNumber::LifterBoreAngle) {
      // Row 1's index is the number of bore groups in use, and group g owns rows 3g−1 to 3g+1. For
      // example, index 2 enables rows 2 to 7 and disables every later group's rows.
      for (int g = 1; g <= kMaxBoreGroups; ++g)
        for (int r = 3 * g - 1; r <= 3 * g + 1; ++r) menu.Row(r).enabled = g <= menu.Row(1).index;
      return;
    }
    const int arrangement = menu.Row(2).index;
    // An exhaust-only arrangement hides the intake count row (3), and an intake-only arrangement
    // hides the exhaust count row (4).
    menu.Row(3).visible = arrangement != static_cast<int>(ArrangementChoice::ExhaustOnly);
    menu.Row(4).visible = arrangement != static_cast<int>(ArrangementChoice::IntakeOnly);
    // Rows 7 and 8 are editable only when row 6 has its second choice (index 1).
    const bool offSpacing = menu.Row(6).index == 1;
    menu.Row(7).enabled = offSpacing;
    menu.Row(8).enabled = offSpacing;
  }

  LeaveRule LeaveRuleFor(int) const override { return LeaveRule::Recalculate; }
  bool AlwaysChecksLimits() const override { return true; }

  std::string OpeningMessage() const override {
    if (!Named()) return {};
    return std::string("The Specs in this screen") +
           (number_ == CalcMenuNumber::CamLayout ? " (except 'Encoder Mounted On')" : "") +
           " are set because the 'Cam Type' is set to '" + design_ +
           "' in the Test Options.  If you change any of them, the 'Cam Type' will be switched to 'Use Specs "
           "Below'.\r\n\r\nAlso, any changes you make may require you to remeasure any lobes you have measured.";
  }

  // Differs is checked against the test before anything is stored. A change to a named design
  // needs a Yes, or the menu stays open. The cam layout must then pass CheckLayout, which may
  // rewrite rows 5 and 9 first. Every row, hidden or not, is written back; a list row with nothing
  // chosen stores an empty spec. switchToCustom is set only when something differs and the design
  // is named.
  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    const bool differs = Differs(menu);
    if (differs && Named()) {
      Answer a = dialogs.Question(
          "The change(s) you have made will require that the 'Cam Type' in the Test Options screen be changed to "
          "'Use Specs Below' by the program.  Also, any measurements you have made may need to be redone to be "
          "accurate.\r\n\r\nAre you sure you want to make this major change?",
          "Change 'Cam Type' Specs?", QuestionButtons::YesNo, Answer::No);
      if (a != Answer::Yes) {
        dialogs.Message("Click on 'Cancel' to return to the Test Options screen without keeping these changes.");
        return MenuClose::StayOpen;
      }
    }
    if (number_ == CalcMenuNumber::CamLayout && !CheckLayout(menu, dialogs)) return MenuClose::StayOpen;
    for (int r = 1; r <= Rows(menu); ++r) {
      const CalcRow& row = menu.Row(r);
      if (row.IsList()) {
        test_.SetSpec(SpecOf(r), row.index < 0 ? std::string() : ShortNumber(row.index));
      } else {
        test_.SetSpec(SpecOf(r), row.text);
      }
    }
    if (differs) {
      test_.MarkChanged();
      result_.switchToCustom = Named();
    }
    result_.stored = true;
    return MenuClose::Close;
  }

 private:
  // Rows map to items of spec menu 9 (lifter bore) or 8, with row r holding item r−1.
  int SpecMenu() const { return number_ == CalcMenuNumber::LifterBoreAngle ? 9 : 8; }
  SpecId SpecOf(int row) const { return {SpecMenu(), row - 1}; }
  // Menu 10 shows items 0 to 9, menu 11 items 0 to 11; every row shown is
  // kept.
  int Rows(const CalcMenu& menu) const {
    return std::min(menu.RowCount(), number_ == CalcMenuNumber::LifterBoreAngle ? 10 : 12);
  }
  bool Named() const { return !design_.empty() && !EqualsIgnoreCase(design_, kCustomDesign); }

  // Hidden rows are ignored. Text rows are compared trimmed and without regard to case, so "abc "
  // equals "ABC".
  bool Differs(const CalcMenu& menu) const {
    for (int r = 1; r <= Rows(menu); ++r) {
      const CalcRow& row = menu.Row(r);
      if (!row.visible) continue;
      if (row.IsList()) {
        if (row.index != ListIndex(test_, SpecOf(r))) return true;
      } else if (ToUpperAscii(Trim(row.text)) != ToUpperAscii(Trim(SpecText(test_, SpecOf(r))))) {
        return true;
      }
    }
    return false;
  }

  bool CheckLayout(CalcMenu& menu, Dialogs& dialogs) {
    LayoutCheckInput in;
    // List indexes count from 0, hence +1. A one-of-each arrangement forces one intake and one
    // exhaust per cylinder, whatever rows 3 and 4 show.
    in.cylinders = menu.Row(1).index + 1;
    in.arrangement = menu.Row(2).index;
    const bool oneOfEach = in.arrangement == static_cast<int>(ArrangementChoice::OneOfEach);
    in.intakesPerCylinder = oneOfEach ? 1 : menu.Row(3).index + 1;
    in.exhaustsPerCylinder = oneOfEach ? 1 : menu.Row(4).index + 1;
    in.firingOrder = menu.Row(5).text;
    in.layoutText = menu.Row(9).text;
    in.firingOrderCaption = menu.Row(5).def.caption;
    in.layoutTextCaption = menu.Row(9).def.caption;
    LayoutCheckResult r = CheckCamLayout(in);
    // The checked texts go back into the rows even when the check fails, so the user sees what
    // CheckCamLayout made of them.
    menu.Row(5).text = r.firingOrder;
    menu.Row(9).text = r.layoutText;
    if (r.Ok()) return true;
    dialogs.Message(r.message);
    dialogs.Message(kLayoutHelpHint);
    return false;
  }

  CalcMenuNumber number_;
  CamTest& test_;
  std::string design_;
  LayoutMenuResult& result_;
};

// ---- Menu 15 -----------------------------------------------------------------

int DaysInMonth(int month, int year) {
  // Months outside 1 to 12 count as 31 days. Leap years follow the Gregorian rule, so 2000 is leap
  // and 1900 is not.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

class TimeMenu : public CalcBehaviour {
 public:
  TimeMenu(CamTest& test, Clock& clock) : test_(test), clock_(clock) {}

  void SetUp(CalcMenu& menu) override {
    const DateTime now = clock_.Now();
    // List entries count from 0, so 12-hour hour h is entry h−1. Row 3 is entry 0 before noon and
    // entry 1 from noon on.
    menu.Row(1).Choose(Hour12(now.hour) - 1);
    menu.Row(2).Choose(now.minute);
    menu.Row(3).Choose(now.hour < 12 ? 0 : 1);
    menu.Row(4).Choose(now.month - 1);
    menu.Row(5).Choose(now.day - 1);
    // A year past the list selects its last entry.
    menu.Row(6).Choose(now.year - kFirstYear);
    // Output 2 shows the time and date already stored in the test, for comparison with the new
    // one.
    menu.Output(2).text = test_.testTime + "  " + test_.testDate;
  }

  void Recalculate(CalcMenu& menu) override {
    // The month row contributes only the first two characters of its entry.
    menu.Output(1).text = menu.Row(1).Choice() + ":" + menu.Row(2).Choice() + " " + menu.Row(3).Choice() + "  " +
                          menu.Row(4).Choice().substr(0, 2) + "/" + menu.Row(5).Choice() + "/" + menu.Row(6).Choice();
  }

  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    // A day the chosen month does not have (31 June, 29 February of a
    // common year) is refused like any value out of range.
    const int month = menu.Row(4).index + 1;
    const int day = menu.Row(5).index + 1;
    // The year comes from the chosen list text, not the index, so DaysInMonth sees the real year.
    const int year = NarrowToInt(FloorInt(ParseLeadingNumber(menu.Row(6).Choice())));
    const int days = DaysInMonth(month, year);
    if (day > days) {
      dialogs.Message(CalcRangeWarning(menu.Row(5).def.caption, menu.Row(5).Choice(), 1, days), "Warning");
      return MenuClose::StayOpen;
    }
    const std::string& out = menu.Output(1).text;
    // The time ends one character after the first 'm', and the rest is the date. For example,
    // "9:05 pm  12/13/26" has 'm' at index 6 and cut 8, giving time "9:05 pm" and date "12/13/26".
    // With no 'm' the whole text is the time.
    const size_t m = out.find('m');
    const size_t cut = m == std::string::npos ? out.size() : std::min(out.size(), m + 2);
    test_.testTime = Trim(out.substr(0, cut));
    test_.testDate = Trim(out.substr(cut));
    test_.MarkChanged();
    return MenuClose::Close;
  }

 private:
  CamTest& test_;
  Clock& clock_;
};

// ---- Menu 16 -----------------------------------------------------------------

enum class NameSource { New = 0, Saved = 1 };

class OperatorMenu : public CalcBehaviour {
 public:
  OperatorMenu(CamTest& test, const ProgramFolder& folder) : test_(test), folder_(folder) {}

  // Fills the saved-name list from the non-blank lines of the operator list file. A missing file
  // leaves it empty. The saved row selects the first entry equal to the current operator, trimmed
  // and ignoring case, or nothing (−1).
  void SetUp(CalcMenu& menu) override {
    const std::string current = test_.Spec(kOperator);
    menu.Output(2).text = current;
    CalcRow& saved = menu.Row(1);
    saved.def.entries.clear();
    auto bytes = ReadFileBytes(folder_.Path(std::string(kOperatorList) + ".qvx"));
    if (bytes)
      for (const auto& line : SplitLines(*bytes))
        if (!Trim(line).empty()) saved.def.entries.push_back(line);
    // An empty list has nothing to pick: the menu starts with a new name.
    menu.Row(2).Choose(static_cast<int>(saved.def.entries.empty() ? NameSource::New : NameSource::Saved));
    saved.index = -1;
    for (size_t i = 0; i < saved.def.entries.size() && saved.index < 0; ++i)
      if (EqualsIgnoreCase(Trim(saved.def.entries[i]), Trim(current))) saved.index = static_cast<int>(i);
  }

  void Recalculate(CalcMenu& menu) override {
    // Only one source is editable at a time: the typed-name row for a new name, or the saved list
    // otherwise.
    const bool typed = Source(menu) == NameSource::New;
    menu.Output(1).text = typed ? menu.Row(3).text : menu.Row(1).Choice();
    menu.Row(3).enabled = typed;
    menu.Row(1).enabled = !typed;
  }

  LeaveRule LeaveRuleFor(int) const override { return LeaveRule::Recalculate; }
  ValueWord Word() const override { return ValueWord::Picked; }

  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    const std::string name = menu.Output(1).text;
    test_.SetSpec(kOperator, name);
    test_.MarkChanged();
    if (Source(menu) == NameSource::New) {
      // Kept most recent first, without a second entry differing in case only.
      std::string problem = StoreRecentEntry(folder_, kOperatorList, name);
      if (!problem.empty()) dialogs.Message(problem);
    }
    return MenuClose::Close;
  }

 private:
  // Any index other than Saved, including −1, counts as a new name.
  static NameSource Source(const CalcMenu& menu) {
    return menu.Row(2).index == static_cast<int>(NameSource::Saved) ? NameSource::Saved : NameSource::New;
  }
  CamTest& test_;
  const ProgramFolder& folder_;
};

// ---- Menu 35 -----------------------------------------------------------------

enum class EditOperation { Swap = 0, Copy = 1 };
enum class EditDirection { IntakeToExhaust = 0, ExhaustToIntake = 1 };

class EditMenu : public CalcBehaviour {
 public:
  EditMenu(CamTest& test, LobeEditAction apply) : test_(test), apply_(std::move(apply)) {}

  void SetUp(CalcMenu& menu) override {
    // This menu shows no outputs.
    for (int i = 1; i <= kCalcMaxOutputs; ++i) menu.Output(i).visible = false;
  }
  // A direction applies only to copying (operation index 1 or more), not to swapping.
  void Recalculate(CalcMenu& menu) override { menu.Row(2).enabled = menu.Row(1).index >= 1; }
  bool AlwaysChecksLimits() const override { return true; }

  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    // Electronics tests are refused before any value is read.
    if (IsElectronicsTest(test_)) {
      dialogs.Message(kElectronicsEditRefusal);
      return MenuClose::StayOpen;
    }
    const int operation = menu.Row(1).index;
    const int direction = menu.Row(2).index;
    const double shift = ParseLeadingNumber(menu.Row(3).text);
    const bool copy = operation >= static_cast<int>(EditOperation::Copy);
    // A shift of 0 counts as not entered, and a swap needs no direction.
    if (operation < 0 || (copy && direction < 0) || shift == 0) {
      dialogs.Message("Some critical specs has not been entered.  Edit is not possible.");
      return MenuClose::StayOpen;
    }
    LobeEdit edit = LobeEdit::Swap;
    if (copy)
      edit = direction == static_cast<int>(EditDirection::IntakeToExhaust) ? LobeEdit::CopyIntakeToExhaust
                                                                           : LobeEdit::CopyExhaustToIntake;
    apply_(test_, edit, shift);
    test_.MarkChanged();
    return MenuClose::Close;
  }

 private:
  CamTest& test_;
  LobeEditAction apply_;
};

// ---- Menus 40 to 42 --------------------------------------------------------------

class AngleDistanceMenu : public CalcBehaviour {
 public:
  AngleDistanceMenu(int pair, AngleDistanceTarget target) : pair_(pair), target_(std::move(target)) {}

  void Recalculate(CalcMenu& menu) override {
    const std::string& aText = menu.Row(1).text;
    const std::string& bText = menu.Row(2).text;
    // A blank input clears both outputs instead of showing a value for the missing number.
    if (Trim(aText).empty() || Trim(bText).empty()) {
      menu.Output(1).text.clear();
      menu.Output(2).text.clear();
      return;
    }
    const double a = ParseLeadingNumber(aText);
    const double b = ParseLeadingNumber(bText);
    // A zero b gives 90° and distance a. Otherwise the angle is atan(a/b) in degrees and the
    // distance is √(a² + b²); for example, a = 3 and b = 4 give about 36.9° and 5.
    double angle = 90;
    double distance = a;
    if (b != 0) {
      angle = std::atan(a / b) * 360 / 2 / 3.14159;
      distance = std::sqrt(a * a + b * b);
    }
    menu.Output(1).text = FormatPattern(angle, "###.0");
    menu.Output(2).text = FormatPattern(distance, "#.###");
  }

  MenuClose Act(CalcMenu& menu, Dialogs&) override {
    // Hands on the output texts as formatted. Without a target the menu just closes.
    if (target_) target_(pair_, menu.Output(1).text, menu.Output(2).text);
    return MenuClose::Close;
  }

 private:
  int pair_;
  AngleDistanceTarget target_;
};

}  // namespace

std::unique_ptr<CalcBehaviour> MakeLayoutDetailsMenu(CalcMenuNumber number, CamTest& test, std::string designName,
                                                     LayoutMenuResult& result) {
  return std::make_unique<LayoutDetailsMenu>(number, test, std::move(designName), result);
}

std::unique_ptr<CalcBehaviour> MakeTimeMenu(CamTest& test, Clock& clock) {
  return std::make_unique<TimeMenu>(test, clock);
}

std::unique_ptr<CalcBehaviour> MakeOperatorMenu(CamTest& test, const ProgramFolder& folder) {
  return std::make_unique<OperatorMenu>(test, folder);
}

std::unique_ptr<CalcBehaviour> MakeEditMenu(CamTest& test, LobeEditAction apply) {
  return std::make_unique<EditMenu>(test, std::move(apply));
}

std::unique_ptr<CalcBehaviour> MakeAngleDistanceMenu(CalcMenuNumber number, AngleDistanceTarget target) {
  // The menu's offset from AngleDistance1 is clamped to 0–2, so any other number maps to the
  // nearest of the three pairs.
  const int pair = std::clamp(static_cast<int>(number) - static_cast<int>(CalcMenuNumber::AngleDistance1), 0, 2);
  return std::make_unique<AngleDistanceMenu>(pair, std::move(target));
}

}  // namespace lobrix
