/*
 * Derives a test's cam layout and lobe names from its specs. ArrangementOf and CylindersToTest
 * turn layout list indexes into cylinder and per-cylinder lobe counts, ParseLayout splits the
 * layout text into shaft entries, and LayoutLobeNames combines them, taking cylinder numbers from
 * the layout text for electronics tests. NameTestLobes resizes the test's lobe count and then
 * writes the chosen names into it, so the specs it reads must be set first.
 */
#include "model/lobe_naming.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

// Index 1 gives 2; index 3 gives 4 and so counts as 1.
int ListCount(const CamTest& test, SpecId id) {
  // A list index n stands for n + 1; outside 1 to 3 counts as 1.
  long long v = RoundHalfEven(test.SpecNumber(id)) + 1;
  return v >= 1 && v <= 3 ? static_cast<int>(v) : 1;
}

}  // namespace

LobeArrangement ArrangementOf(const CamTest& test) {
  LobeArrangement a;
  long long cyl = RoundHalfEven(test.SpecNumber(kLayoutCylinders));
  // The list holds cylinders - 1, so index 7 gives 8 cylinders; zero or below gives 1, and 49 or
  // above gives 50.
  a.cylinders = cyl <= 0 ? 1 : static_cast<int>(std::min<long long>(cyl + 1, 50));
  long long arrangement = RoundHalfEven(test.SpecNumber(kLayoutArrangement));
  if (arrangement == 1) {
    a.intakePerCylinder = ListCount(test, kIntakesPerCylinder);
    a.exhaustPerCylinder = 0;
  } else if (arrangement == 2) {
    a.intakePerCylinder = 0;
    a.exhaustPerCylinder = ListCount(test, kExhaustsPerCylinder);
  } else if (arrangement == 3) {
    // Arrangement 3 is one lobe of each kind, whatever the two lists hold.
    a.intakePerCylinder = a.exhaustPerCylinder = 1;
  } else {
    a.intakePerCylinder = ListCount(test, kIntakesPerCylinder);
    a.exhaustPerCylinder = ListCount(test, kExhaustsPerCylinder);
  }
  return a;
}

int CylindersToTest(const CamTest& test) {
  int n = ArrangementOf(test).cylinders;
  long long v = RoundHalfEven(test.SpecNumber(kCylindersToTest));
  // 0 ("All"), a negative value or more than the layout has gives every cylinder.
  if (v <= 0 || v > n) return n;
  return static_cast<int>(v);
}

std::vector<LayoutEntry> ParseLayout(std::string_view layoutText) {
  std::string text = ToUpperAscii(layoutText);
  std::vector<LayoutEntry> entries;
  size_t pos = 0;
  // Using <= makes one more pass after the last "-" so the final entry is read; an empty text
  // gives one empty item, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('-', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = Trim(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (item.empty()) continue;
    LayoutEntry e;
    switch (item[0]) {
      case 'F': e.kind = LayoutEntry::Kind::Front; break;
      case 'J': e.kind = LayoutEntry::Kind::Journal; break;
      case 'G': e.kind = LayoutEntry::Kind::Gap; break;
      case 'I': e.kind = LayoutEntry::Kind::Intake; break;
      case 'E': e.kind = LayoutEntry::Kind::Exhaust; break;
      default: continue;
    }
    if (e.IsLobe()) {
      e.label = item.substr(1);
      if (StartsWithNumber(e.label)) {
        // A damaged entry ("I1e99") names no cylinder a cam can have: it is
        // left out like an unknown letter.
        double v = std::trunc(ParseLeadingNumber(e.label));
        // The negated form also drops a NaN.
        if (!(v >= -999 && v <= 999)) continue;
        e.hasCylinder = true;
        e.cylinder = static_cast<int>(v);
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<int> LayoutCylinderNumbers(const CamTest& test) {
  std::vector<int> numbers;
  for (const auto& e : ParseLayout(test.Spec(kLayoutText)))
    if (e.hasCylinder && std::find(numbers.begin(), numbers.end(), e.cylinder) == numbers.end())
      numbers.push_back(e.cylinder);
  // Duplicates are skipped while collecting, so "I3-E3-I1-E1" gives {1, 3}; only the 30 smallest
  // survive the resize.
  std::sort(numbers.begin(), numbers.end());
  if (numbers.size() > 30) numbers.resize(30);
  return numbers;
}

std::vector<std::string> LayoutLobeNames(const CamTest& test) {
  LobeArrangement a = ArrangementOf(test);
  int cylinders = CylindersToTest(test);
  // Only the cylinders to test count: testing 4 of 8 cylinders with one lobe of each kind gives 8
  // lobes and the "Int #" prefix.
  int lobes = cylinders * (a.intakePerCylinder + a.exhaustPerCylinder);
  std::string in = "Int ";
  std::string ex = "Exh ";
  if (lobes > 12) {
    in = "I ";
    ex = "E ";
  } else if (lobes > 8) {
    in = "In ";
    ex = "Ex ";
  } else {
    in += "#";
    ex += "#";
  }
  bool electronics = IsElectronicsTest(test);
  std::vector<int> layoutNumbers = electronics ? LayoutCylinderNumbers(test) : std::vector<int>{};
  std::vector<std::string> names;
  for (int c = 1; c <= cylinders; ++c) {
    int number = c;
    // The c-th smallest layout number replaces c, so a layout of cylinders 2 and 5 names its first
    // cylinder 2; cylinders past that list keep c.
    if (electronics && static_cast<size_t>(c) <= layoutNumbers.size())
      number = layoutNumbers[static_cast<size_t>(c - 1)];
    std::string num = FormatPattern(number, "#0");
    auto add = [&](const std::string& prefix, int count) {
      for (int k = 0; k < count; ++k) {
        std::string name = prefix + num;
        if (count >= 2) name += static_cast<char>('A' + k);
        names.push_back(name);
      }
    };
    add(in, a.intakePerCylinder);
    add(ex, a.exhaustPerCylinder);
  }
  return names;
}

std::vector<std::string> HandLobeNames(const CamTest& test) {
  // A blank cylinder choice ("-9999") means the first cylinder.
  long long index = test.IsBlankSpec(kHandCylinder) ? 0 : RoundHalfEven(test.SpecNumber(kHandCylinder));
  // A spec of 2 gives "Intake #3".
  std::string n = std::to_string(index + 1);
  return {"Intake #" + n, "Exhaust #" + n};
}

std::vector<std::string> ProgramLobeNames(const CamTest& test) {
  if (IsElectronicsTest(test)) return LayoutLobeNames(test);
  return HandLobeNames(test);
}

void NameTestLobes(CamTest& test) {
  if (IsElectronicsTest(test)) {
    std::vector<std::string> names = LayoutLobeNames(test);
    // SetLobeCount caps the count at 50, and bounding the loop by lobeCount leaves any later names
    // unassigned.
    if (!Trim(test.Spec(kLayoutText)).empty() && !names.empty()) test.SetLobeCount(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(test.lobeCount); ++i)
      test.Lobe(static_cast<int>(i)).name = names[i];
    return;
  }
  // Spec and cam-file tests also get two lobes but keep their names.
  test.SetLobeCount(2);
  if (!IsHandTest(test)) return;
  std::vector<std::string> names = HandLobeNames(test);
  test.Lobe(0).name = names[0];
  test.Lobe(1).name = names[1];
}

}  // namespace lobrix
