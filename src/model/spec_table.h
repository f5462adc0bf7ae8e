// The numbered spec table: 251 setting values held as text, grouped into
// menus by fixed bases. Spec (m, n) is item n of menu m, global index
// MenuBase(m) + n. "-9999" or empty text is blank.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lobrix {

inline constexpr int kSpecCount = 251;  // global indexes 0 to 250
inline constexpr const char* kBlankSpec = "-9999";

enum class SpecKind { Typed = 0, List = 1, FreeText = 2 };

class SpecTable {
 public:
  // Global index of a menu's item 0; -1 for a menu number that has none.
  static int MenuBase(int menu);
  // Global index of (menu, item); -1 when outside the table.
  static int Global(int menu, int item);
  static SpecKind Kind(int global);
  static SpecKind Kind(int menu, int item) { return Kind(Global(menu, item)); }
  static bool IsBlankText(std::string_view text) { return text.empty() || text == kBlankSpec; }

  const std::string& Value(int menu, int item) const { return At(Global(menu, item)); }
  void SetValue(int menu, int item, std::string text) { SetAt(Global(menu, item), std::move(text)); }
  // Numeric access by the leading-number rule; a blank spec reads 0 unless
  // the caller checks IsBlank first ("-9999" would read -9999).
  double Number(int menu, int item) const;
  bool IsBlank(int menu, int item) const { return IsBlankText(Value(menu, item)); }

  const std::string& At(int global) const;
  void SetAt(int global, std::string text);
  double NumberAt(int global) const;

  const std::array<std::string, kSpecCount>& Values() const { return values_; }
  std::array<std::string, kSpecCount>& Values() { return values_; }

  bool operator==(const SpecTable&) const = default;

 private:
  std::array<std::string, kSpecCount> values_{};
};

}  // namespace lobrix
