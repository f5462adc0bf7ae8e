// The link's settings as the test's specs and the preferences give them:
// which box, which port, and how counts become degrees and lift. Also where
// COM port n lies on this computer, and the speed diagnostic.
#pragma once

#include <optional>
#include <string>

#include "acquisition/link_protocol.h"
#include "acquisition/link_step.h"
#include "base/clock.h"
#include "base/program_folder.h"
#include "model/spec_table.h"

namespace lobrix {

inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 20;

BoxType BoxTypeOf(const SpecTable& specs);
std::string SerialSettingsText(BoxType box);

// The COM port number of the specs. A stored number outside the list is
// replaced by the first port, and the spec says so from then on.
int TakeComPort(SpecTable& specs);

// Whether the user lets the lift sensor's own pulses per mm scale the lift.
enum class LiftCalibration { Standard, Allowed };

struct LinkScaling {
  double degreesPerCount = 0;
  double liftPerCount = 0;
  LinearWidth width = kStandardWidth;
};

LinkScaling ScalingOf(const SpecTable& specs, BoxType box, bool metric, LiftCalibration calibration);

// COM port n is a device path kept in the program folder's "comports.txt",
// one "COMn=/dev/..." line per port that is not at its default
// /dev/ttyS(n-1).
inline constexpr const char* kComPortFile = "comports.txt";
std::string DefaultDeviceOfComPort(int port);
std::string DeviceOfComPort(const ProgramFolder& folder, int port);
// Empty device: back to the default. Returns an empty text, or why the file
// could not be written.
std::string SetDeviceOfComPort(const ProgramFolder& folder, int port, const std::string& device);

// The relative computer speed: clock reads that fit in 0.6 seconds.
// "Display Relative Computer Speed": shows the speed and lets the user set
// another one for the rest of the run.
void AskRelativeSpeed(Dialogs& dialogs, int comPort, long long& speed);
// "Readings for Debugging": asks for a point count from 20 to 300 until one
// is typed or the question is left; the count is only reported, the lobe
// keeps its points.
std::optional<int> AskDebugReadings(Dialogs& dialogs, int pointCount);
std::string RelativeSpeedText(int comPort, long long speed);

// "Reset the Quadrel": Yes forgets the box's initialisation, so the next
// connect runs the full handshake.
LinkQuestion ResetQuadrelQuestion();

}  // namespace lobrix
