// What the graph and report menus remember for the rest of the run beside
// the list indexes kept in the configuration file: the chosen type texts and
// the typed cylinder lists.
#pragma once

#include <string>

namespace lobrix {

struct OutputMenuMemory {
  std::string graphType;
  std::string reportType;
  std::string graphCylinders;
  std::string reportCylinders;
  // The menu was used in this run, so every saved index is a choice (a
  // fresh configuration holds only zeros).
  bool graphChosen = false;
  bool reportChosen = false;
};

}  // namespace lobrix
