// Calculation-menu files ("CALC/<name>.CLC"): one small table-driven menu
// each, read in order. A missing or short file keeps what was read; the
// limits that were not read stay 0.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/program_folder.h"

namespace lobrix {

inline constexpr int kCalcMaxOutputs = 4;
inline constexpr int kCalcMaxRows = 14;

enum class CalcRowKind { Number, List };

struct CalcRowDef {
  CalcRowKind kind = CalcRowKind::Number;
  std::string caption;
  std::vector<std::string> entries;  // list rows
  double upper = 0;                  // number rows
  double lower = 0;
  int group = 1;  // 1 or 2
};

enum class RowPlacement { Packed, ByGroup };

struct CalcMenuFile {
  std::string caption;
  std::string valueName;  // the calculated value, as messages name it
  double upperNormal = 0;
  double lowerNormal = 0;
  RowPlacement placement = RowPlacement::ByGroup;
  bool hasNote = false;
  std::string noteCaption;
  int noteLines = 0;
  std::string noteText;
  std::vector<std::string> outputs;  // captions, top to bottom
  int buttonRow = 0;                 // the buttons go below this row
  int groupCount = 1;
  std::array<int, 2> groupRows{};
  std::array<std::string, 2> groupCaptions{};
  std::vector<CalcRowDef> rows;  // rows 1.. in order; at most 14
  bool complete = false;         // every field was read
  // The first line holding a limit that is not a number (infinite, or not a
  // number at all); 0 when none. The limit reads 0.
  long long damagedLine = 0;
};

// The message naming a damaged limit of a menu file; empty when none.
std::string CalcMenuDamage(const std::string& path, const CalcMenuFile& file);

// "CALC/<name>.CLC".
std::string CalcMenuPath(const std::string& name);

CalcMenuFile ParseCalcMenu(const std::string& text);
// nullopt when the file cannot be read (the screen then stays empty).
std::optional<CalcMenuFile> ReadCalcMenu(const ProgramFolder& folder, const std::string& name);

}  // namespace lobrix
