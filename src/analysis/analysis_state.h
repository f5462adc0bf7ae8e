// Process-wide results of the analysis that screens share: filled out with
// the analysis engine.
#pragma once

#include <string>

namespace lobrix {

struct AnalysisState {
  std::string currentOutputName;
};

}  // namespace lobrix
