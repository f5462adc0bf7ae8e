/*
 * Simulates the interface box's replies without any I/O. OnBytes takes incoming bytes and the
 * current time and returns timed Outputs, either for the plain cable roles or for one of the two
 * box protocols. The Quadrel side gathers carriage-return-terminated lines and answers them in
 * QuadrelCommand; QuadrelSample serves framed samples only after RS has set initialised_. The
 * CamPro side matches a three-byte trigger, sends the rotary bytes and keeps the lift bytes for a
 * later request. Both sample paths share the motion state: the first sample sets moving_ and
 * motionStart_, CamDegrees turns time or samples_ into an angle, and LiftMm turns that angle into
 * lift.
 */
#include "box_model.h"

#include <algorithm>
#include <cmath>

namespace boxsim {
namespace {

const std::string kMarker("\xFF\xFF", 2);
const std::string kGarbage("\x13\x80\x7F", 3);

// Keeps only the low eight bits, so callers build little-endian fields by shifting: Byte(0x1234)
// gives 0x34 and Byte(0x1234 >> 8) gives 0x12.
std::string Byte(long long v) { return std::string(1, static_cast<char>(v & 0xFF)); }

}  // namespace

double BoxModel::LiftMm(double camDeg) const {
  // fmod keeps the sign of its argument, so -30 stays -30 and is then folded to 330; the result
  // lies in [0, 360).
  double d = std::fmod(camDeg, 360.0);
  if (d < 0) d += 360.0;
  const auto& t = s_.lobe.table;
  if (!t.empty()) {
    // At or beyond either end the end lift is held, not extrapolated, which also keeps hi - 1
    // inside the table below.
    if (d <= t.front().first || d >= t.back().first) return d <= t.front().first ? t.front().second : t.back().second;
    // hi is the first row at or above d and cannot be the first row, since d lies strictly inside
    // the ends. With rows (10,0) and (20,4), d = 15 gives f = 0.5 and lift 2.
    auto hi = std::lower_bound(t.begin(), t.end(), d, [](const auto& p, double v) { return p.first < v; });
    auto lo = hi - 1;
    double f = (d - lo->first) / (hi->first - lo->first);
    return lo->second + f * (hi->second - lo->second);
  }
  // x runs from -1 at opening to 1 at closing, and the raised cosine gives 0 at both ends and
  // maxLiftMm at the nose. With the defaults, 145 degrees gives x = -0.5 and lift 5 mm.
  double x = (d - s_.lobe.centerDeg) / (s_.lobe.durationDeg / 2);
  if (x <= -1 || x >= 1) return 0;
  return s_.lobe.maxLiftMm * (1 + std::cos(M_PI * x)) / 2;
}

double BoxModel::CamDegrees(double now) const {
  if (!moving_) return s_.motion.startDeg;
  // With stepDeg set, the angle depends only on samples served: the first sample is at startDeg
  // and the third at startDeg + 2 * stepDeg. Otherwise the angle grows with the time since
  // motionStart_.
  double turned = s_.motion.stepDeg > 0 ? s_.motion.stepDeg * std::max(0, samples_ - 1)
                                        : s_.motion.speedDegPerSec * (now - motionStart_);
  // An angleDeg of 0 or below puts no end on the turning.
  if (s_.motion.angleDeg > 0) turned = std::min(turned, s_.motion.angleDeg);
  return s_.motion.startDeg + (s_.motion.backwards ? -turned : turned);
}

void BoxModel::Reply(std::vector<Output>& out, std::string bytes, double now) const {
  // The noise goes inside the same Output, so it reaches the port with the same delay as the
  // reply.
  if (s_.faults.garbage) bytes = kGarbage + bytes;
  out.push_back({now + s_.faults.lateSeconds, std::move(bytes)});
}

std::vector<Output> BoxModel::PowerCycle(double now) {
  initialised_ = false;
  // The current angle becomes the Quadrel rotary zero, so rotary counts start again near 0;
  // samples_ and moving_ are kept.
  zeroDeg_ = CamDegrees(now);
  line_.clear();
  camProPending_.clear();
  std::vector<Output> out;
  // Only a Quadrel in the Box role announces itself, half a second later; every other setup
  // returns nothing.
  if (s_.box == Box::Quadrel && s_.role == Role::Box) out.push_back({now + 0.5, s_.bootMessage});
  return out;
}

std::vector<Output> BoxModel::OnBytes(std::string_view bytes, double now) {
  std::vector<Output> out;
  switch (s_.role) {
    case Role::Silent: return out;
    case Role::Echo: out.push_back({now, std::string(bytes)}); return out;
    case Role::DropByte: {
      std::string kept;
      for (char c : bytes)
        if (++received_ != s_.dropByte) kept += c;
      if (!kept.empty()) out.push_back({now, kept});
      return out;
    }
    case Role::Modem:
      // Echoes everything it is sent and answers OK, 20 ms later, to any line that contains AT.
      out.push_back({now, std::string(bytes)});
      for (char c : bytes) {
        if (c == '\r') {
          if (line_.find("AT") != std::string::npos) out.push_back({now + 0.02, "\r\nOK\r\n"});
          line_.clear();
        } else {
          line_ += c;
        }
      }
      return out;
    case Role::Box: break;
  }
  // A negative value turns this fault off. Otherwise all input is ignored once that many samples
  // have been served, and the buffers keep their contents.
  if (s_.faults.silentAfterSamples >= 0 && samples_ >= s_.faults.silentAfterSamples) return out;
  if (s_.box == Box::CamPro) {
    for (char c : bytes) {
      camProPending_ += c;
      // The trigger is matched on the tail of the buffer, so it is found even when a read splits
      // it. The buffer grows until the trigger, or a 0x02 byte while a sample waits, clears it.
      if (camProPending_.size() >= 3 &&
          camProPending_.substr(camProPending_.size() - 3) == std::string("\x0B\x05\x01", 3)) {
        camProPending_.clear();
        if (!moving_) {
          moving_ = true;
          motionStart_ = now;
        }
        double deg = CamDegrees(now);
        // The angle is taken in tenths of a degree, cut down to a multiple of coarseCounts and
        // wrapped into 0..3599. For example, 370.55 degrees gives 3705 and then 105.
        long long r = static_cast<long long>(std::floor(deg * 10.0));
        r -= r % std::max(1, s_.faults.coarseCounts);
        r = ((r % 3600) + 3600) % 3600;
        long long lin = std::llround(LiftMm(deg) / s_.liftPerCountMm);
        // A negative lift becomes its 24-bit two's complement.
        if (lin < 0) lin += 16777216;
        camProSample_ = Byte(lin) + Byte(lin >> 8) + Byte(lin >> 16);
        ++samples_;
        // Only the two angle bytes go out now; the lift measured at the same angle waits in
        // camProSample_ until a 0x02 byte asks for it.
        Reply(out, Byte(r) + Byte(r >> 8), now);
      } else if (c == '\x02' && !camProSample_.empty()) {
        camProPending_.clear();
        Reply(out, camProSample_, now);
        camProSample_.clear();
      }
    }
    return out;
  }
  for (char c : bytes) {
    if (c != '\r') {
      line_ += c;
      continue;
    }
    std::string command = std::move(line_);
    line_.clear();
    for (auto& o : QuadrelCommand(command, now)) out.push_back(std::move(o));
  }
  return out;
}

std::vector<Output> BoxModel::QuadrelCommand(const std::string& command, double now) {
  std::vector<Output> out;
  if (s_.faults.unknown) {
    Reply(out, command + "\r\nUnknown command\r\n> ", now);
    return out;
  }
  // Any line starting with SS counts as SS, whatever follows, and is echoed in full.
  std::string text = command.substr(0, 2) == "SS" ? "SS" : command;
  if (text == "RDE") {
    // Fires when samples_ equals the limit, and only after the handshake. The RDE that would have
    // served the next sample then finds the box uninitialised and gets the bare marker reply.
    // PowerCycle's boot message is dropped, and the -1 keeps the reset from happening again.
    if (s_.faults.resetAfterSamples >= 0 && samples_ == s_.faults.resetAfterSamples && initialised_) {
      PowerCycle(now);
      s_.faults.resetAfterSamples = -1;  // once
    }
    // Before RS, RDE returns the marker without a sample, and samples_ does not grow.
    if (!initialised_) {
      Reply(out, "RDE" + kMarker + "> ", now);
      return out;
    }
    Reply(out, "RDE" + QuadrelSample(now) + "> ", now);
    return out;
  }
  if (text == "CDNNYY" || text == "CANN" || text == "SS" || text == "RF") {
    Reply(out, command + "\r\n> ", now);
  } else if (text == "RS") {
    initialised_ = true;
    Reply(out, "RS\r\n> ", now);
  } else if (text.empty()) {
    Reply(out, "\r\n> ", now);
  } else {
    Reply(out, command + "\r\nUnknown command\r\n> ", now);
  }
  return out;
}

std::string BoxModel::LinearBytes(long long counts, int) const {
  // The first two bytes hold the remainder below weight, low byte first, and the third holds the
  // number of whole weights, capped at 255. For example, 10000 narrow counts give 0x10 0x07 0x02.
  long long weight = s_.wideLinear ? 65536 : 4096;
  long long span = s_.wideLinear ? 16777216 : 1110016;
  // Negative counts are offset by span before they are split.
  long long v = counts < 0 ? counts + span : counts;
  long long b6 = std::min(255LL, v / weight);
  long long rest = v - weight * b6;
  return Byte(rest) + Byte(rest >> 8) + Byte(b6);
}

std::string BoxModel::QuadrelSample(double now) {
  if (!moving_) {
    moving_ = true;
    motionStart_ = now;
  }
  ++samples_;
  double deg = CamDegrees(now);
  // Four counts per encoder line, doubled when the encoder sits on the crank. The defaults give
  // 10000 / 360, about 27.8 counts per cam degree.
  double countsPerDeg = s_.encoderLines * 4.0 / 360.0 * (s_.mount == Mount::Crank ? 2 : 1);
  long long rotary = static_cast<long long>(std::floor((deg - zeroDeg_) * countsPerDeg));
  long long step = std::max(1, s_.faults.coarseCounts);
  // Rounds down to a multiple of step for negative counts too: with step 4, -5 becomes -8.
  rotary -= ((rotary % step) + step) % step;
  // Keeps 24 bits, so a negative count becomes its 24-bit two's complement.
  rotary &= 0xFFFFFF;
  long long lin = std::llround(LiftMm(deg) / s_.liftPerCountMm);
  // A sample is the marker, three rotary bytes with the low byte first, three linear bytes, and
  // the marker again.
  return kMarker + Byte(rotary) + Byte(rotary >> 8) + Byte(rotary >> 16) + LinearBytes(lin, 0) + kMarker;
}

}  // namespace boxsim
