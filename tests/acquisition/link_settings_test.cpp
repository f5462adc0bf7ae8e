/*
 * Checks how stored spec values and program-folder files become link settings: the com port to
 * open, the degrees and lift of one count, the device behind each com port, and the box type with
 * its serial text. It also covers two dialogs asked before a recording: relative speed and debug
 * reading count. Each test builds a fresh SpecTable and writes values through Set, so no test sees
 * another's settings. The dialog tests script each question and input, then check what the call
 * leaves behind.
 */
#include <gtest/gtest.h>

#include "acquisition/link_settings.h"
#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "model/spec_ids.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Writes one value at the menu and item of the given spec id, as the stored settings would hold
// it.
void Set(SpecTable& s, SpecId id, std::string v) { s.SetValue(id.menu, id.item, std::move(v)); }

TEST(LinkSettings, ComPortOutsideTheListOpensTheFirst) {
  struct Case {
    const char* stored;
    int port;
    const char* after;
  } cases[] = {{"25", 1, "0"}, {"-1", 1, "0"}, {"19", 20, "19"}, {"2", 3, "2"}, {"-9999", 1, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SpecTable s;
    Set(s, kComPort, c.stored);
    EXPECT_EQ(TakeComPort(s), c.port);
    // TakeComPort writes the corrected value back into the table as well as returning the port.
    EXPECT_EQ(s.Value(kComPort.menu, kComPort.item), c.after);
  }
}

TEST(LinkSettings, Scaling) {
  struct Case {
    const char* label;
    BoxType box;
    const char* lines;
    const char* mount;
    const char* direction;
    const char* pulses;
    bool metric;
    LiftCalibration cal;
    double degrees, lift;
    long long weight;
  } cases[] = {
      {"standard encoder, inches", BoxType::Quadrel, "0", "~~ 0", "~~ 0", "", false, LiftCalibration::Standard, 0.036,
       0.00003937, 4096},
      {"1000 lines on the crank, mm", BoxType::Quadrel, "1000", "~~ 1", "~~ 0", "", true, LiftCalibration::Standard,
       0.045, 0.001, 4096},
      {"reversed sensor", BoxType::Quadrel, "2500", "~~ 0", "~~ 1", "", true, LiftCalibration::Standard, 0.036, -0.001,
       4096},
      {"calibrated 5000 per mm: wide", BoxType::Quadrel, "2500", "", "", "5000", true, LiftCalibration::Allowed, 0.036,
       0.0002, 65536},
      {"calibrated zero falls back to 1000", BoxType::Quadrel, "2500", "", "", "0", false, LiftCalibration::Allowed,
       0.036, 0.001 * 0.03937, 4096},
      {"calibration not allowed ignores pulses", BoxType::Quadrel, "2500", "", "", "5000", true,
       LiftCalibration::Standard, 0.036, 0.001, 4096},
      {"Cam Pro Plus", BoxType::CamProPlus, "1000", "", "", "", true, LiftCalibration::Standard, 0.1, 0.001, 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SpecTable s;
    Set(s, kEncoderLines, c.lines);
    Set(s, kEncoderPlace, c.mount);
    Set(s, kLinearDirection, c.direction);
    Set(s, kLiftPulsesPerMm, c.pulses);
    // With lines "0" the 2500-line default gives 360 / (2500 × 4) = 0.036 degrees a count. On the
    // crank ("~~ 1") 1000 lines give 360 / 4000 / 2 = 0.045, as the encoder turns twice per cam
    // turn. Lift is 0.001 mm a count, 0.00003937 in inches, negated by direction "~~ 1". Allowed
    // calibration at 5000 pulses per mm gives 0.0002 mm and the 65536 weight, while pulses "0"
    // fall back to 1000. A Cam Pro Plus count is 0.1 degree whatever the lines.
    LinkScaling k = ScalingOf(s, c.box, c.metric, c.cal);
    EXPECT_NEAR(k.degreesPerCount, c.degrees, 1e-12);
    EXPECT_NEAR(k.liftPerCount, c.lift, 1e-15);
    EXPECT_EQ(k.width.weight, c.weight);
  }
}

// Without an entry, port n maps to /dev/ttyS(n-1). A set entry overrides that, and an empty device
// removes the entry again, so only the COM3 line, ended by CRLF, stays in the file.
TEST(LinkSettings, ComPortDevicesAreKeptInTheProgramFolder) {
  TempDir dir;
  ProgramFolder folder(dir.Root());
  EXPECT_EQ(DeviceOfComPort(folder, 1), "/dev/ttyS0");
  EXPECT_EQ(SetDeviceOfComPort(folder, 1, "/dev/pts/7"), "");
  EXPECT_EQ(SetDeviceOfComPort(folder, 3, "/dev/ttyUSB0"), "");
  EXPECT_EQ(DeviceOfComPort(folder, 1), "/dev/pts/7");
  EXPECT_EQ(DeviceOfComPort(folder, 3), "/dev/ttyUSB0");
  EXPECT_EQ(DeviceOfComPort(folder, 2), "/dev/ttyS1");
  EXPECT_EQ(SetDeviceOfComPort(folder, 1, ""), "");
  EXPECT_EQ(DeviceOfComPort(folder, 1), "/dev/ttyS0");
  EXPECT_EQ(ReadFileBytes(folder.Path(kComPortFile)).value_or(""), "COM3=/dev/ttyUSB0\r\n");
}

// Stored box type "1" is the Cam Pro Plus, talking at 19200 baud; "3" is the Quadrel.
TEST(LinkSettings, BoxType) {
  SpecTable s;
  Set(s, kBoxType, "1");
  EXPECT_EQ(BoxTypeOf(s), BoxType::CamProPlus);
  EXPECT_EQ(SerialSettingsText(BoxTypeOf(s)), "19200,N,8,1");
  Set(s, kBoxType, "3");
  EXPECT_EQ(BoxTypeOf(s), BoxType::Quadrel);
}

}  // namespace
}  // namespace lobrix

namespace lobrix {
namespace {

// Yes leads to an input whose count replaces the speed. No, or typed text that parses as no count
// ("fast"), leaves 12000 in place.
TEST(RecordingDiagnostics, RelativeSpeedCanBeOverriddenForTheRun) {
  ScriptedDialogs d;
  long long speed = 41000;
  d.ExpectQuestion("Current Relative Computer Speed:  41000", Answer::Yes);
  d.ExpectInput("Enter new Relative Computer Speed", "12000");
  AskRelativeSpeed(d, 2, speed);
  EXPECT_EQ(speed, 12000);
  // No, or a typed value that is no count, keeps it.
  d.ExpectQuestion("Using Com Port:   2", Answer::No);
  AskRelativeSpeed(d, 2, speed);
  d.ExpectQuestion("Do you want to change it", Answer::Yes);
  d.ExpectInput("Enter new", "fast");
  AskRelativeSpeed(d, 2, speed);
  EXPECT_EQ(speed, 12000);
}

// 400 lies outside 20 to 300, so one message is shown and the input is asked again until 120 fits.
// A cancelled input (nullopt) gives no count.
TEST(RecordingDiagnostics, DebugReadingsAsksUntilTheCountFits) {
  ScriptedDialogs d;
  d.ExpectInput("NumDataPoints%(CurrentPort%) = 361.  Enter a number from 20 to 300 to change it.", "400");
  d.ExpectInput("NumDataPoints", "120");
  EXPECT_EQ(AskDebugReadings(d, 361), 120);
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"Must be between 20 and 300."});
  d.ExpectInput("NumDataPoints", std::nullopt);
  EXPECT_FALSE(AskDebugReadings(d, 361));
}

}  // namespace
}  // namespace lobrix
