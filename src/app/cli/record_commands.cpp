// lobrix-cli record: one lobe recorded from the box into a test file, as the
// recording window would, so that a bench can be scripted.
#include <ostream>
#include <stdexcept>

#include "acquisition/link_runner.h"
#include "acquisition/link_settings.h"
#include "acquisition/recording_session.h"
#include "acquisition/sample_stream.h"
#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/serial_port_posix.h"
#include "base/text.h"
#include "files/config_file.h"
#include "files/test_file.h"

namespace lobrix::cli {
namespace {

// Printed on stderr when the arguments are incomplete or a word is not understood.
const char* kUsage =
    "usage: lobrix-cli record DEVICE TESTFILE --lobe N [--tdc-method K] [--box quadrel|campro] [--yes|--no]\n";

// How the questions that need a person are answered.
enum class Answers { Stop, Yes, No };

// Thrown out of the link run by a question; Record catches it and ends with status 3.
struct QuestionStop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RecordDialogs : public StreamDialogs {
 public:
  RecordDialogs(std::ostream& err, Answers answers) : StreamDialogs(err), err_(err), answers_(answers) {}
  Answer Question(const std::string& text, const std::string& title, QuestionButtons, Answer,
                  QuestionIcon = QuestionIcon::Question) override {
    // The title and text become the exception's message, which Record prints.
    if (answers_ == Answers::Stop) throw QuestionStop(title + ": " + text);
    StreamDialogs(err_).Message(text, title);
    return answers_ == Answers::Yes ? Answer::Yes : Answer::No;
  }

 private:
  std::ostream& err_;
  Answers answers_;
};

struct RecordArgs {
  std::string device;
  std::string file;
  // -1 means --lobe was not given; ParseArgs then refuses the arguments.
  int lobe = -1;
  std::optional<int> tdcMethod;
  BoxType box = BoxType::Quadrel;
  Answers answers = Answers::Stop;
};

// A whole number option within its range.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
  if (!StartsWithNumber(text)) return std::nullopt;
  long long v = RoundHalfEven(ParseLeadingNumber(text));
  if (v < lo || v > hi) return std::nullopt;
  return NarrowToInt(v);
}

// The first word not starting with "--" is DEVICE and the second TESTFILE; a third, an unknown
// option or an option without its value prints the usage. A later --yes or --no replaces an
// earlier one.
std::optional<RecordArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err) {
  RecordArgs r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--lobe" && hasValue) {
      auto v = WholeNumber(args[++i], 0, kMaxLobes - 1);
      // The comma writes the message first, then returns nullopt.
      if (!v) return err << "lobrix-cli record: --lobe is 0 to " << kMaxLobes - 1 << "\n", std::nullopt;
      r.lobe = *v;
    } else if (a == "--tdc-method" && hasValue) {
      auto v = WholeNumber(args[++i], 0, static_cast<int>(TdcMethod::Sensor));
      if (!v) return err << "lobrix-cli record: --tdc-method is 0 to 5\n", std::nullopt;
      r.tdcMethod = *v;
    } else if (a == "--box" && hasValue) {
      std::string b = args[++i];
      if (b != "quadrel" && b != "campro")
        return err << "lobrix-cli record: --box is quadrel or campro\n", std::nullopt;
      r.box = b == "campro" ? BoxType::CamProPlus : BoxType::Quadrel;
    } else if (a == "--yes" || a == "--no") {
      r.answers = a == "--yes" ? Answers::Yes : Answers::No;
    } else if (!StartsWith(a, "--") && r.device.empty()) {
      r.device = a;
    } else if (!StartsWith(a, "--") && r.file.empty()) {
      r.file = a;
    } else {
      return err << kUsage, std::nullopt;
    }
  }
  if (r.device.empty() || r.file.empty() || r.lobe < 0) return err << kUsage, std::nullopt;
  return r;
}

// Exit status: 1 for bad arguments, a port that will not open or a box that stops answering; 2
// when the test cannot be read or written or lacks the lobe; 3 when recording does not start, a
// question stops it or the run is not stored; 0 otherwise.
int Record(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto a = ParseArgs(args, err);
  if (!a) return 1;
  Session s(folder, err);
  if (!ReadTest(s.ctx, ReadMode::Named, a->file).Ok()) return 2;
  CamTest& test = s.ctx.test;
  if (a->lobe >= test.lobeCount) {
    err << "lobrix-cli record: the test has " << test.lobeCount << " lobes\n";
    return 2;
  }
  // The session records into the current lobe, and the report below names it through
  // test.Current().
  test.SetCurrentLobe(a->lobe);
  if (a->tdcMethod) test.SetSpec(kTdcMethod, MessageNumber(*a->tdcMethod));
  // The box type is stored in the test as "1" for Cam Pro Plus and "0" for Quadrel.
  test.SetSpec(kBoxType, a->box == BoxType::CamProPlus ? "1" : "0");

  Configuration config;
  ReadConfiguration(folder, config);
  LiftCalibration calibration =
      Trim(config.liftCalAllowance) == "1" ? LiftCalibration::Allowed : LiftCalibration::Standard;
  LinkScaling scaling = ScalingOf(test.specs, a->box, s.ctx.prefs.metric, calibration);

  PosixSerialPort port;
  std::string problem = port.Open(a->device, ParseSerialSettings(SerialSettingsText(a->box)));
  if (!problem.empty()) {
    err << "lobrix-cli record: cannot open " << problem << "\n";
    return 1;
  }
  RecordDialogs dialogs(err, a->answers);
  RecordingMemory memory;
  RecordingSession session({test, s.ctx.prefs, s.ctx.analysis, dialogs, folder, memory});
  // Presses Record as the window would; if the session does not start recording, the port is
  // closed and the status is 3.
  session.OnKey(RecordKey::Record, s.clock.MonotonicSeconds());
  if (!session.Recording()) {
    port.Close();
    return 3;
  }
  LinkState state;
  SampleStream stream(state, {a->box, kFirstComPort, scaling.width}, scaling,
                      [&](const LinkSample& sample, double now) {
                        // Each sample goes to the session; the stream stops once OnSample returns
                        // true.
                        return session.OnSample(sample, now) ? StreamGo::Stop : StreamGo::Continue;
                      });
  RunOutcome outcome = RunOutcome::NotStored;
  try {
    LinkEnd end = RunLinkBlocking(stream, port, s.clock, dialogs);
    port.Close();
    // The run must end Done and leave the session due to finish; otherwise the status is 1 and
    // nothing is written.
    if (end != LinkEnd::Done || !session.FinishDue()) {
      err << "lobrix-cli record: the box on " << a->device << " stopped answering\n";
      return 1;
    }
    outcome = session.FinishRun(s.clock.MonotonicSeconds());
  } catch (const QuestionStop& q) {
    port.Close();
    err << q.what() << "\n";
    return 3;
  }
  // The test file is written only when the run was stored, in place of the file that was read.
  if (outcome == RunOutcome::NotStored) return 3;
  if (!WriteTest(s.ctx, WriteTarget::SaveAs, a->file).ok) return 2;
  out << test.Current().name << ": " << test.Current().pointCount << " points from " << stream.SamplesRead()
      << " samples\n";
  return 0;
}

const Register kRecord{{"record",
                        "record DEVICE TESTFILE --lobe N [--tdc-method K] [--box quadrel|campro] [--yes|--no]  "
                        "record one lobe from the box into a test file",
                        Record}};

}  // namespace
}  // namespace lobrix::cli
