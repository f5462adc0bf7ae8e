/*
 * Keeps undo and redo stacks of lobe changes for the one test named by its path and name. Record
 * compares the lobe lists before and after an edit, padding the shorter list with blank lobes, and
 * keeps only the lobes that differ. Undo and Redo move a step between the two stacks after
 * checking that the test still holds what the step expects. Record, Undo and Redo first call
 * Follow, which empties both stacks when a different test is given.
 */
#include "editing/edit_history.h"

#include <algorithm>
#include <utility>

namespace lobrix {

namespace {

// Points past pointCount are not compared, so working space never makes two lobes differ.
bool SameLobe(const LobeData& a, const LobeData& b) {
  if (a.name != b.name || a.pointCount != b.pointCount) return false;
  for (int i = 1; i <= a.pointCount; ++i)
    if (a.Point(i) != b.Point(i)) return false;
  return true;
}

}  // namespace

// The newline keeps path and name apart: path "a" with name "bc" and path "ab" with name "c" give
// different keys.
std::string TestKeyOf(const CamTest& test) { return test.testPath + '\n' + test.testName; }

bool SameReadings(const std::vector<LobeData>& a, const std::vector<LobeData>& b) {
  // A lobe slot not held yet reads as a blank lobe.
  const LobeData blank;
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (!SameLobe(i < a.size() ? a[i] : blank, i < b.size() ? b[i] : blank)) return false;
  return true;
}

void EditHistory::Follow(const CamTest& test) {
  std::string key = TestKeyOf(test);
  if (key == testKey_) return;
  Clear();
  testKey_ = std::move(key);
}

void EditHistory::Renamed(const std::string& keyBefore, const CamTest& test) {
  if (testKey_ == keyBefore) testKey_ = TestKeyOf(test);
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

void EditHistory::Record(const std::string& label, const std::vector<LobeData>& before, const CamTest& test) {
  Follow(test);
  Step step{label, {}};
  const LobeData blank;
  const size_t n = std::max(before.size(), test.lobes.size());
  for (size_t i = 0; i < n; ++i) {
    const LobeData& was = i < before.size() ? before[i] : blank;
    const LobeData& now = i < test.lobes.size() ? test.lobes[i] : blank;
    if (!SameLobe(was, now)) step.lobes.push_back({static_cast<int>(i), was, now});
  }
  if (step.lobes.empty()) return;
  undo_.push_back(std::move(step));
  // Past 100 steps the oldest step is dropped.
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  redo_.clear();
}

UndoResult EditHistory::Move(std::deque<Step>& from, std::deque<Step>& to, CamTest& test, bool forward) {
  Follow(test);
  if (from.empty()) return UndoResult::Nothing;
  Step step = std::move(from.back());
  from.pop_back();
  for (const LobeChange& c : step.lobes) {
    // Every touched lobe is checked before any is written, so a stale step leaves the test
    // unchanged.
    if (!SameLobe(forward ? c.before : c.after, std::as_const(test).Lobe(c.lobe))) {
      Clear();
      return UndoResult::Stale;
    }
  }
  for (const LobeChange& c : step.lobes) test.Lobe(c.lobe) = forward ? c.after : c.before;
  test.SetLobeCount(test.lobeCount);  // keeps the current lobe among the lobes held
  test.MarkChanged();
  to.push_back(std::move(step));
  return UndoResult::Done;
}

UndoResult EditHistory::Undo(CamTest& test) { return Move(undo_, redo_, test, false); }
UndoResult EditHistory::Redo(CamTest& test) { return Move(redo_, undo_, test, true); }

}  // namespace lobrix
