#include <unistd.h>
#include <algorithm>
#include <iostream>

#include "app/cli/cli.h"
#include "base/program_folder.h"
#include "shell/startup.h"

namespace lobrix::cli {

std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace lobrix::cli

namespace {

std::string ExePath(const char* argv0) {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0;
}

void Usage(std::ostream& out) {
  out << "Usage: lobrix-cli [--home DIR] COMMAND [ARGS...]\n"
         "       lobrix-cli --help | --version\n\n"
         "Analyses camshaft lobe tests without a display.\n\n"
         "Options:\n"
         "  --home DIR   use DIR as the program folder (default: ~/.local/share/lobrix)\n"
         "  --help       show this help\n"
         "  --version    show the version\n";
  auto commands = lobrix::cli::Registry();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return std::string(a.name) < b.name; });
  if (!commands.empty()) out << "\nCommands:\n";
  for (const auto& c : commands) out << "  " << c.usage << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string home = lobrix::TakeHomeArgument(args);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Usage(std::cout);
    return args.empty() ? 1 : 0;
  }
  if (args[0] == "--version") {
    std::cout << "lobrix-cli " << LOBRIX_VERSION << "\n";
    return 0;
  }
  if (home.empty()) home = lobrix::DefaultProgramFolder();
  for (const auto& c : lobrix::cli::Registry()) {
    if (args[0] != c.name) continue;
    std::string problem = lobrix::PrepareProgramFolder(home, lobrix::FindInstallationData(ExePath(argv[0])));
    if (!problem.empty()) {
      std::cerr << "lobrix-cli: " << problem << "\n";
      return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    return c.run(lobrix::ProgramFolder(home), rest, std::cout, std::cerr);
  }
  std::cerr << "lobrix-cli: unknown command \"" << args[0] << "\"; see lobrix-cli --help\n";
  return 1;
}
