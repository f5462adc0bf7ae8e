/*
 * Maps (menu, item) coordinates onto the flat 251-entry value array and classifies each entry as
 * typed, list or free text. kMenus gives each menu's base and Global adds the item; Value,
 * SetValue and Number pass through Global, so an off-table coordinate reads the shared empty
 * string and a write to one is dropped.
 */
#include "model/spec_table.h"

#include "base/text.h"

namespace lobrix {

namespace {

struct MenuRange {
  int menu, base, items;
};
// Example: menu 3 has base 20, so spec (3, 5) is global 25, and (8, 8) is 145 + 8 = 153.
constexpr MenuRange kMenus[] = {{1, 0, 14},   {2, 14, 6},   {3, 20, 40},  {4, 60, 20},   {5, 80, 10},   {6, 90, 35},
                                {7, 125, 20}, {8, 145, 25}, {9, 170, 30}, {10, 200, 40}, {11, 240, 10}, {20, 250, 1}};

struct KindTable {
  std::array<SpecKind, kSpecCount> kinds{};
  // Built at compile time: every entry starts Typed, the listed coordinates become List, and items
  // 2, 5, ... 20 of menu 6 become FreeText.
  constexpr KindTable() {
    for (auto& k : kinds) k = SpecKind::Typed;
    constexpr int listSpecs[][2] = {{1, 1},  {1, 2},  {1, 3},  {1, 4},   {1, 5},   {1, 6},  {1, 9},  {1, 10},
                                    {1, 11}, {3, 0},  {3, 1},  {3, 2},   {3, 3},   {3, 13}, {3, 23}, {3, 24},
                                    {3, 25}, {3, 26}, {3, 27}, {3, 28},  {3, 35},  {3, 38}, {3, 39}, {4, 1},
                                    {4, 2},  {4, 3},  {4, 4},  {4, 5},   {4, 6},   {4, 9},  {4, 10}, {4, 11},
                                    {5, 6},  {5, 7},  {10, 1}, {10, 15}, {10, 21}, {10, 35}};
    for (const auto& s : listSpecs) kinds[static_cast<size_t>(BaseOf(s[0]) + s[1])] = SpecKind::List;
    constexpr int freeText[] = {2, 5, 8, 11, 14, 17, 20};
    for (int n : freeText) kinds[static_cast<size_t>(BaseOf(6) + n)] = SpecKind::FreeText;
  }
  static constexpr int BaseOf(int menu) {
    for (const auto& m : kMenus)
      if (m.menu == menu) return m.base;
    return -1;
  }
};
constexpr KindTable kKinds;

const std::string kEmpty;

}  // namespace

int SpecTable::MenuBase(int menu) { return KindTable::BaseOf(menu); }

int SpecTable::Global(int menu, int item) {
  int base = MenuBase(menu);
  // Only an unknown menu, a negative item or a sum past 250 is rejected.
  if (base < 0 || item < 0) return -1;
  int g = base + item;
  return g < kSpecCount ? g : -1;
}

SpecKind SpecTable::Kind(int global) {
  if (global < 0 || global >= kSpecCount) return SpecKind::Typed;
  return kKinds.kinds[static_cast<size_t>(global)];
}

const std::string& SpecTable::At(int global) const {
  if (global < 0 || global >= kSpecCount) return kEmpty;
  return values_[static_cast<size_t>(global)];
}

void SpecTable::SetAt(int global, std::string text) {
  if (global < 0 || global >= kSpecCount) return;
  values_[static_cast<size_t>(global)] = std::move(text);
}

double SpecTable::NumberAt(int global) const { return ParseLeadingNumber(At(global)); }

double SpecTable::Number(int menu, int item) const { return NumberAt(Global(menu, item)); }

}  // namespace lobrix
