// lobrix-cli against lobrix-boxsim on a pseudo-terminal: the whole road from
// the port to the printed samples and verdicts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// A running simulator; stopped when the object goes.
class BoxSim {
 public:
  // The simulator path and "--exit-after 60" go in front of every case's arguments. If pipe()
  // fails, pid_ stays -1 and Device() is empty, which the tests check before using it.
  explicit BoxSim(std::vector<std::string> args) {
    args.insert(args.begin(), {LOBRIX_BOXSIM_PATH, "--exit-after", "60"});
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    // The child sends its stdout into the pipe and execs the simulator. _exit(127) ends a failed
    // exec without running the test process's exit handlers in the forked copy.
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      // The pointers refer to the strings in args, which live until execv replaces the child.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // Reads one byte at a time up to the first newline, which is taken as the device path. If the
    // child ends without printing anything, the device stays empty.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
    ::close(out[0]);
  }
  // SIGTERM, then waitpid reaps the child, so each case's simulator is gone before the next one
  // starts.
  ~BoxSim() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Device() const { return device_; }

 private:
  pid_t pid_ = -1;
  std::string device_;
};

// Only text ending in a newline counts, so "a\nb" gives {"a"} and "" gives nothing.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> v;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n') {
      v.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return v;
}

// Each case gets a fresh simulator and home folder. The output must be a header plus ten samples.
TEST(BoxSimEndToEnd, ProbeReadsTenSamplesFromEitherBox) {
  struct Case {
    const char* label;
    std::vector<std::string> sim;
    std::vector<std::string> cli;
    std::string sample;
    std::string afterReset;  // the box counts from zero again after its power cycle
  } cases[] = {
      // 170 cam degrees on a 10 mm lobe centred at 180 with 140 degrees duration.
      {"quadrel", {"--start", "170", "--speed", "0"}, {}, "169.992  0.37421", ""},
      {"cam pro plus",
       {"--box", "campro", "--start", "170", "--speed", "0"},
       {"--box", "campro"},
       "170.000  0.37421",
       ""},
      {"quadrel reset in the middle of the run",
       {"--start", "170", "--speed", "0", "--reset-after", "3"},
       {},
       "169.992  0.37421",
       "0.000  0.37421"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    BoxSim sim(c.sim);
    ASSERT_FALSE(sim.Device().empty());
    TempDir home;
    std::vector<std::string> args{"probe", sim.Device()};
    args.insert(args.end(), c.cli.begin(), c.cli.end());
    CliRun r = RunCli(home, args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 11u) << r.out;
    EXPECT_EQ(lines[0], "Rotation (deg)  Lift (in)");
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_EQ(lines[i], i > 3 && !c.afterReset.empty() ? c.afterReset : c.sample);
  }
}

TEST(BoxSimEndToEnd, ComTestVerdicts) {
  struct Case {
    const char* mode;
    int status;
    std::string verdict;
  } cases[] = {
      {"echo", 0, "Com port is talking correctly."},
      {"silent", 1, "Com port NOT responding.  Check paper clip, cable, etc. and repeat."},
      {"modem", 1, "This port appears to be a Modem port and can not be used with this hardware."},
      {"drop", 1, "Com port NOT talking correctly or dropping characters."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Only the echo mode exits with 0. The verdict text is looked for anywhere in stdout.
    BoxSim sim({"--mode", c.mode});
    TempDir home;
    CliRun r = RunCli(home, {"com-test", sim.Device()});
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.verdict), std::string::npos) << r.out;
  }
}

TEST(BoxSimEndToEnd, SilentBoxEndsInTheMessageWithinTheHandshakeTimeouts) {
  BoxSim sim({"--mode", "silent"});
  TempDir home;
  auto start = std::chrono::steady_clock::now();
  CliRun r = RunCli(home, {"probe", sim.Device()});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Try Again?: No response from Quadrel II."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("did not answer"), std::string::npos);
  // Six failed polls of two seconds each; the bound only catches a wait that
  // never ends.
  EXPECT_GE(seconds, 12.0);
  EXPECT_LT(seconds, 30.0);
}

TEST(BoxSimEndToEnd, MissingDeviceIsReportedAtOnce) {
  TempDir home;
  // The path does not exist, so the error text comes from the system's open failure.
  CliRun r = RunCli(home, {"probe", home.Path("no-such-port")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lobrix
