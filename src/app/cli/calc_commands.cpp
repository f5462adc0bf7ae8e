// lobrix-cli calc-menu: a calculation menu as the program reads it from its
// installation data, to check a menu file without a display.
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "forms/calc_menu.h"
#include "forms/calc_menu_file.h"

namespace lobrix::cli {
namespace {

// Builds the JSON form of a menu with keys in insertion order, since ordered_json keeps them as
// written. Menu facts come from `info` and the menu's contents from `f`. The note key appears only
// when the file has one. Each row carries either its list entries or its two limits, never both.
nlohmann::ordered_json Json(const CalcMenuInfo& info, const CalcMenuFile& f) {
  nlohmann::ordered_json o;
  o["menu"] = static_cast<int>(info.number);
  o["file"] = info.file;
  o["caption"] = JsonText(f.caption);
  o["firstButton"] = info.firstButton;
  o["helpTopic"] = info.helpTopic;
  o["value"] = JsonText(f.valueName);
  // A two-element array, lower limit first.
  o["normalLimits"] = {f.lowerNormal, f.upperNormal};
  nlohmann::ordered_json outputs = nlohmann::ordered_json::array();
  for (const auto& text : f.outputs) outputs.push_back(JsonText(text));
  o["outputs"] = outputs;
  if (f.hasNote) o["note"] = JsonText(f.noteText);
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (size_t r = 0; r < f.rows.size(); ++r) {
    const CalcRowDef& d = f.rows[r];
    // Rows are numbered from 1 here and in the text output, so the two forms agree.
    nlohmann::ordered_json row{{"row", r + 1}, {"group", d.group}, {"caption", JsonText(d.caption)}};
    if (d.kind == CalcRowKind::List) {
      nlohmann::ordered_json entries = nlohmann::ordered_json::array();
      for (const auto& text : d.entries) entries.push_back(JsonText(text));
      row["entries"] = entries;
    } else {
      row["limits"] = {d.lower, d.upper};
    }
    rows.push_back(row);
  }
  o["rows"] = rows;
  o["complete"] = f.complete;
  return o;
}

// Writes one header line, one line per output (numbered from 1), then one line per row. A list row
// shows its count and then its entries, the first after ": " and the rest after " | ", so two
// entries A and B give "list of 2: A | B".
void Text(const CalcMenuInfo& info, const CalcMenuFile& f, std::ostream& out) {
  out << "Menu " << static_cast<int>(info.number) << " \"" << info.file << "\": " << f.caption << " ["
      << info.firstButton << "]\n";
  for (size_t i = 0; i < f.outputs.size(); ++i) out << "  output " << i + 1 << ": " << f.outputs[i] << "\n";
  for (size_t r = 0; r < f.rows.size(); ++r) {
    const CalcRowDef& d = f.rows[r];
    out << "  row " << r + 1 << " (group " << d.group << "): " << d.caption;
    if (d.kind == CalcRowKind::List) {
      out << "  list of " << d.entries.size();
      for (size_t e = 0; e < d.entries.size(); ++e) out << (e == 0 ? ": " : " | ") << d.entries[e];
    } else {
      out << "  from" << MessageNumber(d.lower) << " to" << MessageNumber(d.upper);
    }
    out << "\n";
  }
  // The menu is still printed when the file is incomplete; only this line marks it.
  if (!f.complete) out << "  (the file ends early)\n";
}

int CalcMenuCommand(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  static const char* kUsage = "usage: lobrix-cli calc-menu NUMBER [--json]\n";
  bool json = false;
  std::string which;
  // The first argument that is not --json is the menu number; a second one is a usage error
  // (status 1). Repeating --json does no harm.
  for (const auto& a : args) {
    if (a == "--json") {
      json = true;
    } else if (which.empty()) {
      which = a;
    } else {
      err << kUsage;
      return 1;
    }
  }
  const std::string number = Trim(which);
  // Only text that equals ShortNumber of its own leading number is taken, so trailing characters
  // after the number make the comparison fail. Failed text and numbers without a menu both end as
  // nullopt.
  auto menu = StartsWithNumber(number) && ShortNumber(ParseLeadingNumber(number)) == number
                  ? CalcMenuOf(NarrowToInt(FloorInt(ParseLeadingNumber(number))))
                  : std::nullopt;
  if (!menu) {
    // The message quotes the argument as given, before trimming.
    err << "lobrix-cli: no calculation menu is numbered \"" << which << "\"\n" << kUsage;
    return 1;
  }
  const CalcMenuInfo& info = InfoOf(*menu);
  auto file = ReadCalcMenu(folder, info.file);
  if (!file) {
    err << "lobrix-cli: " << CalcMenuPath(info.file) << " cannot be read\n";
    return 2;
  }
  // An empty string means no damage was found. A damaged file is reported through the stream
  // dialogs on err and gives status 2, the same as an unreadable one.
  const std::string damage = CalcMenuDamage(CalcMenuPath(info.file), *file);
  if (!damage.empty()) {
    StreamDialogs(err).Message(damage, "");
    return 2;
  }
  if (json) {
    out << Json(info, *file).dump(2) << "\n";
  } else {
    Text(info, *file, out);
  }
  return 0;
}

// A namespace-scope object whose constructor adds the command to Registry() during static
// initialisation.
const Register kCalcMenu{
    {"calc-menu", "calc-menu NUMBER [--json]   a calculation menu as its file defines it", CalcMenuCommand}};

}  // namespace
}  // namespace lobrix::cli
