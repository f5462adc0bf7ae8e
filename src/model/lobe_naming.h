// Lobe names and lobes per cylinder from the cam layout of a test.
#pragma once

#include <string>
#include <vector>

#include "model/cam_test.h"

namespace lobrix {

struct LobeArrangement {
  int cylinders = 1;  // cylinders of the layout
  int intakePerCylinder = 1;
  int exhaustPerCylinder = 1;
};

// From specs (8, 0) to (8, 3).
LobeArrangement ArrangementOf(const CamTest& test);

// Cylinders to test: spec (7, 1), held between 1 and the layout's cylinders
// ("All" or too many gives all).
int CylindersToTest(const CamTest& test);

// Distinct cylinder numbers of the lobe items of the layout text (8, 8), in
// ascending order (at most 30).
std::vector<int> LayoutCylinderNumbers(const CamTest& test);

// Names of the lobes of a test measured with the electronics (or any test
// named from its layout): cylinder by cylinder, its intake lobes then its
// exhaust lobes; "Int #1" for up to 8 lobes, "In 1" for 9 to 12, "I 1"
// above; letters A, B, C for several lobes of a kind in a cylinder.
std::vector<std::string> LayoutLobeNames(const CamTest& test);

// Names of a hand test's two lobes, as its main-screen tabs: "Intake #n" and
// "Exhaust #n" with n = spec (3, 3) + 1.
std::vector<std::string> HandLobeNames(const CamTest& test);

// The names the program gives the lobes of the test: hand tests (two
// lobes) as their tabs, others from the layout.
std::vector<std::string> ProgramLobeNames(const CamTest& test);

}  // namespace lobrix
