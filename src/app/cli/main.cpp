/*
 * Entry point of lobrix-cli. It takes the home argument out of the arguments, then answers help,
 * per-command help and the version without touching the program folder. Otherwise it finds the
 * command whose name equals the first argument in Registry(), answers its --help and refuses an
 * option its help entry does not list. Only after these checks does it prepare the program folder
 * and run the command with the remaining arguments, passing the command's exit status straight
 * back.
 */
#include <unistd.h>
#include <algorithm>
#include <iostream>

#include "app/cli/cli.h"
#include "app/cli/help.h"
#include "base/program_folder.h"
#include "base/version.h"
#include "shell/startup.h"

namespace lobrix::cli {

// A function-local static is built on its first call, so the list exists whichever file's static
// objects reach it first.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace lobrix::cli

namespace {

// The commands this program has, by name.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const auto& c : lobrix::cli::Registry()) names.push_back(c.name);
  // Sorted so the command list in the help comes out in name order, whatever order the commands
  // were registered in.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads the path of the running program from /proc/self/exe; when that fails, argv0 is used as
// given. One byte of the buffer is held back, so a longer path is cut to 4095 bytes.
std::string ExePath(const char* argv0) {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0;
}

}  // namespace

int main(int argc, char** argv) {
  using lobrix::cli::HelpOf;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string home = lobrix::TakeHomeArgument(args);
  // With no command at all, the program help goes to stderr and the status is 1, unlike an
  // explicit --help.
  if (args.empty()) {
    lobrix::cli::PrintProgramHelp(std::cerr, CommandNames(), false);
    return 1;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    lobrix::cli::PrintProgramHelp(std::cout, CommandNames(), false);
    return 0;
  }
  if (args[0] == "help") {
    // Any second word after "help" besides --all is read as a command name; "help --all" is the
    // only form that sets `all`.
    if (args.size() == 1 || args[1] == "--all") {
      lobrix::cli::PrintProgramHelp(std::cout, CommandNames(), args.size() > 1);
      return 0;
    }
    if (const auto* help = HelpOf(args[1])) {
      lobrix::cli::PrintCommandHelp(std::cout, *help);
      return 0;
    }
    std::cerr << "lobrix-cli: unknown command \"" << args[1] << "\"; see lobrix-cli --help\n";
    return 1;
  }
  if (args[0] == "--version") {
    std::cout << "lobrix-cli " << lobrix::ProgramVersion() << "\n";
    return 0;
  }
  // The default folder is looked up only here, after the help and version answers that need none.
  if (home.empty()) home = lobrix::DefaultProgramFolder();
  for (const auto& c : lobrix::cli::Registry()) {
    if (args[0] != c.name) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // A command without a help entry skips both the --help answer and the unknown-option check.
    if (const auto* help = HelpOf(c.name)) {
      if (std::find_if(rest.begin(), rest.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
          rest.end()) {
        lobrix::cli::PrintCommandHelp(std::cout, *help);
        return 0;
      }
      if (std::string bad = lobrix::cli::UnknownOption(*help, rest); !bad.empty()) {
        std::cerr << "lobrix-cli " << c.name << ": unknown option " << bad << "\n";
        lobrix::cli::PrintCommandUsage(std::cerr, *help);
        return 1;
      }
    }
    // The program folder is prepared only once the options have passed, so a usage error leaves
    // the folder untouched.
    std::string problem = lobrix::PrepareProgramFolder(home, lobrix::FindInstallationData(ExePath(argv[0])));
    if (!problem.empty()) {
      std::cerr << "lobrix-cli: " << problem << "\n";
      return 2;
    }
    return c.run(lobrix::ProgramFolder(home), rest, std::cout, std::cerr);
  }
  std::cerr << "lobrix-cli: unknown command \"" << args[0] << "\"; see lobrix-cli --help\n";
  return 1;
}
