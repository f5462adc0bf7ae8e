/*
 * Turns the test's specs into link settings: the box type, a COM port number kept in range, and
 * the degrees and lift that each encoder count stands for. COM port numbers map to device paths
 * through override lines in a text file in the program folder, and fall back to /dev/ttyS(n-1).
 * The rest builds the dialogs for the relative-speed diagnostic, the debug point count and the
 * Quadrel reset question.
 */
#include "acquisition/link_settings.h"

#include "acquisition/link_step.h"
#include "base/text.h"
#include "base/text_file.h"
#include "model/spec_ids.h"
#include "model/unit_conversion.h"

namespace lobrix {
namespace {

double Number(const SpecTable& specs, SpecId id) { return specs.Number(id.menu, id.item); }

// "~~ 1" holds the list index 1 of a tester spec.
int TildeIndex(const SpecTable& specs, SpecId id) {
  const std::string& text = specs.Value(id.menu, id.item);
  // Text without the two-tilde prefix, blank included, counts as index 0; otherwise the number
  // after the prefix is rounded half-even.
  if (!StartsWith(text, "~~")) return 0;
  return NarrowToInt(RoundHalfEven(ParseLeadingNumber(std::string_view(text).substr(2))));
}

constexpr int kLinearReversed = 1;
constexpr int kEncoderOnCrank = 1;

}  // namespace

BoxType BoxTypeOf(const SpecTable& specs) {
  // Only a spec value of exactly 1 selects the Cam Pro Plus; blank or any other number means
  // Quadrel.
  return Number(specs, kBoxType) == 1 ? BoxType::CamProPlus : BoxType::Quadrel;
}

std::string SerialSettingsText(BoxType box) {
  return std::string(box == BoxType::CamProPlus ? kCamProSettings : kQuadrelSettings);
}

int TakeComPort(SpecTable& specs) {
  // The spec holds the port zero-based, so 2 means COM3. A stored 20 gives 21, which is outside 1
  // to 20, so the spec is rewritten to 0 and COM1 is used.
  long long port = RoundHalfEven(Number(specs, kComPort)) + 1;
  if (port < kFirstComPort || port > kLastComPort) {
    specs.SetValue(kComPort.menu, kComPort.item, "0");
    return kFirstComPort;
  }
  return NarrowToInt(port);
}

LinkScaling ScalingOf(const SpecTable& specs, BoxType box, bool metric, LiftCalibration calibration) {
  LinkScaling s;
  double perPulse = 0.4;
  if (box == BoxType::Quadrel) {
    double lines = Number(specs, kEncoderLines);
    // A 2500-line encoder gives 360 / 2500 = 0.144 degrees per pulse, which is also the value used
    // when the line count is blank or not positive.
    perPulse = lines <= 0 ? 0.144 : 360.0 / lines;
  }
  // On the crankshaft two encoder turns make one cam turn: 0.144 becomes 0.072 per pulse, then
  // 0.018 per count.
  if (TildeIndex(specs, kEncoderPlace) == kEncoderOnCrank) perPulse /= 2;
  // The counter counts four edges per pulse.
  s.degreesPerCount = perPulse / 4;

  double mmPerCount = 0.001;
  if (calibration == LiftCalibration::Allowed) {
    double pulses = Number(specs, kLiftPulsesPerMm);
    // A blank or zero count is shown as 1000 and scales as 1000.
    if (pulses > 0) mmPerCount = 1.0 / pulses;
    // More than 2000 pulses per mm also switches to the wide reading width.
    if (pulses > 2000) s.width = kWideWidth;
    s.liftPerCount = metric ? mmPerCount : mmPerCount * kMmToInchTester;
  } else {
    s.liftPerCount = metric ? 0.001 : 0.00003937;
  }
  // A reversed sensor keeps the size of the step but flips its sign.
  if (TildeIndex(specs, kLinearDirection) == kLinearReversed) s.liftPerCount = -s.liftPerCount;
  return s;
}

std::string DefaultDeviceOfComPort(int port) { return "/dev/ttyS" + std::to_string(port - 1); }

namespace {

std::string PortKey(int port) { return "COM" + std::to_string(port) + "="; }

}  // namespace

std::string DeviceOfComPort(const ProgramFolder& folder, int port) {
  auto bytes = ReadFileBytes(folder.Path(kComPortFile));
  if (bytes) {
    for (const auto& line : SplitLines(*bytes)) {
      std::string t = Trim(line);
      // The key match ignores case, but the device is taken from the trimmed line as written. The
      // first line with something after the key wins, and "COM1=" does not match a "COM10=" line.
      if (StartsWith(ToUpperAscii(t), PortKey(port)) && t.size() > PortKey(port).size())
        return Trim(t.substr(PortKey(port).size()));
    }
  }
  return DefaultDeviceOfComPort(port);
}

std::string SetDeviceOfComPort(const ProgramFolder& folder, int port, const std::string& device) {
  std::vector<std::string> lines;
  auto bytes = ReadFileBytes(folder.Path(kComPortFile));
  if (bytes)
    for (const auto& line : SplitLines(*bytes))
      if (!StartsWith(ToUpperAscii(Trim(line)), PortKey(port)) && !Trim(line).empty()) lines.push_back(line);
  std::string d = Trim(device);
  // The file holds only overrides: an empty device or the default path leaves no line for the
  // port.
  if (!d.empty() && d != DefaultDeviceOfComPort(port)) lines.push_back(PortKey(port) + d);
  return WriteLinesAtomic(folder.Path(kComPortFile), lines);
}

std::string RelativeSpeedText(int comPort, long long speed) {
  return "Using Com Port:  " + MessageNumber(comPort) + "\r\n\r\nNew Ventrix Reading Routine = Yes\r\n\r\n" +
         "Current Relative Computer Speed: " + MessageNumber(static_cast<double>(speed)) +
         "\r\n\r\nDo you want to change it for debuging purposes?";
}

void AskRelativeSpeed(Dialogs& dialogs, int comPort, long long& speed) {
  if (dialogs.Question(RelativeSpeedText(comPort, speed), "", QuestionButtons::YesNo, Answer::No) != Answer::Yes)
    return;
  auto typed = dialogs.Input(
      "Enter new Relative Computer Speed for temporary debugging.  This value will go back to the computer's actual "
      "Relative Speed whenever you shut down and restart this program.",
      "", MessageNumber(static_cast<double>(speed)));
  if (!typed) return;
  const double v = ParseLeadingNumber(*typed);
  // A count of loop passes: anything that is not a positive number keeps
  // the measured one.
  if (v >= 1 && v <= 2e9) speed = static_cast<long long>(v);
}

std::optional<int> AskDebugReadings(Dialogs& dialogs, int pointCount) {
  for (;;) {
    auto typed = dialogs.Input("NumDataPoints%(CurrentPort%) = " + std::to_string(pointCount) +
                                   ".  Enter a number from 20 to 300 to change it.",
                               "", std::to_string(pointCount));
    if (!typed || Trim(*typed).empty()) return std::nullopt;
    const double v = ParseLeadingNumber(*typed);
    if (v >= 20 && v <= 300) return NarrowToInt(RoundHalfEven(v));
    dialogs.Message("Must be between 20 and 300.");
  }
}

LinkQuestion ResetQuadrelQuestion() {
  return {
      "This is NOT recommended if you have already started testing a cam, as you will loose your degree indexing "
      "between different lobes..\r\n\r\nDo you want to reset the Quadrel readings to Zero (like cycling power to "
      "it)?",
      "Reset Quadrel?", QuestionButtons::YesNoCancel, Answer::No};
}

}  // namespace lobrix
