// lobrix-cli wheel: the degree-wheel column the generator writes, printed as
// the main grid shows it, so a worksheet can be printed from a shell.
#include <cmath>
#include <iomanip>
#include <iostream>
#include <optional>

#include "acquisition/degree_wheel.h"
#include "app/cli/cli.h"
#include "app/cli/session.h"
#include "base/text.h"
#include "forms/install_data.h"
#include "model/wheel_reading.h"

namespace lobrix::cli {
namespace {

// Printed on a missing value, an unknown option or a missing required option.
const char* const kUsage =
    "usage: lobrix-cli wheel --type N --start TEXT --step DEG --duration DEG [--cam] [--intake]\n"
    "  --type N        degree wheel type: 0 (0-360), 1 (TDC-90-BDC-90), 2 (0-180-0)\n"
    "  --start TEXT    first reading as read off the wheel: \"40 BTDC\", \"20 ABDC\", \"60\", \"20 after\"\n"
    "  --step DEG      degrees between readings, one of the Degree Steps list\n"
    "  --duration DEG  estimated duration, 150 to 500 in tens\n"
    "  --cam           the wheel is attached to the cam\n"
    "  --intake        the column of the first (intake) lobe, which starts a turn earlier past 339\n";

// type stays -1 until --type is given, which is how ParseArgs tells that it is missing.
struct WheelArgs {
  int type = -1;
  std::string start;
  std::string step;
  std::string duration;
  bool onCam = false;
  bool intake = false;
};

std::optional<WheelArgs> ParseArgs(const std::vector<std::string>& args, std::ostream& err) {
  WheelArgs a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--cam") {
      a.onCam = true;
      continue;
    }
    if (arg == "--intake") {
      a.intake = true;
      continue;
    }
    // Every option but --cam and --intake takes the next argument as its value, so an unknown
    // option given last is reported as needing a value.
    if (i + 1 >= args.size()) {
      err << "lobrix-cli wheel: " << arg << " needs a value\n" << kUsage;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (arg == "--type") {
      // Only the exact texts 0, 1 and 2 pass, so subtracting '0' from the single character gives
      // the type.
      if (value != "0" && value != "1" && value != "2") {
        err << "lobrix-cli wheel: --type must be 0, 1 or 2\n";
        return std::nullopt;
      }
      a.type = value[0] - '0';
    } else if (arg == "--start") {
      a.start = value;
    } else if (arg == "--step") {
      a.step = value;
    } else if (arg == "--duration") {
      a.duration = value;
    } else {
      err << "lobrix-cli wheel: unknown option " << arg << "\n" << kUsage;
      return std::nullopt;
    }
  }
  // All four valued options are required.
  if (a.type < 0 || a.start.empty() || a.step.empty() || a.duration.empty()) {
    err << kUsage;
    return std::nullopt;
  }
  return a;
}

// The side a start text names after its number; None when it names none.
WheelSide SideOfStart(WheelType type, const std::string& start) {
  if (type == WheelType::Quadrants) return SideOfQuadrantText(start);
  // After trimming and upper-casing, digits, points, signs and spaces are skipped and the next
  // letter decides: "20 after" gives AfterTdc, "40 BTDC" gives BeforeTdc, "60" gives None.
  std::string rest = ToUpperAscii(Trim(start));
  size_t p = rest.find_first_not_of("0123456789.+- ");
  if (p == std::string::npos) return WheelSide::None;
  if (rest[p] == 'B') return WheelSide::BeforeTdc;
  if (rest[p] == 'A') return WheelSide::AfterTdc;
  return WheelSide::None;
}

// The screen's entries for the arguments; a message and nullopt when one
// does not fit.
std::optional<std::string> FillScreen(const WheelArgs& a, const std::vector<std::string>& steps, CamTest& test) {
  // Specs are set one at a time, so on a failure the test keeps those set so far; Wheel then exits
  // without using it.
  const auto type = static_cast<WheelType>(a.type);
  test.SetSpec(kWheelType, std::to_string(a.type));
  test.SetSpec(kWheelScreenType, std::to_string(a.type));
  test.SetSpec(kWheelOnCam, a.onCam ? "1" : "0");
  if (!StartsWithNumber(a.start)) return "--start must begin with the reading, as \"40 BTDC\"";
  // Only the leading number is stored; the side text is read separately below.
  test.SetSpec(kWheelFirstReading, ShortNumber(ParseLeadingNumber(a.start)));
  // A 0-360 wheel needs no side; the other types fail without one.
  if (type != WheelType::Degrees360) {
    WheelSide side = SideOfStart(type, a.start);
    if (side == WheelSide::None)
      return type == WheelType::Quadrants ? "--start must name its side: BTDC, ATDC, BBDC or ABDC"
                                          : "--start must name its side: before or after";
    test.SetSpec(kWheelSide, std::to_string(static_cast<int>(side)));
  }
  int stepChoice = -1;
  double step = ParseLeadingNumber(a.step);
  // The first entry within 0.1 degree of --step wins and its index is stored: with entries 1, 2
  // and 5, a step of 2.05 picks index 1.
  for (size_t i = 0; i < steps.size() && stepChoice < 0; ++i)
    if (std::abs(ParseLeadingNumber(steps[i]) - step) <= 0.1) stepChoice = static_cast<int>(i);
  if (stepChoice < 0) {
    std::string list;
    for (const auto& s : steps) list += (list.empty() ? "" : ", ") + s;
    return "--step must be one of " + list;
  }
  test.SetSpec(kWheelStepChoice, std::to_string(stepChoice));
  double duration = ParseLeadingNumber(a.duration);
  // Example: 230 gives (230 - 150) / 10 = 8, kept only if DurationOfIndex(8) returns exactly 230;
  // 155 gives 0.5, rounded half to even to 0, and fails unless DurationOfIndex(0) is 155.
  long long index = RoundHalfEven((duration - 150) / 10);
  if (!StartsWithNumber(a.duration) || index < 0 || index > 35 || DurationOfIndex(NarrowToInt(index)) != duration)
    return "--duration must be 150 to 500 in steps of 10";
  test.SetSpec(kWheelDuration, std::to_string(NarrowToInt(index)));
  return std::nullopt;
}

int Wheel(const ProgramFolder& folder, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto a = ParseArgs(args, err);
  if (!a) return 1;
  Session session(folder, err);
  std::vector<std::string> steps =
      ReadListFile(folder, kWheelStepChoice.menu, kWheelStepChoice.item, session.dialogs).entries;
  // When the list file yields no entries, the built-in ones are used.
  if (steps.empty()) steps = DefaultStepEntries();
  CamTest& test = session.ctx.test;
  // Two lobes; --intake makes the first current for generation, otherwise the second.
  test.SetLobeCount(2);
  test.SetCurrentLobe(a->intake ? 0 : 1);
  if (auto problem = FillScreen(*a, steps, test)) {
    err << "lobrix-cli wheel: " << *problem << "\n";
    return 1;
  }
  GenerateResult r = GenerateColumn(test, steps, session.dialogs);
  // Any outcome other than Generated exits 1 with nothing printed on out.
  if (r.outcome != GenerateOutcome::Generated) return 1;
  const LobeData& lobe = test.Current();
  out << "Point  Degree Wheel\n";
  // Points are numbered from 1; each line shows the number right-aligned in five places and the
  // reading formatted for the chosen wheel type.
  for (int i = 1; i <= lobe.pointCount; ++i)
    out << std::setw(5) << FormatPattern(i, "###0") << "  " << FormatWheelReading(a->type, lobe.Point(i).degree)
        << "\n";
  return 0;
}

const Register kRegister({"wheel", "wheel --type N --start TEXT --step DEG --duration DEG [--cam] [--intake]", Wheel});

}  // namespace
}  // namespace lobrix::cli
