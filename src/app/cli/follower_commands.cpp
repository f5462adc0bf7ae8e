// lobrix-cli follower and new-from-specs: a test recomputed for another
// follower, and a test made from cam specs.
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

#include "analysis/spec_lobes.h"
#include "analysis/virtual_follower.h"
#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "files/test_file.h"
#include "forms/install_data.h"
#include "model/test_facts.h"

namespace lobrix::cli {
namespace {

// "--name value" options after the positional arguments; flags take no value.
struct Options {
  // Arguments not starting with "--", in their order.
  std::vector<std::string> positional;
  // Option names without the dashes; a repeated option keeps its last value.
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;
  // Only the last problem is kept; a non-empty one means a usage error.
  std::string problem;
};

// Sorts arguments into positionals, flags and valued options, and keeps going after a problem. A
// valued option consumes the next argument whatever it is. "-20" does not start with "--", so it
// works both as a value and as a positional. A valued option given last, or an unknown name, sets
// problem.
Options ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flagNames) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      o.positional.push_back(a);
      continue;
    }
    const std::string name = a.substr(2);
    if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end()) {
      o.flags.push_back(name);
    } else if (std::find(valued.begin(), valued.end(), name) != valued.end() && i + 1 < args.size()) {
      o.values[name] = args[++i];
    } else {
      o.problem = "unknown or incomplete option " + a;
    }
  }
  return o;
}

bool HasFlag(const Options& o, const std::string& name) {
  return std::find(o.flags.begin(), o.flags.end(), name) != o.flags.end();
}

// A number option within its limits.
std::optional<double> Number(const Options& o, const std::string& name, double low, double high, std::ostream& err) {
  auto it = o.values.find(name);
  if (it == o.values.end()) return std::nullopt;
  if (!StartsWithNumber(it->second)) {
    err << "lobrix-cli: --" << name << " needs a number\n";
    return std::nullopt;
  }
  const double v = ParseLeadingNumber(it->second);
  if (v < low || v > high) {
    err << "lobrix-cli: --" << name << " must lie between " << ShortNumber(low) << " and " << ShortNumber(high) << "\n";
    return std::nullopt;
  }
  return v;
}

// Follower type names as the command takes them (the list's six roles).
const std::vector<std::pair<std::string, int>> kTypeNames = {
    {"flat", 0}, {"roller", 1}, {"virtual-flat", 2}, {"virtual-roller", 3}, {"centre-pivot", 4}, {"end-pivot", 5}};

// The name match ignores case, so "Roller" gives 1.
std::optional<int> TypeOfName(const std::string& name) {
  for (const auto& [n, t] : kTypeNames)
    if (EqualsIgnoreCase(n, name)) return t;
  return std::nullopt;
}

constexpr const char* kFollowerUsage =
    "usage: lobrix-cli follower FILE OUT --type flat|roller|virtual-flat|virtual-roller|centre-pivot|end-pivot "
    "[--diameter X] [--radius X] [--ratio R]\n";

// Reads FILE into a session, sets the follower type for both kinds and applies the size options.
// For pivoting classes it also fills rocker defaults and corrects the stack-up. It then recomputes
// the virtual profiles and writes OUT. Status 1 means usage, 2 a read or write failure, and 3 a
// geometry failure or lobes that kept their lift.
int Follower(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o = ParseOptions(args, {"type", "diameter", "radius", "ratio"}, {});
  if (!o.problem.empty() || o.positional.size() != 2 || !o.values.count("type")) {
    err << (o.problem.empty() ? "" : "lobrix-cli: " + o.problem + "\n") << kFollowerUsage;
    return 1;
  }
  const auto type = TypeOfName(o.values["type"]);
  if (!type) {
    err << "lobrix-cli: unknown follower type \"" << o.values["type"] << "\"\n" << kFollowerUsage;
    return 1;
  }
  Session s(folder, err);
  ReadResult r = ReadTest(s.ctx, ReadMode::Named, o.positional[0]);
  if (!r.Ok()) {
    err << "lobrix-cli: " << o.positional[0] << ": not read\n";
    return 2;
  }
  CamTest& test = s.ctx.test;
  const LiftUnit unit = LiftUnitOf(s.ctx.prefs.metric);
  // 1524 mm is 60 in times 25.4, so both units share one length limit.
  const double maxLength = unit == LiftUnit::Millimetres ? 1524 : 60;
  // The same follower for both kinds.
  test.SetSpec(kExhaustMatchesIntake, "True");
  test.SetSpec(kFollowerType, std::to_string(*type));
  const FollowerClass cls = ClassOfFollowerType(*type);
  // An option given must be valid; the reads below then only see good ones.
  if ((o.values.count("diameter") && !Number(o, "diameter", 0.001, maxLength, err)) ||
      (o.values.count("radius") && !Number(o, "radius", 0.001, maxLength, err)) ||
      (o.values.count("ratio") && !Number(o, "ratio", 0.1, 5, err)))
    return 1;
  // A roller class stores the diameter as the roller diameter; every other class stores it as the
  // follower diameter.
  if (auto d = Number(o, "diameter", 0.001, maxLength, err))
    test.SetSpec(cls == FollowerClass::Roller ? kRollerDia : kFollowerDia, ShortNumber(*d));
  if (auto rad = Number(o, "radius", 0.001, maxLength, err)) test.SetSpec(kCrownRadius, ShortNumber(*rad));
  if (IsPivoting(cls)) {
    // Blank rocker items take the defaults of the class; a ratio scales the
    // valve arm against the cam arm.
    for (int item = 5; item <= 14; ++item) {
      const SpecId id{kFollowerType.menu, item};
      if (Trim(test.Spec(id)).empty() || test.IsBlankSpec(id))
        test.SetSpec(id, ShortNumber(*FollowerDefault(item, cls, unit)));
    }
    // The valve pivot distance becomes the intake cam arm times the ratio, so a cam arm of 1.2
    // with --ratio 1.5 gives 1.8.
    if (auto ratio = Number(o, "ratio", 0.1, 5, err)) {
      const double camArm = GeometryOf(test, FollowerBlock::Intake, unit).camPivotDistance;
      test.SetSpec(kValvePivotDistance, FormatPattern(camArm * *ratio, "###0.0###"));
    }
    // The stack-up is corrected after the rocker items change. If that fails, the command gives
    // status 3 and writes nothing.
    StackUpFix fix = FixStackUpError(test, FollowerBlock::Intake, unit);
    if (fix.failed) {
      err << "lobrix-cli: " << kGeometryErrorText << "\n";
      return 3;
    }
  }
  // Lobes whose lift could not be recomputed are named on err. The file is still written, and the
  // status then becomes 3.
  std::vector<int> kept = RecalculateVirtualProfiles(s.ctx);
  for (int lobe : kept) err << "lobrix-cli: lobe " << test.Lobe(lobe).name << " kept its lift\n";
  WriteResult w = WriteTest(s.ctx, WriteTarget::SaveAs, o.positional[1]);
  if (!w.ok) return 2;
  // For example, 4 lobes with 1 kept prints "Recomputed 3 of 4".
  out << "Recomputed " << test.lobeCount - static_cast<int>(kept.size()) << " of " << test.lobeCount
      << " lobes for follower type " << *type << "\n";
  return kept.empty() ? 0 : 3;
}

constexpr const char* kSpecsUsage =
    "usage: lobrix-cli new-from-specs OUT --lift L --open A --close B [--type 1|2|3] [--step 2] [--metric]\n";

// Builds a two-lobe test (intake, then exhaust) from one set of lift, open and close specs. It
// creates the lobes at the given step and writes OUT. Status 1 means usage or a bad value, 3 that
// the lobes could not be made, 2 a failed write, and 4 that the test was written with misses.
int NewFromSpecs(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  Options o = ParseOptions(args, {"lift", "open", "close", "type", "step"}, {"metric"});
  if (!o.problem.empty() || o.positional.size() != 1 || !o.values.count("lift") || !o.values.count("open") ||
      !o.values.count("close")) {
    err << (o.problem.empty() ? "" : "lobrix-cli: " + o.problem + "\n") << kSpecsUsage;
    return 1;
  }
  const bool metric = HasFlag(o, "metric");
  // Lift may go up to 50 in millimetres or 2 in inches. Open and close run from -90 to 180.
  const auto lift = Number(o, "lift", 0, metric ? 50 : 2, err);
  const auto open = Number(o, "open", -90, 180, err);
  const auto close = Number(o, "close", -90, 180, err);
  // An absent --type or --step takes 1 or 2. A bad one becomes -1 and is refused below. Every
  // Number call runs before that check, so each bad option prints its own message.
  const double type = o.values.count("type") ? Number(o, "type", 1, 3, err).value_or(-1) : 1;
  const double step = o.values.count("step") ? Number(o, "step", 1, 20, err).value_or(-1) : 2;
  if (!lift || !open || !close || type < 0 || step < 0) return 1;
  // The step must be whole. For 2.5, RoundHalfEven gives 2, which differs from 2.5, so 0 goes to
  // SpecLobeStepProblem to judge; 3 goes through as 3.
  const long long wholeStep = RoundHalfEven(step);
  if (const std::string problem =
          SpecLobeStepProblem(static_cast<double>(wholeStep) == step ? NarrowToInt(wholeStep) : 0);
      !problem.empty()) {
    err << "lobrix-cli: --step: " << problem << "\n";
    return 1;
  }
  Session s(folder, err);
  // The session's unit follows --metric, and the test starts empty, so nothing from the session's
  // setup carries into the new file.
  s.ctx.prefs.metric = metric;
  CamTest& test = s.ctx.test;
  test = CamTest{};
  test.SetSpec(kDataType, std::to_string(NarrowToInt(RoundHalfEven(type))));
  test.SetSpec(kUnitMarker, metric ? "5001" : "1");
  SetWheelType(test, WheelType::Degrees360);
  SetLifterType(test, 1);
  // Both kinds get the same open, close and lift, with a rocker ratio of 1.
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    test.SetSpec(ForKind(kSpecOpen, kind), ShortNumber(*open));
    test.SetSpec(ForKind(kSpecClose, kind), ShortNumber(*close));
    test.SetSpec(ForKind(kMaxLift, kind), ShortNumber(*lift));
    test.SetSpec(ForKind(kRockerRatio, kind), "1");
  }
  // Index 0 holds the intake lobe and index 1 the exhaust, as the summary loop below assumes.
  test.SetLobeCount(2);
  SpecLobesResult made = CreateLobesFromSpecs(s.ctx, NarrowToInt(RoundHalfEven(step)));
  if (!made.ok) return 3;
  WriteResult w = WriteTest(s.ctx, WriteTarget::SaveAs, o.positional[0]);
  if (!w.ok) return 2;
  // Prints one line per kind from the analysis results: point count, lift and the passes recorded
  // for that kind.
  for (LobeKind kind : {LobeKind::Intake, LobeKind::Exhaust}) {
    const KindResults& k = s.ctx.analysis.Kind(kind);
    out << KindName(kind) << ": " << test.Lobe(kind == LobeKind::Intake ? 0 : 1).pointCount << " points, lift "
        << FormatPattern(k.maxLift, "##0.0000") << ", " << made.passes[static_cast<size_t>(kind)] << " passes\n";
  }
  // The warnings went out with the messages; the test is kept for a look.
  return made.misses.empty() ? 0 : 4;
}

const Register kFollower{{"follower",
                          "follower FILE OUT --type NAME [--diameter X] [--radius X] [--ratio R]  recompute a test "
                          "for another follower",
                          Follower}};
// Registered at static initialisation like the other commands; the usage line is the text --help
// shows.
const Register kNewFromSpecs{{"new-from-specs",
                              "new-from-specs OUT --lift L --open A --close B [--type 1|2|3] [--step 2] [--metric]  "
                              "create a test from cam specs",
                              NewFromSpecs}};

}  // namespace
}  // namespace lobrix::cli
