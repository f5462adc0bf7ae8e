/*
 * Drives the cam number menu, where the user types a new cam number or picks an old one from the
 * stored list, optionally incremented. SetUp loads the old records and chooses the starting
 * source. Recalculate enables the rows for that source and writes the number to output 1, with a
 * summary in the note. Act asks before a listed number is reused, then either hands the number to
 * the assign callback or sets it on the test and stores it.
 */
#include "files/cam_number_menu.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/text.h"
#include "files/cam_numbers.h"

namespace lobrix {

namespace {

// The values are the choice indexes of rows 3 and 2.
enum class NumberSource { New = 0, Old = 1 };
enum class Increment { AsIs = 0, ByOne = 1 };

class CamNumberMenu : public CalcBehaviour {
 public:
  explicit CamNumberMenu(CamNumberMenuRequest r) : r_(std::move(r)) {}

  void SetUp(CalcMenu& menu) override {
    // The note as loaded is kept so that each recalculation rebuilds the summary from it instead
    // of appending to the last one.
    loadedNote_ = menu.note;
    menu.Row(2).Choose(static_cast<int>(Increment::ByOne));
    auto records = ReadCamNumbers(r_.folder);
    if (records) old_ = *records;
    CalcRow& list = menu.Row(1);
    list.def.entries.clear();
    for (const auto& rec : old_) list.def.entries.push_back(rec.camNumber);
    if (old_.empty()) {
      // Nothing to pick: a new number must be typed.
      menu.Row(3).Choose(static_cast<int>(NumberSource::New));
      menu.Output(2).text.clear();
    } else {
      list.Choose(0);
      menu.Row(3).Choose(static_cast<int>(NumberSource::Old));
      menu.Output(2).text = old_.front().camNumber;
    }
  }

  void Recalculate(CalcMenu& menu) override {
    // Old is refused when the list is empty, and the message is held back while the menu is
    // setting up.
    if (old_.empty() && Source(menu) == NumberSource::Old) {
      menu.Row(3).Choose(static_cast<int>(NumberSource::New));
      if (!menu.settingUp) r_.dialogs.Message(kNoOldCamNumbers);
    }
    std::string number;
    std::string source;
    if (Source(menu) == NumberSource::New) {
      menu.Row(4).enabled = true;
      menu.Row(1).enabled = false;
      menu.Row(2).enabled = false;
      number = Trim(menu.Row(4).text);
      source = number;
      menu.note = loadedNote_;
    } else {
      menu.Row(4).enabled = false;
      menu.Row(1).enabled = true;
      menu.Row(2).enabled = true;
      // A picked index of -1 reads as the first record and one past the end as the last; old_ is
      // not empty here because an empty list forced New above.
      const int picked = std::max(menu.Row(1).index, 0);
      const CamNumberRecord& rec = old_[static_cast<size_t>(std::min(picked, static_cast<int>(old_.size()) - 1))];
      source = rec.camNumber;
      number =
          menu.Row(2).index == static_cast<int>(Increment::ByOne) ? IncrementCamNumber(rec.camNumber) : rec.camNumber;
      menu.note = loadedNote_ + "\r\nSummary of Old Cam Number Picked:\r\n  Cam Number:         " + rec.camNumber +
                  "\r\n  " + r_.folderWord + "/Test File: " + rec.folder + "/" + Lower(rec.testName) +
                  "\r\n  Test Time  & Date:   " + rec.time + "  " + rec.date;
    }
    menu.Output(1).text = number;
    // The hint looks at the number as typed or picked (AB99 gets it, though
    // AB100 follows).
    if (!number.empty() && TrailingDigitCount(source) < 3) r_.dialogs.Message(kTrailingDigitsHint);
  }

  LeaveRule LeaveRuleFor(int) const override { return LeaveRule::Recalculate; }
  ValueWord Word() const override { return ValueWord::Picked; }

  MenuClose Act(CalcMenu& menu, Dialogs& dialogs) override {
    const std::string number = menu.Output(1).text;
    const bool used = std::any_of(old_.begin(), old_.end(), [&](const auto& rec) { return rec.camNumber == number; });
    if (used) {
      Answer a = dialogs.Question(
          "This number has already been used and is in the list of Old Cam Numbers.  It is STRONGLY SUGGESTED you "
          "pick a different Old Number (preferably the top number in the list, which was the last Cam Number used) "
          "or enter a new Number Format.  This ensures you do not use the same # for 2 different heads.\r\n\r\nDo "
          "you still want to reuse the Cam #:\r\n\r\n      " +
              number,
          "Reuse Cam #: " + number + " ?", QuestionButtons::YesNo, Answer::No);
      if (a != Answer::Yes) return MenuClose::StayOpen;
    }
    if (r_.number == CalcMenuNumber::NewTestNumber) {
      // A new test number goes only to the callback: no spec is set and nothing is added to the
      // stored list.
      if (r_.assign) r_.assign(number);
      return MenuClose::Close;
    }
    r_.test.SetSpec(kCamNumber, number);
    r_.test.MarkChanged();
    // AddCamNumber returns a problem text, which is shown when not empty; the menu closes either
    // way.
    std::string problem =
        AddCamNumber(r_.folder, {number, r_.test.testName, r_.test.testFolder, r_.test.testTime, r_.test.testDate});
    if (!problem.empty()) dialogs.Message(problem);
    return MenuClose::Close;
  }

 private:
  static NumberSource Source(const CalcMenu& menu) {
    // Any index other than Old counts as New.
    return menu.Row(3).index == static_cast<int>(NumberSource::Old) ? NumberSource::Old : NumberSource::New;
  }
  static std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  CamNumberMenuRequest r_;
  std::vector<CamNumberRecord> old_;
  std::string loadedNote_;
};

}  // namespace

std::unique_ptr<CalcBehaviour> MakeCamNumberMenu(CamNumberMenuRequest request) {
  return std::make_unique<CamNumberMenu>(std::move(request));
}

}  // namespace lobrix
