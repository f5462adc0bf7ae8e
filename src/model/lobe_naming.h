// The cam layout of a test: its entries along the shaft, lobes per
// cylinder, and the names the program gives the lobes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/cam_test.h"

namespace lobrix {

// One entry of the layout text (8, 8): "F" front, "J" journal, "G" gap,
// "I…" and "E…" lobes followed by their label ("I1", "E4B").
struct LayoutEntry {
  enum class Kind { Front, Journal, Gap, Intake, Exhaust };
  Kind kind = Kind::Gap;
  std::string label;          // lobes: the entry without its first letter
  bool hasCylinder = false;   // the label begins with a number
  int cylinder = 0;           // that number, within -999 to 999
  bool IsLobe() const { return kind == Kind::Intake || kind == Kind::Exhaust; }
};

// The entries of a layout text, split at "-", blanks trimmed, letters taken
// without regard to case; empty entries, unknown letters and lobes whose
// number lies outside -999 to 999 are left out.
std::vector<LayoutEntry> ParseLayout(std::string_view layoutText);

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

// Names the lobes of the test from its setup, the one rule behind a new
// test, a changed Test/Cam Setup, the main screen and recording: a test
// measured with the electronics gets as many lobes as its layout names
// (when it has a layout text) and every lobe its layout name, so recording
// places each lobe by the kind and cylinder its name gives; a hand test has
// its two lobes named as their tabs. Other tests keep the names they have.
void NameTestLobes(CamTest& test);

}  // namespace lobrix
