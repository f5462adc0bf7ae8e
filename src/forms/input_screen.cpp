/*
 * Implements InputScreen. Load fills each control's caption, help line and limits from the
 * screen's definition file, and each list control's entries from its list file; the list lookups
 * turn a stored spec value into an entry index or its text; Leave sends typed controls through the
 * shared range check.
 */
#include "forms/input_screen.h"

#include "base/text.h"

namespace lobrix {

int InputScreen::IndexOf(SpecId spec) const {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (controls_[i].spec == spec) return static_cast<int>(i);
  return -1;
}

int InputScreen::Load(const ProgramFolder& folder, bool metric, Dialogs& dialogs) {
  // Only controls marked inDefinition take part, in their order, so the file's records are matched
  // by position to those controls. Each def starts as the control's current one, so a short file
  // leaves the later controls unchanged.
  std::vector<MenuItemDef> defs;
  for (const auto& c : controls_)
    if (c.inDefinition) defs.push_back(c.def);
  int read = ReadMenuDefinition(folder, screen_, metric, defs);
  size_t next = 0;
  for (auto& c : controls_)
    if (c.inDefinition) c.def = defs[next++];
  for (auto& c : controls_)
    if (c.kind == ControlKind::List) c.entries = ReadListFile(folder, c.spec.menu, c.spec.item, dialogs).entries;
  return read;
}

int InputScreen::ListChoice(int control, const std::string& value) const {
  const auto& c = Control(control);
  if (SpecTable::IsBlankText(value) || !StartsWithNumber(value)) return -1;
  // The value is rounded half to even ("2.5" gives 2, "3.7" gives 4) and must lie within
  // 0..entries-1.
  long long index = RoundHalfEven(ParseLeadingNumber(value));
  if (index < 0 || index >= static_cast<long long>(c.entries.size())) return -1;
  return NarrowToInt(index);
}

std::string InputScreen::ListText(int control, const std::string& value) const {
  int choice = ListChoice(control, value);
  return choice < 0 ? std::string() : Control(control).entries[static_cast<size_t>(choice)];
}

LeaveCheckResult InputScreen::Leave(int control, const std::string& typed) const {
  const auto& c = Control(control);
  // Free-text and list controls keep their text with no warning.
  if (c.kind != ControlKind::Typed) return {true, typed, {}};
  return CheckTypedItem(c.def.name, typed, c.def.min, c.def.max, c.previous);
}

}  // namespace lobrix
