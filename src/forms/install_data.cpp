/*
 * Reads the installed data behind the input screens: menu definitions (name, help line, maximum
 * and minimum for each item), list files of up to 41 entries, help pages, and the ".qvx"
 * recent-value lists, which it also rewrites with the newest value first and case-insensitive
 * duplicates dropped. CheckTypedItem is the shared check applied on leaving a typed box: it rounds
 * whole-number items, rewrites the text in short form and tests the range. A definition or help
 * file that cannot be read yields nothing, and a list file that cannot be read also shows a
 * message.
 */
#include "forms/install_data.h"

#include <cmath>

#include "base/text.h"
#include "base/text_file.h"
#include "forms/range_warning.h"

namespace lobrix {

std::string MenuDefinitionPath(int screen, bool metric) {
  // Screen 3 in metric gives "TEXT/help3-M.txt".
  return "TEXT/help" + std::to_string(screen) + (metric ? "-M" : "") + ".txt";
}

int ReadMenuDefinition(const ProgramFolder& folder, int screen, bool metric, std::vector<MenuItemDef>& items) {
  auto bytes = ReadFileBytes(folder.Path(MenuDefinitionPath(screen, metric)));
  if (!bytes) return 0;
  FieldReader in(std::move(*bytes));
  int read = 0;
  // Each item takes four fields, the maximum before the minimum. Reading stops at the first item
  // whose fields are not all present, leaving it and every later item unchanged; the return value
  // counts the items filled.
  for (auto& item : items) {
    auto name = in.ReadLine();
    auto help = in.ReadLine();
    auto max = in.ReadNumber();
    auto min = in.ReadNumber();
    if (!name || !help || !max || !min) break;
    item.name = *name;
    item.help = *help;
    item.max = static_cast<float>(*max);
    item.min = static_cast<float>(*min);
    ++read;
  }
  return read;
}

std::string ListFilePath(int menu, int item) { return "COMBO/CMB" + std::to_string(menu) + "-" + std::to_string(item); }

ListEntries ReadListFile(const ProgramFolder& folder, int menu, int item, Dialogs& dialogs) {
  ListEntries out;
  auto bytes = ReadFileBytes(folder.Path(ListFilePath(menu, item)));
  if (!bytes) {
    dialogs.Message("Combo Data for Menu #" + MessageNumber(menu) + ", Spec #" + MessageNumber(item) +
                    " is not readable.  You may need to reinstall this program.");
    return out;
  }
  std::vector<std::string> lines = SplitLines(*bytes);
  // At most 41 entries are kept, and a "-9999" line ends the list early.
  for (size_t i = 0; i < lines.size() && out.entries.size() < 41; ++i) {
    if (lines[i] == "-9999") break;
    // The last split line is never taken: lines "A", "B", "C" give the entries A and B.
    if (i + 1 == lines.size()) break;  // the last line before the end is not an entry
    out.entries.push_back(lines[i]);
  }
  // -1 for an empty list.
  out.lastIndex = static_cast<int>(out.entries.size()) - 1;
  return out;
}

namespace {

std::string RecentPath(const ProgramFolder& folder, const std::string& listName) {
  return folder.Path(listName + ".qvx");
}

bool IsBlankLine(const std::string& s) { return Trim(s).empty(); }

}  // namespace

std::vector<std::string> FillRecentList(const ProgramFolder& folder, const std::string& listName,
                                        const std::string& currentValue) {
  // The current value always comes first, even when blank. It is followed by the file's non-blank
  // lines that do not match an earlier entry ignoring case: current "abc" with the file lines
  // "ABC" and "x" gives "abc", "x".
  std::vector<std::string> out{currentValue};
  std::string path = RecentPath(folder, listName);
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    // Best-effort: an empty list is created for the next entry to go into.
    (void)WriteLinesAtomic(path, {" "});
    return out;
  }
  for (const auto& line : SplitLines(*bytes)) {
    if (IsBlankLine(line)) continue;
    bool dup = false;
    for (const auto& e : out) dup = dup || EqualsIgnoreCase(e, line);
    if (!dup) out.push_back(line);
  }
  return out;
}

std::string StoreRecentEntry(const ProgramFolder& folder, const std::string& listName, const std::string& value) {
  std::string path = RecentPath(folder, listName);
  std::vector<std::string> lines;
  // The new value goes first and drops any stored line equal to it ignoring case; a blank value is
  // not stored.
  if (!IsBlankLine(value)) lines.push_back(value);
  if (auto bytes = ReadFileBytes(path)) {
    for (const auto& line : SplitLines(*bytes)) {
      if (IsBlankLine(line)) continue;
      bool dup = false;
      for (const auto& e : lines) dup = dup || EqualsIgnoreCase(e, line);
      if (!dup) lines.push_back(line);
    }
  }
  // An empty list is written as a single blank line, the same as the file FillRecentList creates.
  if (lines.empty()) lines.push_back(" ");
  return WriteLinesAtomic(path, lines);
}

HelpText ParseHelpText(const std::string& content) {
  FieldReader in(content);
  HelpText out;
  // The first two fields are the title and the opening text. After them, a line holding only " "
  // adds a paragraph break, a line starting with a blank is kept as its own line, and any other
  // line is joined to the text after a space.
  out.title = in.ReadField().value_or("");
  out.text = in.ReadField().value_or("");
  while (auto line = in.ReadLine()) {
    if (*line == " ") {
      out.text += "\r";
    } else if (!line->empty() && line->front() == ' ') {
      out.text += *line + "\r";
    } else {
      out.text += " " + *line;
    }
  }
  return out;
}

std::optional<HelpText> ReadHelpText(const ProgramFolder& folder, const std::string& fileName) {
  auto bytes = ReadFileBytes(folder.Path("TEXT/" + fileName));
  if (!bytes) return std::nullopt;
  return ParseHelpText(*bytes);
}

// An item counts as whole-number when its maximum written in short form holds ".001", such as
// 99.001.
bool IsWholeNumberItem(float max) { return ShortNumber(max, 7).find(".001") != std::string::npos; }

LeaveCheckResult CheckTypedItem(const std::string& name, const std::string& typed, float min, float max,
                                const std::string& previous) {
  LeaveCheckResult r;
  // Empty text is accepted as it is, with no warning.
  if (typed.empty()) {
    r.text = typed;
    return r;
  }
  bool whole = IsWholeNumberItem(max);
  double v = ParseLeadingNumber(typed);
  // Whole-number items round half up: 2.5 gives 3 and -2.5 gives -2.
  if (whole) v = std::floor(v + 0.5);
  float f = static_cast<float>(v);
  r.text = ShortNumber(f, 7);
  // The rounded value is compared as a float. With a maximum of 10.001, typing 10.4 keeps "10",
  // but 10.6 rounds to 11 and is refused; the warning shows the typed text with an upper limit of
  // 10, and the box goes back to its previous text.
  if (f > max || f < min) {
    double shownMax = whole ? std::floor(static_cast<double>(max)) : static_cast<double>(max);
    r.accepted = false;
    r.warning = RangeWarning(name, typed, MessageNumber(min, 7), MessageNumber(shownMax, 7));
    r.text = previous;
  }
  return r;
}

}  // namespace lobrix
