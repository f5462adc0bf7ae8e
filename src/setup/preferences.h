// The preferences record. Filled out with the preferences file.
#pragma once

namespace lobrix {

struct Preferences {
  // Lift unit factor: 1 for inches, 25.4 for millimetres.
  double U() const { return metric ? 25.4 : 1.0; }
  bool metric = false;
};

}  // namespace lobrix
