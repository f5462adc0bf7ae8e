#include "interchange/cam_file.h"

#include <algorithm>

#include "base/text.h"

namespace lobrix {

const char* CamFileTypeName(CamFileType type) {
  switch (type) {
    case CamFileType::CamProPlus: return "Cam Pro Plus";
    case CamFileType::CamDr: return "Cam Dr";
    case CamFileType::DoctorDr: return "Doctor Dr";
    case CamFileType::Andrews: return "Andrews";
    case CamFileType::CompCams: return "Comp Cams";
    case CamFileType::S96: return "S-96";
    case CamFileType::Lifts360: return "I-?";
    case CamFileType::LiftList: return "Lift List";
    case CamFileType::None: break;
  }
  return "";
}

bool IsTwoLobeType(CamFileType type) { return type == CamFileType::CamDr || type == CamFileType::CamProPlus; }

std::vector<NumberItem> NumberItems(std::string_view text, long long firstLine) {
  std::vector<NumberItem> items;
  long long line = firstLine;
  size_t i = 0;
  auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    for (; i < text.size() && separator(text[i]); ++i) {
      // A line ends at LF, CR LF or a CR by itself.
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    }
    size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i > start) items.push_back({ParseLeadingNumber(text.substr(start, i - start)), line});
  }
  return items;
}

void CheckCurveLifts(CurveRead& read, LiftUnit unit) {
  if (!read.Ok()) return;
  for (size_t r = 0; r < read.values.size(); ++r)
    if (!PlausibleLift(read.values[r], unit)) {
      read.problem = CurveProblem::Implausible;
      read.badValue = read.origins[r];
      return;
    }
}

namespace {

// The top of a lobe reaches within this of its maximum lift.
double TopZone(LiftUnit unit) { return unit == LiftUnit::Millimetres ? 0.0762 : 0.003; }

// Points this close to the base circle belong to it, in either unit.
constexpr double kBaseCircleHair = 0.0015;

double FitCenterline(const std::vector<double>& out, int firstTop, int lastTop) {
  const int mid = NarrowToInt(RoundHalfEven((firstTop + lastTop) / 2.0));
  const int step = NarrowToInt(RoundHalfEven((lastTop - firstTop) / 9.0 + 1));
  if (mid < 5) return 0;
  // Samples past either end of the lobe read as the base circle.
  auto at = [&](long long i) {
    return i >= 0 && i < static_cast<long long>(out.size()) ? out[static_cast<size_t>(i)] : 0.0;
  };
  std::array<double, 9> x{};
  std::array<double, 9> y{};
  for (int k = 1; k <= 9; ++k) {
    x[static_cast<size_t>(k - 1)] = k;
    y[static_cast<size_t>(k - 1)] = at(static_cast<long long>(mid) + static_cast<long long>(k - 5) * step);
  }
  ParabolaFit fit = FitParabola(x, y);
  const double vertex = fit.c == 0 ? 0 : -fit.b / (2 * fit.c);
  return mid + step * (vertex - 5);
}

}  // namespace

CurveLobe LobeFromCurve(const LiftCurve& values, LiftUnit unit, LiftDigits digits) {
  // The extremes start from the first value, so a lobe lying wholly above
  // or below any fixed start is still measured.
  double minimum = values[0];
  double maximum = values[0];
  size_t iMin = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    if (values[i] < minimum) {
      minimum = values[i];
      iMin = i;
    }
    maximum = std::max(maximum, values[i]);
  }
  CurveLobe lobe;
  lobe.maxLift = maximum - minimum;

  // One full turn from the lowest point, ending on it again.
  std::vector<double> out{0};
  int firstTop = -1;
  int lastTop = -1;
  for (size_t j = 0; j <= values.size(); ++j) {
    const double lift = values[(iMin + j) % values.size()] - minimum;
    if (lift < kBaseCircleHair) continue;
    if (out.size() == 1) lobe.firstLiftSlot = static_cast<int>((iMin + j) % values.size());
    out.push_back(lift);
    ++lobe.liftPoints;
    if (lift > lobe.maxLift - TopZone(unit)) {
      const int index = static_cast<int>(out.size()) - 1;
      if (firstTop < 0) firstTop = index;
      lastTop = index;
    }
  }
  out.push_back(0);

  const char* pattern = digits == LiftDigits::Electronics ? "##.000000" : "##.000##";
  for (size_t k = 0; k < out.size(); ++k)
    lobe.points.push_back({FormatPattern(static_cast<double>(k), "###0"), FormatPattern(out[k], pattern)});
  if (firstTop >= 0) lobe.centerline = FitCenterline(out, firstTop, lastTop);
  return lobe;
}

}  // namespace lobrix
