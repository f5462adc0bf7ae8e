// The box side of both protocols, with no I/O: bytes from the computer and
// the time in, bytes to send back (each with the time it is due) out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace boxsim {

enum class Box { Quadrel, CamPro };
// What sits at the end of the cable.
enum class Role { Box, Echo, Silent, Modem, DropByte };
enum class Mount { Cam, Crank };

struct LobeShape {
  double maxLiftMm = 10.0;
  double durationDeg = 140.0;  // cam degrees from opening to closing
  double centerDeg = 180.0;    // cam degrees of the nose
  // Cam degree and lift in mm, ascending by degree; used instead of the
  // formula when not empty.
  std::vector<std::pair<double, double>> table;
};

struct Motion {
  double startDeg = 0;
  double speedDegPerSec = 30;  // cam degrees
  double angleDeg = 720;       // turned in all; then the cam stands still
  bool backwards = false;
  double stepDeg = 0;  // above 0: cam degrees per sample served, whatever the time
};

struct Faults {
  int silentAfterSamples = -1;  // stop answering after that many samples
  int resetAfterSamples = -1;   // a power cycle after that many samples
  bool garbage = false;         // noise bytes before every reply
  bool unknown = false;         // every command answered "Unknown"
  double lateSeconds = 0;       // every reply this much later
  int coarseCounts = 1;         // the rotary count moves in steps of this
};

struct BoxSetup {
  Box box = Box::Quadrel;
  Role role = Role::Box;
  LobeShape lobe;
  Motion motion;
  Faults faults;
  int encoderLines = 2500;
  Mount mount = Mount::Cam;
  double liftPerCountMm = 0.001;
  bool wideLinear = false;
  int dropByte = 13;  // DropByte: the n-th byte received is lost
  std::string bootMessage = std::string("Quadrel II Interface\0Version 2.1\0Ready", 38);
};

struct Output {
  double due;
  std::string bytes;
};

class BoxModel {
 public:
  explicit BoxModel(BoxSetup setup) : s_(std::move(setup)) {}

  std::vector<Output> OnBytes(std::string_view bytes, double now);
  // Power off and on: counters and the handshake are forgotten and the box
  // says hello.
  std::vector<Output> PowerCycle(double now);

  double LiftMm(double camDeg) const;
  double CamDegrees(double now) const;
  int SamplesServed() const { return samples_; }

 private:
  std::vector<Output> QuadrelCommand(const std::string& command, double now);
  std::string QuadrelSample(double now);
  std::string LinearBytes(long long counts, int wrapBytes) const;
  void Reply(std::vector<Output>& out, std::string bytes, double now) const;

  BoxSetup s_;
  std::string line_;
  bool initialised_ = false;
  bool moving_ = false;
  double motionStart_ = 0;
  double zeroDeg_ = 0;
  int samples_ = 0;
  long long received_ = 0;
  std::string camProPending_;
  std::string camProSample_;
};

}  // namespace boxsim
