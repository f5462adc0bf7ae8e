#include "interchange/simulator_table.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/text_file.h"

namespace lobrix {

namespace {

// Tappet lift at a crank degree: the table holds a row every two crank
// degrees from its first row's degree (the even degree at or below the
// series start); between rows the lift is interpolated, and outside the
// rows the lobe is on its base circle. The lifts are taken before they
// were rounded to the table's cells where the table kept them.
double TappetLiftAt(const CamFileKind& kind, double crankDeg) {
  double offset = std::fmod(crankDeg - kind.FirstRowDegree(), kCycleDegrees);
  if (offset < 0) offset += kCycleDegrees;
  const double row = offset / 2;
  const auto lo = static_cast<size_t>(std::floor(row));
  const bool exact = kind.liftValues.size() == kind.lifts.size();
  auto at = [&](size_t r) {
    if (r >= kind.lifts.size()) return 0.0;
    return exact ? kind.liftValues[r] : ParseLeadingNumber(kind.lifts[r]);
  };
  const double t = row - static_cast<double>(lo);
  return at(lo) + t * (at(lo + 1) - at(lo));
}

std::string Lift(double v) { return FormatPattern(v, "0.0000"); }

}  // namespace

SimulatorTable BuildSimulatorTable(const CamFileContent& content) {
  SimulatorTable table;
  table.metric = content.metric;
  for (size_t k = 0; k < 2; ++k) {
    const CamFileKind& from = content.kinds[k];
    SimulatorTable::Kind& to = table.kinds[k];
    to.present = from.present;
    to.rockerRatio = from.rockerRatio;
    to.lash = from.lash;
    if (!from.present) continue;
    for (int d = 0; d < kCycleDegrees; ++d)
      to.valveLift.push_back(std::max(0.0, from.rockerRatio * TappetLiftAt(from, d) - from.lash));
  }
  return table;
}

std::string FormatSimulatorCsv(const SimulatorTable& table) {
  const std::string unit = table.metric ? "mm" : "in";
  std::vector<std::string> lines;
  std::string head = "crank_deg";
  for (size_t k = 0; k < 2; ++k)
    if (table.kinds[k].present) head += std::string(k == 0 ? ",intake_valve_lift_" : ",exhaust_valve_lift_") + unit;
  lines.push_back(head);
  for (size_t d = 0; d < static_cast<size_t>(kCycleDegrees); ++d) {
    std::string line = std::to_string(d);
    for (const auto& kind : table.kinds)
      if (kind.present) line += "," + Lift(kind.valveLift[d]);
    lines.push_back(line);
  }
  return JoinLinesCrLf(lines);
}

std::string FormatSimulatorJson(const SimulatorTable& table) {
  std::string json = "{\r\n  \"unit\": \"" + std::string(table.metric ? "mm" : "in") + "\",\r\n";
  json += "  \"crankDegrees\": {\"first\": 0, \"step\": 1, \"count\": " + std::to_string(kCycleDegrees) +
          ", \"firingTdc\": 0, \"overlapTdc\": 360},\r\n";
  const char* names[2] = {"intake", "exhaust"};
  bool first = true;
  for (size_t k = 0; k < 2; ++k) {
    const auto& kind = table.kinds[k];
    if (!kind.present) continue;
    if (!first) json += ",\r\n";
    first = false;
    json += "  \"" + std::string(names[k]) + "\": {\"rockerRatio\": " + FormatPattern(kind.rockerRatio, "0.0#####") +
            ", \"lash\": " + FormatPattern(kind.lash, "0.0#####") + ", \"valveLift\": [";
    for (size_t d = 0; d < kind.valveLift.size(); ++d) json += (d ? "," : "") + Lift(kind.valveLift[d]);
    json += "]}";
  }
  json += "\r\n}\r\n";
  return json;
}

}  // namespace lobrix
