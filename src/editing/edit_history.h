// Undo and redo of changes to a test's readings. A step keeps the lobes as
// they were before and after the change; it belongs to one test and goes
// when another test is opened.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "model/cam_test.h"

namespace lobrix {

// What names the test a step belongs to (its file and name).
std::string TestKeyOf(const CamTest& test);

// The readings of two lobe lists agree: names, counts and points 1 to
// pointCount (slots past the count are working space, not readings).
bool SameReadings(const std::vector<LobeData>& a, const std::vector<LobeData>& b);

enum class UndoResult { Done, Nothing, Stale };

class EditHistory {
 public:
  static constexpr size_t kMaxSteps = 100;

  // Records a change of `test`'s lobes from `before` to what they hold now;
  // a change that altered no reading is not recorded. Clears the redo list.
  void Record(const std::string& label, const std::vector<LobeData>& before, const CamTest& test);

  // Forgets every step when `test` is not the test they belong to.
  void Follow(const CamTest& test);
  // The test the steps belong to, known as `keyBefore`, was saved under a
  // new file and name: it is still the same test, so its steps stay.
  void Renamed(const std::string& keyBefore, const CamTest& test);

  // Puts the lobes back as they were before (after) the step. A step whose
  // result no longer matches the test (changed some way that keeps no
  // step) cannot be undone safely: the history is cleared (Stale).
  UndoResult Undo(CamTest& test);
  UndoResult Redo(CamTest& test);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // What Undo and Redo would act on ("Multiply Lift"); empty when nothing.
  std::string UndoLabel() const { return undo_.empty() ? std::string() : undo_.back().label; }
  std::string RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }
  void Clear();

 private:
  // Only the lobes the change touched are kept: a test of many lobes
  // changed in two costs two lobes a step.
  struct LobeChange {
    int lobe = 0;
    LobeData before, after;
  };
  struct Step {
    std::string label;
    std::vector<LobeChange> lobes;
  };
  UndoResult Move(std::deque<Step>& from, std::deque<Step>& to, CamTest& test, bool forward);

  std::string testKey_;
  std::deque<Step> undo_, redo_;
};

// What the editing commands keep for the whole run.
struct EditingState {
  EditHistory history;
  // The lifts of "Copy to Clipboard" (entry 0 is the slot before point 1);
  // pasting is offered once something was copied.
  std::vector<std::string> liftClipboard;
  bool clipboardFilled = false;
};

}  // namespace lobrix
