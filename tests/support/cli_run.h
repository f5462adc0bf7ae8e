// Runs lobrix-cli as a user would, with a program folder of the test's own,
// and captures what it prints and its exit status.
#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The program folder is `home`/prog; standard error is kept in `home`.
inline CliRun RunCli(const TempDir& home, const std::vector<std::string>& args) {
  std::string errFile = home.Path("stderr.txt");
  std::string cmd = ShellQuote(LOBRIX_CLI_PATH) + " --home " + ShellQuote(home.Path("prog"));
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " 2>" + ShellQuote(errFile);
  CliRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = ReadFileBytes(errFile).value_or("");
  return r;
}

}  // namespace lobrix
