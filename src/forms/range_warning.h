// The warning every input box gives for a value outside its limits.
#pragma once

#include <string>

namespace lobrix {

// "<name> = <typed>.  Value must be between <lower> and <upper> .", the
// limits written as the caller shows them.
inline std::string RangeWarning(const std::string& name, const std::string& typed, const std::string& lower,
                                const std::string& upper) {
  return name + " = " + typed + ".  Value must be between " + lower + " and " + upper + " .";
}

}  // namespace lobrix
