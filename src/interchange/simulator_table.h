// Lift tables for engine simulators: the valve lift of the intake and the
// exhaust lobe at every crank degree of the four-stroke cycle (0 and 720 at
// the firing top dead center, 360 at the overlap top dead center), with the
// rocker ratio and, for solid lifters, the lash applied. Written as CSV or
// JSON from the same analysed table a Cam Dr file is made from.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "interchange/cam_file_content.h"

namespace lobrix {

inline constexpr int kCycleDegrees = 720;

struct SimulatorTable {
  bool metric = false;
  struct Kind {
    bool present = false;
    double rockerRatio = 0;
    double lash = 0;
    std::vector<double> valveLift;  // crank degrees 0 to 719
  };
  std::array<Kind, 2> kinds{};  // by LobeKind
};

SimulatorTable BuildSimulatorTable(const CamFileContent& content);

std::string FormatSimulatorCsv(const SimulatorTable& table);
std::string FormatSimulatorJson(const SimulatorTable& table);

}  // namespace lobrix
