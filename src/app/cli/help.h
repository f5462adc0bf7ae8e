// The help of lobrix-cli: one table with an entry per command (its usage,
// options and exit statuses), read by `lobrix-cli --help`, by
// `lobrix-cli COMMAND --help`, by the check that names an unknown option, and
// through `lobrix-cli help --all` by the manual page.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace lobrix::cli {

struct OptionHelp {
  // "--lobe N": the option, and after a blank the value it takes (none for a
  // flag).
  const char* spelling;
  const char* text;
};

struct ExitHelp {
  int status;
  const char* text;
};

struct CommandHelp {
  const char* name;
  // The usage after "lobrix-cli "; a long one continues on further lines.
  const char* synopsis;
  const char* summary;  // one line in the command list
  const char* description;
  std::vector<OptionHelp> options;
  std::vector<ExitHelp> exits;
};

// Every command, by name.
const std::vector<CommandHelp>& CommandHelpTable();
const CommandHelp* HelpOf(std::string_view name);

// `lobrix-cli --help` for the commands this program has (by name, in the
// order given); with `all`, every command's help follows.
void PrintProgramHelp(std::ostream& out, const std::vector<std::string>& commands, bool all);
void PrintCommandHelp(std::ostream& out, const CommandHelp& help);
// "usage: lobrix-cli " and the synopsis.
void PrintCommandUsage(std::ostream& out, const CommandHelp& help);

// The first argument that looks like an option ("--x") and is none of the
// command's, skipping the values of the options that take one; empty when
// there is none.
std::string UnknownOption(const CommandHelp& help, const std::vector<std::string>& args);

}  // namespace lobrix::cli
