// lobrix-boxsim: an interface box on a pseudo-terminal, so that recording,
// the com port test and the boot check can be tried without the hardware.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "box_model.h"

namespace {

// The signal handlers only set these flags; the main loop reads and clears them on each pass.
volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gPowerCycle = 0;

void OnStop(int) { gStop = 1; }
void OnPowerCycle(int) { gPowerCycle = 1; }

const char* kHelp =
    "Usage: lobrix-boxsim [OPTIONS]\n"
    "\n"
    "Plays the electronics interface box on a pseudo-terminal. The first line\n"
    "printed is the device path; give it to Lobrix (Troubleshoot Electronics,\n"
    "COM Port Devices) or to lobrix-cli probe / com-test. Stops on Ctrl+C.\n"
    "\n"
    "  --demo                 a Quadrel II with a 10 mm lobe turned slowly round and\n"
    "                         round, for trying recording without the hardware\n"
    "  --link PATH            also make PATH a symbolic link to the device\n"
    "  --box quadrel|campro   the box spoken (default quadrel: ASCII commands at\n"
    "                         9600 baud; campro: control bytes at 19200 baud)\n"
    "  --mode MODE            what sits at the end of the cable:\n"
    "                           box     the box (default)\n"
    "                           echo    a paper clip joining transmit and receive\n"
    "                           silent  nothing (a cable to nowhere)\n"
    "                           modem   a modem answering \"AT\" with \"OK\"\n"
    "                           drop    a clip that loses one byte (see --drop)\n"
    "  --drop N               with --mode drop: the N-th byte received is lost (13)\n"
    "\n"
    "The lobe and its turning:\n"
    "  --max-lift MM          lift of the formula lobe (10)\n"
    "  --duration DEG         cam degrees from opening to closing (140)\n"
    "  --center DEG           cam degree of the nose (180)\n"
    "  --lift-table FILE      lines \"cam-degree lift-mm\" instead of the formula\n"
    "  --start DEG            cam degree when the first sample is asked for (0)\n"
    "  --speed DEG            cam degrees per second (30)\n"
    "  --angle DEG            degrees turned in all, then still; 0: no end (720)\n"
    "  --step DEG             turn DEG cam degrees per sample asked for instead of\n"
    "                         by the clock (repeatable runs whatever the speed)\n"
    "  --backwards            turn the other way\n"
    "  --lines N              rotary encoder lines per turn (2500)\n"
    "  --mount cam|crank      where the encoder sits (cam); a crank turns twice\n"
    "  --lift-per-count MM    linear sensor resolution (0.001)\n"
    "  --wide                 third linear byte weighs 65536 (calibrated sensors\n"
    "                         above 2000 pulses per mm)\n"
    "\n"
    "Faults on demand:\n"
    "  --silent-after N       stop answering after N samples\n"
    "  --reset-after N        power-cycle the box once after N samples\n"
    "  --garbage              noise bytes before every reply\n"
    "  --unknown              answer every command with \"Unknown\"\n"
    "  --late SECONDS         every reply that much later\n"
    "  --coarse N             rotary count moves in steps of N counts\n"
    "\n"
    "Power:\n"
    "  --boot-after SECONDS   power the box on (boot message) after that time\n"
    "  --boot TEXT            the boot message (NULs between its lines)\n"
    "  Press Enter here, or send SIGUSR1, to power-cycle the box: it forgets\n"
    "  its handshake and counters and sends its boot message.\n"
    "\n"
    "  --exit-after SECONDS   stop by itself after that time\n"
    "  --help                 this text\n";

// Monotonic seconds; only differences matter, for due times, the boot and exit delays and the
// model's motion clock.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Lines that do not start with two numbers are skipped. The rows are sorted because LiftMm's
// search needs ascending degrees. A second --lift-table adds its rows to those already read.
// Returns false when the file cannot be opened or no rows were read.
bool ReadTable(const std::string& path, boxsim::LobeShape& lobe) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    double d, l;
    if (ls >> d >> l) lobe.table.emplace_back(d, l);
  }
  std::sort(lobe.table.begin(), lobe.table.end());
  return !lobe.table.empty();
}

struct Options {
  boxsim::BoxSetup setup;
  std::string link;
  // A negative bootAfter counts the box as booted from the start, with no boot message. A negative
  // exitAfter runs until a signal arrives.
  double bootAfter = -1;
  double exitAfter = -1;
};

// Returns 0 to go on, else the exit status.
int Parse(int argc, char** argv, Options& o) {
  std::vector<std::string> a(argv + 1, argv + argc);
  auto& s = o.setup;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& k = a[i];
    // value() moves i past the argument it returns and throws when none is left. number() uses
    // stod, which throws on text that is not a number. main reports all of these as usage errors
    // with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= a.size()) throw std::runtime_error(k + " needs a value");
      return a[++i];
    };
    auto number = [&]() { return std::stod(value()); };
    if (k == "--help" || k == "-h") {
      std::cout << kHelp;
      // main treats this non-zero return as a request to exit with status 0 before any terminal is
      // opened.
      return -1;
    } else if (k == "--demo") {
      s.box = boxsim::Box::Quadrel;
      s.role = boxsim::Role::Box;
      s.motion.speedDegPerSec = 20;
      s.motion.angleDeg = 0;
      o.bootAfter = 1;
    } else if (k == "--link") {
      o.link = value();
    } else if (k == "--box") {
      std::string v = value();
      if (v != "quadrel" && v != "campro") throw std::runtime_error("--box is quadrel or campro");
      s.box = v == "campro" ? boxsim::Box::CamPro : boxsim::Box::Quadrel;
    } else if (k == "--mode") {
      std::string v = value();
      if (v == "box")
        s.role = boxsim::Role::Box;
      else if (v == "echo")
        s.role = boxsim::Role::Echo;
      else if (v == "silent")
        s.role = boxsim::Role::Silent;
      else if (v == "modem")
        s.role = boxsim::Role::Modem;
      else if (v == "drop")
        s.role = boxsim::Role::DropByte;
      else
        throw std::runtime_error("unknown mode " + v);
    } else if (k == "--drop") {
      // The cast truncates any fraction.
      s.dropByte = static_cast<int>(number());
    } else if (k == "--max-lift") {
      s.lobe.maxLiftMm = number();
    } else if (k == "--duration") {
      s.lobe.durationDeg = number();
    } else if (k == "--center") {
      s.lobe.centerDeg = number();
    } else if (k == "--lift-table") {
      std::string path = value();
      if (!ReadTable(path, s.lobe)) throw std::runtime_error("cannot read a lift table from " + path);
    } else if (k == "--start") {
      s.motion.startDeg = number();
    } else if (k == "--speed") {
      s.motion.speedDegPerSec = number();
    } else if (k == "--angle") {
      s.motion.angleDeg = number();
    } else if (k == "--step") {
      s.motion.stepDeg = number();
    } else if (k == "--backwards") {
      s.motion.backwards = true;
    } else if (k == "--lines") {
      s.encoderLines = static_cast<int>(number());
    } else if (k == "--mount") {
      std::string v = value();
      if (v != "cam" && v != "crank") throw std::runtime_error("--mount is cam or crank");
      s.mount = v == "crank" ? boxsim::Mount::Crank : boxsim::Mount::Cam;
    } else if (k == "--lift-per-count") {
      s.liftPerCountMm = number();
    } else if (k == "--wide") {
      s.wideLinear = true;
    } else if (k == "--silent-after") {
      s.faults.silentAfterSamples = static_cast<int>(number());
    } else if (k == "--reset-after") {
      s.faults.resetAfterSamples = static_cast<int>(number());
    } else if (k == "--garbage") {
      s.faults.garbage = true;
    } else if (k == "--unknown") {
      s.faults.unknown = true;
    } else if (k == "--late") {
      s.faults.lateSeconds = number();
    } else if (k == "--coarse") {
      s.faults.coarseCounts = static_cast<int>(number());
    } else if (k == "--boot-after") {
      o.bootAfter = number();
    } else if (k == "--boot") {
      std::string v = value();
      // Each | becomes a NUL byte, so one argument can carry a multi-line boot message. Editing in
      // place keeps the string's length, so the NULs survive the copy.
      for (auto& c : v)
        if (c == '|') c = '\0';
      s.bootMessage = v;
    } else if (k == "--exit-after") {
      o.exitAfter = number();
    } else {
      throw std::runtime_error("unknown option " + k + "; see --help");
    }
  }
  // Checked after every option has been applied, so the order of options does not matter.
  // liftPerCountMm and durationDeg are divisors in the model.
  if (s.encoderLines <= 0 || s.liftPerCountMm <= 0 || s.lobe.durationDeg <= 0)
    throw std::runtime_error("--lines, --lift-per-count and --duration must be above 0");
  return 0;
}

// Raw mode stops the terminal driver from echoing, translating line endings or buffering lines, so
// bytes pass unchanged between the model and whoever opens the device.
void MakeRaw(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return;
  ::cfmakeraw(&t);
  ::tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    int r = Parse(argc, argv, o);
    if (r) return 0;
  } catch (const std::exception& e) {
    std::cerr << "lobrix-boxsim: " << e.what() << "\n";
    return 2;
  }

  // The master is the box's end; the device named by ptsname is what programs open as the serial
  // port. It can be opened only after grantpt and unlockpt succeed.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::cerr << "lobrix-boxsim: no pseudo-terminal: " << std::strerror(errno) << "\n";
    return 1;
  }
  std::string device = ::ptsname(master);
  // Holding the device open ourselves keeps the line up between users, so
  // the box never sees a hang-up when a program closes the port.
  int holder = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  // If this open fails, the program goes on without the holder.
  if (holder >= 0) MakeRaw(holder);
  if (!o.link.empty()) {
    ::unlink(o.link.c_str());
    if (::symlink(device.c_str(), o.link.c_str()) != 0) {
      std::cerr << "lobrix-boxsim: cannot link " << o.link << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  // Flushed at once, because scripts read the device path from the first line of output.
  std::cout << device << std::endl;

  signal(SIGINT, OnStop);
  signal(SIGTERM, OnStop);
  signal(SIGUSR1, OnPowerCycle);
  // With SIGPIPE ignored, a failed write returns an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);

  boxsim::BoxModel box(o.setup);
  std::vector<boxsim::Output> queue;
  double start = Now();
  bool booted = o.bootAfter < 0;
  // stdin is watched only when it is a terminal, so Enter there power-cycles the box; a pipe or
  // file on stdin is ignored.
  bool stdinOpen = ::isatty(0);
  while (!gStop) {
    double now = Now();
    if (o.exitAfter >= 0 && now - start >= o.exitAfter) break;
    // A requested power cycle and the delayed boot share this path. Setting booted here means the
    // boot timer fires at most once, and an earlier manual power cycle cancels it.
    if (gPowerCycle || (!booted && now - start >= o.bootAfter)) {
      gPowerCycle = 0;
      booted = true;
      for (auto& out : box.PowerCycle(now)) queue.push_back(std::move(out));
      std::cerr << "lobrix-boxsim: power cycled\n";
    }
    // Each due Output is written as it is found. i advances only past entries that are kept, so no
    // entry is skipped, and an entry not yet due does not hold back those after it.
    for (size_t i = 0; i < queue.size();) {
      if (queue[i].due <= now) {
        const std::string& b = queue[i].bytes;
        // The entry is removed whether or not the write succeeded; only failures other than EAGAIN
        // are reported.
        if (::write(master, b.data(), b.size()) < 0 && errno != EAGAIN) std::cerr << "lobrix-boxsim: write failed\n";
        queue.erase(queue.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    // Waits at most 50 ms, and less when an Output falls due sooner. For example, a reply due in
    // 12.7 ms gives waitMs 12. The short waits also mean the stop, boot and exit checks run often.
    int waitMs = 50;
    for (const auto& q : queue) waitMs = std::min(waitMs, std::max(0, static_cast<int>((q.due - now) * 1000)));
    pollfd fds[2] = {{master, POLLIN, 0}, {0, POLLIN, 0}};
    int n = ::poll(fds, stdinOpen ? 2 : 1, waitMs);
    // Timeouts and poll errors, including EINTR when a signal arrives, go straight round the loop,
    // where the flags are checked.
    if (n <= 0) continue;
    if (fds[0].revents & POLLIN) {
      char buf[4096];
      ssize_t got = ::read(master, buf, sizeof buf);
      // Now() is read again so the model gets the time the bytes arrived, not the time the pass
      // began.
      if (got > 0)
        for (auto& out : box.OnBytes(std::string_view(buf, static_cast<size_t>(got)), Now()))
          queue.push_back(std::move(out));
    }
    // POLLHUP is included so a closed stdin is noticed. A read of 0 or an error stops stdin from
    // being polled; any bytes read request a power cycle.
    if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
      char buf[256];
      ssize_t got = ::read(0, buf, sizeof buf);
      if (got <= 0)
        stdinOpen = false;
      else
        gPowerCycle = 1;
    }
  }
  // What a test compares with the samples the other end kept.
  std::cerr << "lobrix-boxsim: " << box.SamplesServed() << " samples served\n";
  // The link made at start is removed so no dangling path is left after exit.
  if (!o.link.empty()) ::unlink(o.link.c_str());
  if (holder >= 0) ::close(holder);
  ::close(master);
  return 0;
}
