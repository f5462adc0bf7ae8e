// Names of the lobes of a test read from a file (the file does not store
// them): a hand-measured test names its lobes after the main screen's tabs,
// a test measured with the electronics after its cam layout.
#pragma once

#include <string>
#include <vector>

#include "core/cam_test.h"

namespace lobrix {

// The names for lobes 0 to lobeCount - 1; a lobe the layout does not cover
// gets an empty name.
std::vector<std::string> DefaultLobeNames(const CamTest& test);

void SetDefaultLobeNames(CamTest& test);

}  // namespace lobrix
