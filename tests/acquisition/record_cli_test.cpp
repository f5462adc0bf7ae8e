// lobrix-cli record against lobrix-boxsim: a lobe turned by the simulator is
// stored in a test file and summarised as any recorded lobe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "base/text_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// A simulator that stops by itself after a minute, so nothing waits on it
// for ever; stopped at once when the object goes.
class Simulator {
 public:
  Simulator(std::vector<std::string> args, const std::string& errFile) {
    args.insert(args.begin(), {LOBRIX_BOXSIM_PATH, "--exit-after", "60"});
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      FILE* err = std::fopen(errFile.c_str(), "w");
      if (err) ::dup2(fileno(err), 2);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
    ::close(out[0]);
  }
  ~Simulator() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& Device() const { return device_; }

 private:
  pid_t pid_ = -1;
  std::string device_;
};

// lobrix-cli with a time limit of its own: a hung command fails the test
// instead of hanging the suite.
CliRun RunCliWithin(const TempDir& home, const std::vector<std::string>& args, int seconds) {
  std::string errFile = home.Path("cli-stderr.txt");
  std::string cmd = "timeout " + std::to_string(seconds) + " " + ShellQuote(LOBRIX_CLI_PATH) + " --home " +
                    ShellQuote(home.Path("prog"));
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  cmd += " 2>" + ShellQuote(errFile);
  CliRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFileBytes(errFile).value_or("");
  return r;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

class RecordCli : public ::testing::Test {
 protected:
  void SetUp() override {
    file = home.Path("v8.lxt");
    auto bytes = ReadFileBytes(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/SBC-V8");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(WriteFileAtomic(file, *bytes), "");
  }
  TempDir home;
  std::string file;
};

TEST_F(RecordCli, SymmetricLobeFromTheSimulatorIsStoredAndSummarised) {
  // 0.400 in = 10.16 mm, nose anywhere: the timing value places it at 106.
  Simulator sim({"--max-lift", "10.16", "--duration", "140", "--center", "200", "--start", "30", "--step", "0.25",
                 "--angle", "0"},
                home.Path("sim-stderr.txt"));
  ASSERT_FALSE(sim.Device().empty());
  CliRun rec = RunCliWithin(home, {"record", sim.Device(), file, "--lobe", "0", "--tdc-method", "0"}, 120);
  sim.Stop();
  ASSERT_EQ(rec.status, 0) << rec.err;
  EXPECT_NE(rec.out.find("I 1: "), std::string::npos) << rec.out;

  CliRun sum = RunCli(home, {"summary", file, "--csv"});
  ASSERT_EQ(sum.status, 0) << sum.err;
  // The first row after the titles is lobe I 1.
  std::vector<std::string> rows;
  std::istringstream in(sum.out);
  for (std::string l; std::getline(in, l);) rows.push_back(l);
  ASSERT_GE(rows.size(), 2u) << sum.out;
  EXPECT_NE(rows[1].find("I 1"), std::string::npos) << sum.out;
  auto cells = [](const std::string& row) {
    std::vector<std::string> c;
    std::string cell;
    std::istringstream s(row);
    while (std::getline(s, cell, ',')) c.push_back(cell);
    return c;
  };
  auto titles = cells(rows[0]);
  auto first = cells(rows[1]);
  auto column = [&](const std::string& name) {
    for (size_t i = 0; i < titles.size(); ++i)
      if (titles[i].find(name) != std::string::npos && i < first.size()) return ParseLeadingNumber(Trim(first[i]));
    ADD_FAILURE() << "no column " << name << " in " << rows[0];
    return 0.0;
  };
  EXPECT_NEAR(column("Center Line"), 106, 0.5) << sum.out;
  EXPECT_NEAR(column("Lobe Lift"), 0.400, 0.0005) << sum.out;

  auto spring = ReadFileBytes(home.Path("prog/springdata.txt"));
  ASSERT_TRUE(spring);
  auto lines = SplitLines(*spring);
  // One line per sample the simulator served for the run: numbered 1 to n.
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(Words(lines.back())[0], std::to_string(lines.size()));
  // Every sample the simulator served reached the run.
  std::string simErr = ReadFileBytes(home.Path("sim-stderr.txt")).value_or("");
  EXPECT_NE(simErr.find(" " + std::to_string(lines.size()) + " samples served"), std::string::npos) << simErr;
}

TEST_F(RecordCli, SimulatorThatDiesEndsTheCommandWithItsQuestion) {
  Simulator sim({"--start", "30", "--step", "0.25", "--angle", "0", "--silent-after", "40"}, home.Path("sim.txt"));
  ASSERT_FALSE(sim.Device().empty());
  auto before = ReadFileBytes(file);
  CliRun rec = RunCliWithin(home, {"record", sim.Device(), file, "--lobe", "0"}, 60);
  EXPECT_EQ(rec.status, 3) << rec.err;
  EXPECT_NE(rec.err.find("Electronics"), std::string::npos) << rec.err;
  EXPECT_EQ(ReadFileBytes(file), before);
}

}  // namespace
}  // namespace lobrix
