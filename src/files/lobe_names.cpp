/*
 * Builds the default name of each lobe from the test's setup specs. When spec (3, 0) does not
 * round to 14, lobes alternate intake and exhaust from one starting cylinder. Otherwise each
 * cylinder gets its intake lobes and then its exhaust lobes, following the layout in menus 7 and
 * 8. PrefixesFor shortens the labels as the lobe count grows, WholeSpec reads a spec as a rounded
 * whole number, and SetDefaultLobeNames copies the result into the lobes.
 */
#include "files/lobe_names.h"

#include "base/text.h"

namespace lobrix {

namespace {

struct Prefixes {
  std::string intake, exhaust;
  bool hash;
};

// Up to 8 lobes get words and a "#" ("Intake #3", or "Int #3" when longForm is false), 9 to 12 get
// "In "/"Ex ", and more get one letter. longForm matters only in the first band.
Prefixes PrefixesFor(int lobes, bool longForm) {
  if (lobes <= 8) return longForm ? Prefixes{"Intake ", "Exhaust ", true} : Prefixes{"Int ", "Exh ", true};
  if (lobes <= 12) return {"In ", "Ex ", false};
  return {"I ", "E ", false};
}

// A blank spec reads as 0, so a count stored as "value minus one" comes out as 1. Rounding is half
// to even: 2.5 gives 2.
int WholeSpec(const CamTest& test, int menu, int item) {
  if (test.specs.IsBlank(menu, item)) return 0;
  return static_cast<int>(RoundHalfEven(test.SpecNumber(menu, item)));
}

}  // namespace

std::vector<std::string> DefaultLobeNames(const CamTest& test) {
  std::vector<std::string> names(static_cast<size_t>(test.lobeCount));
  if (WholeSpec(test, 3, 0) != 14) {
    // Hand tests and the like: intake and exhaust lobe of one cylinder.
    int cylinder = WholeSpec(test, 3, 3) + 1;
    Prefixes p = PrefixesFor(test.lobeCount, true);
    for (int k = 0; k < test.lobeCount; ++k) {
      // Each cylinder takes two lobes. With spec (3, 3) at 2 the start is cylinder 3, so lobes 0
      // and 1 get "#3" and lobes 2 and 3 get "#4".
      int n = cylinder + k / 2;
      names[static_cast<size_t>(k)] =
          (k % 2 == 0 ? p.intake : p.exhaust) + (p.hash ? "#" : "") + FormatPattern(n, "#0");
    }
    return names;
  }
  int cylinders = WholeSpec(test, 8, 0) + 1;
  if (cylinders < 1) cylinders = 1;
  int toTest = WholeSpec(test, 7, 1);
  // A count of 0, a negative count or one above the cylinder count means every cylinder is tested.
  if (toTest <= 0 || toTest > cylinders) toTest = cylinders;
  int arrangement = WholeSpec(test, 8, 1);
  int intakes = 1, exhausts = 1;
  // Arrangement 1 leaves only intakes and 2 only exhausts. Arrangement 3 keeps one of each. Any
  // other value reads both counts from menu 8, each limited to 1 to 3.
  if (arrangement == 1) {
    exhausts = 0;
  } else if (arrangement == 2) {
    intakes = 0;
  } else if (arrangement != 3) {
    intakes = WholeSpec(test, 8, 2) + 1;
    exhausts = WholeSpec(test, 8, 3) + 1;
    if (intakes < 1 || intakes > 3) intakes = 1;
    if (exhausts < 1 || exhausts > 3) exhausts = 1;
  }
  // The prefixes follow the layout's lobe total, not lobeCount. For example, 4 cylinders with 2
  // intakes and 1 exhaust give 12, so "In "/"Ex " are used.
  int lobes = toTest * (intakes + exhausts);
  Prefixes p = PrefixesFor(lobes, false);
  size_t k = 0;
  for (int n = 1; n <= toTest; ++n) {
    for (int kind = 0; kind < 2; ++kind) {
      int count = kind == 0 ? intakes : exhausts;
      for (int j = 0; j < count; ++j) {
        // A layout with more lobes than the test stops here; a shorter one leaves the remaining
        // names empty.
        if (k >= names.size()) return names;
        std::string name = (kind == 0 ? p.intake : p.exhaust) + (p.hash ? "#" : "") + FormatPattern(n, "#0");
        // With two or three lobes of a kind, letters tell them apart: "In 1A", "In 1B".
        if (count >= 2) name += static_cast<char>('A' + j);
        names[k++] = name;
      }
    }
  }
  return names;
}

void SetDefaultLobeNames(CamTest& test) {
  std::vector<std::string> names = DefaultLobeNames(test);
  // Relies on test.lobes holding at least lobeCount entries.
  for (size_t i = 0; i < names.size(); ++i) test.lobes[i].name = names[i];
}

}  // namespace lobrix
