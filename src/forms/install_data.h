// Readers of the installation data behind every input screen: menu
// definition files (item names, help texts, limits), list files (drop-down
// entries), recent-entry lists and help text pages; and the leave check that
// every input screen applies to a typed item.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"

namespace lobrix {

struct MenuItemDef {
  std::string name;
  std::string help;
  float max = 0;
  float min = 0;
};

// "TEXT/help<screen>.txt", or "TEXT/help<screen>-M.txt" for the metric
// variant.
std::string MenuDefinitionPath(int screen, bool metric);

// Reads the definition of `items.size()` controls in order into `items`.
// A missing or short file leaves the remaining entries as they were.
// Returns the number of entries read.
int ReadMenuDefinition(const ProgramFolder& folder, int screen, bool metric, std::vector<MenuItemDef>& items);

struct ListEntries {
  std::vector<std::string> entries;
  int lastIndex = -1;  // count - 1
};

// "COMBO/CMB<menu>-<item>".
std::string ListFilePath(int menu, int item);

// Reads a list file: at most 41 entries, ended by "-9999" or the end of the
// file (the line read last before the end is not an entry). Shows the
// "Combo Data for Menu #" message and returns an empty list when the file
// cannot be read.
ListEntries ReadListFile(const ProgramFolder& folder, int menu, int item, Dialogs& dialogs);

// Recent-entry lists ("operator", "Grinds"): most recent first, no two equal
// ignoring case. The file is "<name>.qvx" in the program folder.
// Entries for the drop-down: the current value first, then the file's
// non-blank lines that differ from it. A missing file is created holding one
// blank line.
// The recent-entry list of operators ("operator.qvx").
inline constexpr const char* kOperatorList = "operator";
std::vector<std::string> FillRecentList(const ProgramFolder& folder, const std::string& listName,
                                        const std::string& currentValue);
// Puts `value` (when not blank) first and rewrites the file atomically.
// Returns an empty string on success, else what failed (the old file stays).
[[nodiscard]] std::string StoreRecentEntry(const ProgramFolder& folder, const std::string& listName, const std::string& value);

struct HelpText {
  std::string title;
  std::string text;
};
// Reads "TEXT/<fileName>" with the paragraph-flow rules; nullopt when the
// file cannot be read.
std::optional<HelpText> ReadHelpText(const ProgramFolder& folder, const std::string& fileName);
// The same rules applied to text already read.
HelpText ParseHelpText(const std::string& content);

// The check applied when the user leaves a typed item.
struct LeaveCheckResult {
  bool accepted = true;
  std::string text;     // the text the box holds afterwards
  std::string warning;  // the text of the "Warning" box, empty when none
};
// A max whose printed form contains ".001" marks a whole-number item.
bool IsWholeNumberItem(float max);
LeaveCheckResult CheckTypedItem(const std::string& name, const std::string& typed, float min, float max,
                                const std::string& previous);

}  // namespace lobrix
