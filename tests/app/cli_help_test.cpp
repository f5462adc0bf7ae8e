// lobrix-cli's help: the program's, each command's, the naming of an unknown
// option, the version, and the README's list of the commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "base/text_file.h"
#include "base/version.h"
#include "support/cli_run.h"

namespace lobrix::testing {
namespace {

const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the section that begins with `heading` up to its blank line.
std::string Section(const std::string& text, const std::string& heading) {
  const size_t at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  const size_t begin = at + heading.size() + 2;
  const size_t end = text.find("\n\n", begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The command names of the help's command list.
std::vector<std::string> Commands(const std::string& help) {
  std::vector<std::string> names;
  for (const auto& line : Lines(Section(help, "Commands:"))) names.push_back(Trim(line).substr(0, Trim(line).find(' ')));
  return names;
}

TEST(CliHelp, ProgramHelpListsEveryCommandAndTheExitStatusesOnce) {
  TempDir home;
  CliRun r = RunCli(home, {"--help"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.out, "Exit status:"), 1u);
  EXPECT_NE(Section(r.out, "Exit status:").find("  4  "), std::string::npos);
  EXPECT_EQ(r.out.find("(no help written)"), std::string::npos) << r.out;
  const std::vector<std::string> names = Commands(r.out);
  for (const char* name : {"summary", "report", "show", "resave", "export", "import", "wheel", "record", "calc-menu"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // The help asked for goes to standard output; none asked for is an error.
  CliRun bare = RunCli(home, {});
  EXPECT_EQ(bare.status, 1);
  EXPECT_EQ(bare.err, r.out);
  EXPECT_TRUE(bare.out.empty());
}

// Every command: its own help with usage, options and exit statuses; an
// unknown option named with the command's usage, whose first line is the one
// the command itself prints on a usage error; and nothing done in the
// program folder for either.
TEST(CliHelp, EachCommandHasItsHelpAndNamesAnUnknownOption) {
  TempDir home, other;
  const std::vector<std::string> names = Commands(RunCli(home, {"--help"}).out);
  ASSERT_GT(names.size(), 10u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    CliRun help = RunCli(home, {name, "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(StartsWith(help.out, "Usage: lobrix-cli [--home DIR] " + name)) << help.out;
    EXPECT_NE(help.out.find("\nExit status:\n  0  "), std::string::npos) << help.out;
    EXPECT_EQ(RunCli(home, {"help", name}).out, help.out);

    CliRun bad = RunCli(home, {name, "--no-such-option"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.empty());
    const std::vector<std::string> lines = Lines(bad.err);
    ASSERT_GE(lines.size(), 2u) << bad.err;
    EXPECT_EQ(lines[0], "lobrix-cli " + name + ": unknown option --no-such-option");
    EXPECT_TRUE(StartsWith(lines[1], "usage: lobrix-cli " + name)) << lines[1];

    // What the command says of missing arguments carries the same usage.
    for (const auto& line : Lines(RunCli(other, {name}).err))
      if (StartsWith(line, "usage: lobrix-cli ")) {
        EXPECT_EQ(line, lines[1]);
      }
  }
  EXPECT_FALSE(std::filesystem::exists(home.Path("prog")));
}

TEST(CliHelp, OptionValuesAreNotTakenForOptions) {
  TempDir home;
  // "--lobe" takes a value: an option-like value after it is the command's
  // to judge, not an unknown option.
  CliRun r = RunCli(home, {"wheel", "--type", "1", "--start", "--5", "--step", "2", "--duration", "250"});
  EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
  CliRun later = RunCli(home, {"show", kExamples + "SBC-HAND", "--json", "--jsn"});
  EXPECT_EQ(later.status, 1);
  EXPECT_TRUE(StartsWith(later.err, "lobrix-cli show: unknown option --jsn\n")) << later.err;
}

TEST(CliHelp, HelpOfAllCommandsAndTheVersion) {
  TempDir home;
  CliRun all = RunCli(home, {"help", "--all"});
  ASSERT_EQ(all.status, 0);
  for (const auto& name : Commands(all.out))
    EXPECT_NE(all.out.find("\nCommand " + name + ":\n  lobrix-cli " + name), std::string::npos) << name;
  CliRun unknown = RunCli(home, {"help", "nothing"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "lobrix-cli: unknown command \"nothing\"; see lobrix-cli --help\n");

  CliRun version = RunCli(home, {"--version"});
  EXPECT_EQ(version.out, std::string("lobrix-cli ") + ProgramVersion() + "\n");
  // The product text and the About window's build come from the same number.
  const std::string v = ProgramVersion();
  EXPECT_EQ(ProductName(), "Lobrix v" + v.substr(0, v.rfind('.')));
  EXPECT_EQ(BuildLabel().size(), 5u);
  EXPECT_EQ(std::stoi(BuildLabel().substr(2)), std::stoi(v.substr(v.rfind('.') + 1)));
}

TEST(CliHelp, ReadmeListsTheCommandsAsTheHelpDoes) {
  TempDir home;
  const std::string commands = Section(RunCli(home, {"--help"}).out, "Commands:");
  ASSERT_FALSE(commands.empty());
  const std::string readme = ReadFileBytes(std::string(LOBRIX_SOURCE_DIR) + "/../README.md").value_or("");
  EXPECT_NE(readme.find("\n" + commands + "```"), std::string::npos)
      << "README.md's command list differs from lobrix-cli --help:\n"
      << commands;
}

// The drawing commands run offscreen without a word on standard error, also
// where no runtime folder is set (a cron job, ssh without a session).
TEST(CliHelp, DrawingCommandsSayNothingOnStandardError) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> saved = runtime ? std::optional<std::string>(runtime) : std::nullopt;
  ::unsetenv("XDG_RUNTIME_DIR");
  TempDir home;
  const std::vector<std::vector<std::string>> runs = {
      {"graph", kExamples + "SBC-HAND", "--output", "Int & Exh Cam Lift", "--png", home.Path("graph.png")},
      {"print", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--pdf", home.Path("report.pdf")},
      {"card", kExamples + "SBC-HAND", "--png", home.Path("card.png")},
  };
  for (const auto& args : runs) {
    CliRun r = RunCli(home, args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.err, "") << args[0];
  }
  if (saved) ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
}

}  // namespace
}  // namespace lobrix::testing
