#include "model/lobe_naming.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace lobrix {

namespace {

int ListCount(const CamTest& test, int menu, int item) {
  // A list index n stands for n + 1; outside 1 to 3 counts as 1.
  long long v = RoundHalfEven(test.SpecNumber(menu, item)) + 1;
  return v >= 1 && v <= 3 ? static_cast<int>(v) : 1;
}

}  // namespace

LobeArrangement ArrangementOf(const CamTest& test) {
  LobeArrangement a;
  long long cyl = RoundHalfEven(test.SpecNumber(8, 0));
  a.cylinders = cyl <= 0 ? 1 : static_cast<int>(std::min<long long>(cyl + 1, 50));
  long long arrangement = RoundHalfEven(test.SpecNumber(8, 1));
  if (arrangement == 1) {
    a.intakePerCylinder = ListCount(test, 8, 2);
    a.exhaustPerCylinder = 0;
  } else if (arrangement == 2) {
    a.intakePerCylinder = 0;
    a.exhaustPerCylinder = ListCount(test, 8, 3);
  } else if (arrangement == 3) {
    a.intakePerCylinder = a.exhaustPerCylinder = 1;
  } else {
    a.intakePerCylinder = ListCount(test, 8, 2);
    a.exhaustPerCylinder = ListCount(test, 8, 3);
  }
  return a;
}

int CylindersToTest(const CamTest& test) {
  int n = ArrangementOf(test).cylinders;
  long long v = RoundHalfEven(test.SpecNumber(7, 1));
  if (v <= 0 || v > n) return n;
  return static_cast<int>(v);
}

std::vector<int> LayoutCylinderNumbers(const CamTest& test) {
  std::string text = ToUpperAscii(test.Spec(8, 8));
  std::vector<int> numbers;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('-', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = Trim(std::string_view(text).substr(pos, end - pos));
    if (!item.empty() && (item[0] == 'I' || item[0] == 'E')) {
      std::string rest = item.substr(1);
      if (StartsWithNumber(rest)) {
        double v = ParseLeadingNumber(rest);
        int n = static_cast<int>(std::clamp(std::trunc(v), -999.0, 999.0));  // a damaged layout stays in range
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
      }
    }
    pos = end + 1;
  }
  std::sort(numbers.begin(), numbers.end());
  if (numbers.size() > 30) numbers.resize(30);
  return numbers;
}

std::vector<std::string> LayoutLobeNames(const CamTest& test) {
  LobeArrangement a = ArrangementOf(test);
  int cylinders = CylindersToTest(test);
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
  bool electronics = RoundHalfEven(test.SpecNumber(3, 0)) == 14;
  std::vector<int> layoutNumbers = electronics ? LayoutCylinderNumbers(test) : std::vector<int>{};
  std::vector<std::string> names;
  for (int c = 1; c <= cylinders; ++c) {
    int number = c;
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
  long long index = test.specs.IsBlank(3, 3) ? 0 : RoundHalfEven(test.SpecNumber(3, 3));
  std::string n = std::to_string(index + 1);
  return {"Intake #" + n, "Exhaust #" + n};
}

std::vector<std::string> ProgramLobeNames(const CamTest& test) {
  if (RoundHalfEven(test.SpecNumber(3, 0)) == 14) return LayoutLobeNames(test);
  return HandLobeNames(test);
}

}  // namespace lobrix
