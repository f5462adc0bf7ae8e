// lobrix-cli: the engine in batch mode. Each subcommand is a function that
// gets the program folder and its own arguments and returns the exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "base/program_folder.h"

namespace lobrix::cli {

struct Command {
  const char* name;
  const char* usage;  // one line shown by --help
  int (*run)(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// The commands, registered by the files that implement them.
std::vector<Command>& Registry();

struct Register {
  explicit Register(Command c) { Registry().push_back(c); }
};

// The value of the option at `args[i]`: the next argument, stepping `i` onto
// it; false when the option is the last argument.
inline bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value) {
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

}  // namespace lobrix::cli
