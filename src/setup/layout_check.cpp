/*
 * Validates a cam layout before it is kept. CheckCamLayout upper-cases the firing order and the
 * lobe and journal order, then scans each one character by character with CheckCharacters. It then
 * walks cylinders 1 to N, asking InFiringOrder and MissingLobe whether each cylinder fires and
 * each of its lobes appears. The first fault found becomes the result's message and ends the
 * check, so later faults show only after earlier ones are corrected. Checked carries the input so
 * that the cylinder range and lobe counts come from one place.
 */
#include "setup/layout_check.h"

#include <cctype>
#include <vector>

#include "base/text.h"

namespace lobrix {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The cylinder number starting at `p` (one or two digits) and its length;
// length 0 when no digit is there.
struct NumberAt {
  int value = 0;
  size_t length = 0;
};
// Reads at most two digits, so "123" yields 12 with length 2, and the third digit is scanned later
// as a new number.
NumberAt ReadCylinder(const std::string& s, size_t p) {
  NumberAt n;
  while (p + n.length < s.size() && n.length < 2 && IsDigit(s[p + n.length])) {
    n.value = n.value * 10 + (s[p + n.length] - '0');
    ++n.length;
  }
  return n;
}

struct Checked {
  const LayoutCheckInput& in;
  // Accepts cylinders 1 to 2N, for example 1 to 16 for eight cylinders, while the presence loop in
  // CheckCamLayout covers only 1 to N.
  bool ValidCylinder(const NumberAt& n) const { return n.length > 0 && n.value >= 1 && n.value <= 2 * in.cylinders; }
  int LobesOf(char kind) const { return kind == 'I' ? in.intakesPerCylinder : in.exhaustsPerCylinder; }
};

std::string CharacterFault(const std::string& caption, size_t position, char c, const std::string& because) {
  const int p = NarrowToInt(static_cast<long long>(position) + 1);
  return "The " + MessageNumber(p) + PositionSuffix(p) + " character is '" +
         (c == ' ' ? std::string("blank") : std::string(1, c)) + "' in the " + caption +
         " is not valid or will cause a problem with the program" + because + ".";
}

std::string ArrangementBecause(const char* choice) {
  return std::string(" (because you have selected the 'Number Cyls on Cam' as '") + choice + "')";
}

// The first invalid character of `text`; empty when every one is valid.
std::string CheckCharacters(const Checked& ck, const std::string& text, const std::string& caption, bool layoutRow) {
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '-') continue;
    if (IsDigit(c)) {
      NumberAt n = ReadCylinder(text, p);
      if (!ck.ValidCylinder(n)) return CharacterFault(caption, p, c, "");
      // Skips the remaining digits of the number; the loop's own increment then moves past its
      // last digit.
      p += n.length - 1;
      continue;
    }
    // The firing order allows only digits and dashes, so any other character there is a fault.
    if (!layoutRow) return CharacterFault(caption, p, c, "");
    if (c == 'F' || c == 'G' || c == 'J') continue;
    if (c == 'I' || c == 'E') {
      if (c == 'E' && ck.in.arrangement == static_cast<int>(ArrangementChoice::IntakeOnly))
        return CharacterFault(caption, p, c, ArrangementBecause("Intake Only"));
      if (c == 'I' && ck.in.arrangement == static_cast<int>(ArrangementChoice::ExhaustOnly))
        return CharacterFault(caption, p, c, ArrangementBecause("Exhaust Only"));
      if (!ck.ValidCylinder(ReadCylinder(text, p + 1))) return CharacterFault(caption, p, c, "");
      continue;
    }
    if (c == 'A' || c == 'B' || c == 'C') {
      // The lobe letter is expected two places after its kind, as in "I3A". The value needed is 1
      // for A up to 3 for C, so "E3B" passes only with at least two exhausts per cylinder.
      const int needed = c - 'A' + 1;
      const char kind = p >= 2 ? text[p - 2] : ' ';
      if ((kind == 'I' || kind == 'E') && ck.LobesOf(kind) >= needed) continue;
    }
    return CharacterFault(caption, p, c, "");
  }
  return {};
}

bool InFiringOrder(const std::string& order, int cylinder) {
  const std::string j = std::to_string(cylinder);
  if (order == j) return true;
  if (StartsWith(order, j + "-")) return true;
  // Matches the cylinder as the last entry, so "8-1" holds cylinder 1 but "8-11" does not.
  if (order.size() > j.size() && order.compare(order.size() - j.size() - 1, j.size() + 1, "-" + j) == 0) return true;
  return order.find("-" + j + "-") != std::string::npos;
}

std::vector<char> KindsOf(int arrangement) {
  if (arrangement == static_cast<int>(ArrangementChoice::IntakeOnly)) return {'I'};
  if (arrangement == static_cast<int>(ArrangementChoice::ExhaustOnly)) return {'E'};
  return {'I', 'E'};
}

// The lobes of one kind of cylinder j; empty when one of its forms is
// there. A form at the very start of the text counts as well.
std::string MissingLobe(const Checked& ck, const std::string& layout, char kind, int cylinder) {
  const std::string kj = std::string(1, kind) + std::to_string(cylinder);
  std::vector<std::string> forms;
  const int lobes = ck.LobesOf(kind);
  if (lobes <= 1) {
    forms.push_back("-" + kj + "-");
  } else {
    for (int l = 0; l < lobes; ++l) forms.push_back("-" + kj + static_cast<char>('A' + l) + "-");
  }
  // Padding with dashes lets the forms match an entry at the very start or the very end of the
  // layout.
  const std::string padded = "-" + layout + "-";
  for (const auto& f : forms)
    if (padded.find(f) != std::string::npos) return {};
  // A layout that ends in the bare kind and cylinder, such as "I3", also counts, even when
  // lettered lobes are expected.
  if (layout.size() >= kj.size() && layout.compare(layout.size() - kj.size(), kj.size(), kj) == 0) return {};
  std::string joined;
  for (const auto& f : forms) joined += (joined.empty() ? "" : " or ") + f;
  return "Cam Layout is missing Lobe " + joined +
         ".  You must fix this problem before the program can accept these inputs.";
}

}  // namespace

std::string PositionSuffix(int position) {
  // Uses only the last digit, so 11 gives "11st" and 12 gives "12nd".
  switch (position % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string MissingCylinderMessage(int cylinder) {
  return "Firing Order is missing Cyl #" + MessageNumber(cylinder) +
         ".  You must fix this problem before the program can accept these inputs.";
}

LayoutCheckResult CheckCamLayout(const LayoutCheckInput& in) {
  LayoutCheckResult r;
  r.firingOrder = ToUpperAscii(in.firingOrder);
  r.layoutText = ToUpperAscii(in.layoutText);
  Checked ck{in};
  r.message = CheckCharacters(ck, r.firingOrder, in.firingOrderCaption, false);
  // The layout is scanned only when the firing order passed.
  if (r.message.empty()) r.message = CheckCharacters(ck, r.layoutText, in.layoutTextCaption, true);
  if (!r.message.empty()) return r;
  // For each cylinder, the firing-order check runs before its lobes, so a missing cylinder is
  // reported ahead of its missing lobes.
  for (int j = 1; j <= in.cylinders; ++j) {
    if (!InFiringOrder(r.firingOrder, j)) {
      r.message = MissingCylinderMessage(j);
      return r;
    }
    for (char kind : KindsOf(in.arrangement)) {
      r.message = MissingLobe(ck, r.layoutText, kind, j);
      if (!r.message.empty()) return r;
    }
  }
  return r;
}

}  // namespace lobrix
