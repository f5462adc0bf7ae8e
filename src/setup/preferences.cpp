/*
 * Holds the preferences record and moves it to and from the "pref" file as plain lines. The file
 * holds two title lines, items 0 to 19, three text fields, the six user lifts, then items 20 to
 * 39. ParsePreferences and PreferenceLines walk that same order, so a change to one must be made
 * in the other. Item reads item 10 from metric, and SetItem keeps metric in step with it.
 */
#include "setup/preferences.h"

#include <algorithm>
#include <climits>

#include "base/text.h"
#include "base/text_file.h"

namespace lobrix {

int Preferences::Item(int i) const {
  // Item 10 is answered from metric, so the value SetItem also writes into items_ is never read
  // back.
  if (i == LiftUnit) return metric ? 1 : 0;
  if (i < 0 || i >= kPreferenceItems) return 0;
  return items_[static_cast<size_t>(i)];
}

void Preferences::SetItem(int i, int value) {
  if (i == LiftUnit) metric = value == 1;
  if (i < 0 || i >= kPreferenceItems) return;
  items_[static_cast<size_t>(i)] = value;
}

// Clamps the index to 0..3, so index 2 gives 25 x 3 = 75, and any larger index gives 100.
int Preferences::HistorySize() const { return 25 * (std::clamp(Item(HistoryLength), 0, 3) + 1); }

double Preferences::UserLift(int i) const {
  if (i < 0 || i >= kUserLifts) return 0;
  return ParseLeadingNumber(userLiftTexts[static_cast<size_t>(i)]);
}

std::string Preferences::FolderTermOrDefault() const {
  return Trim(folderTerm).empty() ? std::string("Customer") : folderTerm;
}

namespace {

int WholeNumber(const std::string& line) {
  double v = ParseLeadingNumber(line);
  // Clamps to the int range before the cast, since converting an out-of-range double to int is
  // undefined.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace

Preferences ParsePreferences(std::string_view bytes, Preferences start) {
  Preferences p = std::move(start);
  std::vector<std::string> lines = SplitLines(bytes);
  size_t at = 0;
  auto next = [&](std::string& out) {
    if (at >= lines.size()) return false;
    out = lines[at++];
    return true;
  };
  auto nextItem = [&](int i) {
    if (at >= lines.size()) return false;
    // Going through SetItem means a 1 on the item 10 line also sets metric.
    p.SetItem(i, WholeNumber(lines[at++]));
    return true;
  };
  if (!next(p.titleLine1) || !next(p.titleLine2)) return p;
  for (int i = 0; i <= 19; ++i)
    if (!nextItem(i)) return p;
  if (!next(p.engineSimPath) || !next(p.folderTerm) || !next(p.alternatePath)) return p;
  for (auto& lift : p.userLiftTexts)
    if (!next(lift)) return p;
  for (int i = 20; i < kPreferenceItems; ++i)
    if (!nextItem(i)) return p;
  return p;
}

std::vector<std::string> PreferenceLines(const Preferences& p) {
  std::vector<std::string> lines;
  lines.push_back(p.titleLine1);
  lines.push_back(p.titleLine2);
  // Item 10 is written from metric, through Item.
  for (int i = 0; i <= 19; ++i) lines.push_back(FileCount(p.Item(i)));
  lines.push_back(p.engineSimPath);
  lines.push_back(p.folderTerm);
  lines.push_back(p.alternatePath);
  for (const auto& lift : p.userLiftTexts) lines.push_back(lift);
  for (int i = 20; i < kPreferenceItems; ++i) lines.push_back(FileCount(p.Item(i)));
  return lines;
}

bool ReadPreferences(const ProgramFolder& folder, Preferences& prefs) {
  auto bytes = ReadFileBytes(folder.Path(kPreferencesFile));
  if (!bytes) return false;
  prefs = ParsePreferences(*bytes, std::move(prefs));
  return true;
}

std::string WritePreferences(const ProgramFolder& folder, const Preferences& prefs) {
  return WriteLinesAtomic(folder.Path(kPreferencesFile), PreferenceLines(prefs));
}

void ApplyStartupDefaults(Preferences& prefs) {
  if (Trim(prefs.folderTerm).empty()) prefs.folderTerm = "Customer";
}

}  // namespace lobrix
