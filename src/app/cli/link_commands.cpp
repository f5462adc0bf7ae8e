// lobrix-cli com-test and probe: the com port test and the electronics link
// over a device, without a window.
#include <ostream>

#include "acquisition/com_port_test.h"
#include "acquisition/link_runner.h"
#include "acquisition/link_session.h"
#include "acquisition/link_settings.h"
#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/serial_port_posix.h"
#include "base/text.h"
#include "files/config_file.h"
#include "files/test_file.h"

namespace lobrix::cli {
namespace {

// Messages go to `out`; every question is answered No, since nobody is
// there to power-cycle a box.
class BatchLinkDialogs : public StreamDialogs {
 public:
  // Messages go to `out` and questions to `err`; Probe passes stderr for both, so stdout holds
  // only the sample table.
  BatchLinkDialogs(std::ostream& out, std::ostream& err) : StreamDialogs(out), err_(err) {}
  Answer Question(const std::string& text, const std::string& title, QuestionButtons, Answer,
                  QuestionIcon = QuestionIcon::Question) override {
    // The question text is shown as a message before the answer.
    StreamDialogs(err_).Message(text, title);
    return Answer::No;
  }

 private:
  std::ostream& err_;
};

// A port that fails to open does not end the command here: its problem goes to ComPortTest, which
// reports it. The status is 0 only for the TalkingCorrectly verdict.
int ComTest(const ProgramFolder&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: lobrix-cli com-test DEVICE\n";
    return 1;
  }
  PosixSerialPort port;
  std::string problem = port.Open(args[0], ParseSerialSettings(kComTestSettings));
  ComPortTest test(kFirstComPort, problem);
  SystemClock clock;
  StreamDialogs shown(out);
  RunLinkBlocking(test, port, clock, shown);
  port.Close();
  return test.Verdict() == ComTestVerdict::TalkingCorrectly ? 0 : 1;
}

// The first word not starting with "--" is the device. A second such word, an unknown option or
// --box without a value is a usage error, status 1.
int Probe(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string device;
  BoxType box = BoxType::Quadrel;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--box" && i + 1 < args.size()) {
      std::string b = args[++i];
      if (b != "quadrel" && b != "campro") {
        err << "lobrix-cli probe: --box is quadrel or campro\n";
        return 1;
      }
      box = b == "campro" ? BoxType::CamProPlus : BoxType::Quadrel;
    } else if (device.empty() && !StartsWith(args[i], "--")) {
      device = args[i];
    } else {
      err << "usage: lobrix-cli probe DEVICE [--box quadrel|campro]\n";
      return 1;
    }
  }
  if (device.empty()) {
    err << "usage: lobrix-cli probe DEVICE [--box quadrel|campro]\n";
    return 1;
  }
  Session session(folder, err);
  // The encoder and sensor settings are those of the current test.
  ReadTest(session.ctx, ReadMode::CurrentTest);
  Configuration config;
  ReadConfiguration(folder, config);
  // Lift calibration is allowed only when the configured text, once trimmed, is exactly "1".
  LiftCalibration calibration =
      Trim(config.liftCalAllowance) == "1" ? LiftCalibration::Allowed : LiftCalibration::Standard;
  bool metric = session.ctx.prefs.metric;
  LinkScaling scaling = ScalingOf(session.ctx.test.specs, box, metric, calibration);

  PosixSerialPort port;
  std::string problem = port.Open(device, ParseSerialSettings(SerialSettingsText(box)));
  if (!problem.empty()) {
    err << "lobrix-cli probe: cannot open " << problem << "\n";
    return 1;
  }
  LinkState state;
  LinkSession link(state, {box, kFirstComPort, scaling.width}, scaling, 10);
  BatchLinkDialogs dialogs(err, err);
  LinkEnd end = RunLinkBlocking(link, port, session.clock, dialogs);
  port.Close();
  // Bad samples are reported even when the run ended well, and they make the status 1 even though
  // the table is printed.
  const bool bad = link.BadSamples() > 0;
  if (bad)
    err << "lobrix-cli probe: the box on " << device << " sent " << link.BadSamples()
        << " samples outside the ranges of its protocol; they are not shown\n";
  if (end != LinkEnd::Done) {
    err << "lobrix-cli probe: the box on " << device << " did not answer\n";
    return 1;
  }
  // Lift is shown in mm with the metric preference and in inches without.
  out << "Rotation (deg)  Lift (" << (metric ? "mm" : "in") << ")\n";
  for (const auto& s : link.Samples())
    out << FormatPattern(s.degrees, "#####0.000") << "  " << FormatPattern(s.lift, metric ? "###0.000" : "#0.00000")
        << "\n";
  return bad ? 1 : 0;
}

const Register kComTest{
    {"com-test", "com-test DEVICE       loop-back test of a serial port (clip joining sockets 2 and 3)", ComTest}};
const Register kProbe{
    {"probe", "probe DEVICE [--box quadrel|campro]  connect to the box and print ten samples", Probe}};

}  // namespace
}  // namespace lobrix::cli
