/*
 * Parses and formats numbers, and trims and compares ASCII text. Parsing accepts a sign, digits, a
 * point and an exponent written with e or d. RoundDecimal and FormatPattern both go through the
 * 15-significant-digit decimal from ToDecimal15 and round it with RoundDecimalDigits, half away
 * from zero, so their results agree. The whole-number helpers saturate rather than overflow on
 * values read from files.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>

namespace lobrix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the numeric prefix starting at `p` (sign, digits, point,
// digits, exponent), or 0 when there are no mantissa digits.
size_t NumericPrefix(std::string_view s, size_t p, bool& hasDigits) {
  size_t i = p;
  hasDigits = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && IsDigit(s[i])) {
    ++i;
    hasDigits = true;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      ++i;
      hasDigits = true;
    }
  }
  // A sign or point without a digit is not a number, so "-." gives length 0.
  if (!hasDigits) return 0;
  // d or D counts as an exponent letter like e or E; ParseLeadingNumber turns it into e before
  // converting.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // An exponent letter without digits after it is left out, so "12e" has length 2.
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i - p;
}

// Decimal digits of |value| rounded to 15 significant digits: returns the
// digit string and the decimal exponent of its first digit.
struct Decimal {
  std::string digits;  // no leading zeros unless the value is zero
  int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

Decimal ToDecimal15(double value) {
  Decimal d;
  value = std::fabs(value);
  // Zero, infinity and NaN all become the single digit 0; callers take the sign from the value
  // itself.
  if (value == 0 || !std::isfinite(value)) {
    d.digits = "0";
    d.exponent = 1;
    return d;
  }
  char buf[64];
  // Precision 14 after the point gives 15 significant digits.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string s(buf, res.ptr);
  // s looks like "d.dddddddddddddde+XX"
  size_t e = s.find('e');
  int exp10 = std::atoi(s.c_str() + e + 1);
  for (size_t i = 0; i < e; ++i)
    if (IsDigit(s[i])) d.digits += s[i];
  // The first digit sits just after the point in 0.d1d2..., so the exponent is one more: 123.0 has
  // exp10 2 and exponent 3.
  d.exponent = exp10 + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds the decimal to `decimals` places after the point, half away from
// zero. Returns integer-part digits and fraction digits separately.
void RoundDecimalDigits(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart) {
  // Build a full digit string with the point at position `pointPos`.
  std::string all;
  int pointPos;
  if (d.exponent <= 0) {
    // A value below 0.1 gets leading zeros: 0.005 (digits "5", exponent -2) becomes "005" with the
    // point before it.
    all = std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
    pointPos = 0;
  } else {
    all = d.digits;
    if (static_cast<int>(all.size()) < d.exponent) all.append(static_cast<size_t>(d.exponent) - all.size(), '0');
    pointPos = d.exponent;
  }
  int keep = pointPos + decimals;  // digits kept
  if (keep < 0) {
    intPart = "0";
    fracPart = std::string(static_cast<size_t>(decimals), '0');
    return;
  }
  if (static_cast<int>(all.size()) < keep) all.append(static_cast<size_t>(keep) - all.size(), '0');
  // Only the first dropped digit decides. For 2.345 to 2 decimals, all is "2345" and keep is 3;
  // the dropped digit is 5, so "234" rounds up to "235".
  bool roundUp = static_cast<int>(all.size()) > keep && all[static_cast<size_t>(keep)] >= '5';
  std::string kept = all.substr(0, static_cast<size_t>(keep));
  if (roundUp) {
    int i = keep - 1;
    // A carry runs left through nines. For 9.96 to one decimal, "99" becomes "00", then a 1 is
    // prepended and the point moves right, giving 10.0.
    while (i >= 0) {
      if (kept[static_cast<size_t>(i)] == '9') {
        kept[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++kept[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      ++pointPos;
    }
  }
  intPart = kept.substr(0, static_cast<size_t>(pointPos));
  fracPart = kept.substr(static_cast<size_t>(pointPos));
  // An all-zero integer part becomes empty; callers add back the zeros they need.
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "" : intPart.substr(nz);
}

}  // namespace

double ParseLeadingNumber(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && IsBlank(text[p])) ++p;
  bool hasDigits;
  size_t n = NumericPrefix(text, p, hasDigits);
  if (n == 0) return 0.0;
  std::string buf(text.substr(p, n));
  for (char& c : buf)
    if (c == 'd' || c == 'D') c = 'e';
  const char* first = buf.c_str();
  // from_chars rejects a leading plus sign, so it is stepped over.
  if (*first == '+') ++first;
  double v = 0;
  auto r = std::from_chars(first, buf.c_str() + buf.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow: keep the sign, saturate; underflow reads 0.
    bool neg = buf[0] == '-';
    double mag = std::strchr(buf.c_str(), 'e') && std::atoi(std::strchr(buf.c_str(), 'e') + 1) < 0 ? 0.0 : HUGE_VAL;
    return neg ? -mag : mag;
  }
  if (r.ec != std::errc()) return 0.0;
  return v;
}

bool StartsWithNumber(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && IsBlank(text[p])) ++p;
  bool hasDigits;
  return NumericPrefix(text, p, hasDigits) > 0;
}

double RoundDecimal(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  std::string ip, fp;
  RoundDecimalDigits(ToDecimal15(value), decimals, ip, fp);
  // The rounded digits are rebuilt as text and read back, so the result is the double nearest the
  // rounded decimal: RoundDecimal(2.345, 2) gives 2.35.
  std::string s = (ip.empty() ? "0" : ip) + "." + fp + "0";
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  // The digits come from the absolute value, so the sign is put back last.
  return value < 0 ? -v : v;
}

std::string FormatPattern(double value, std::string_view pattern) {
  size_t dot = pattern.find('.');
  std::string_view intPat = dot == std::string_view::npos ? pattern : pattern.substr(0, dot);
  std::string_view fracPat = dot == std::string_view::npos ? std::string_view{} : pattern.substr(dot + 1);
  // Each 0 before the point adds one to the minimum integer width; # adds nothing.
  int minInt = static_cast<int>(std::count(intPat.begin(), intPat.end(), '0'));
  int minFrac = 0;
  // Required decimals are the run of 0s right after the point, and each 0 or # allows one more.
  // Under "0.0#", 1.5 prints "1.5" and 1.256 prints "1.26".
  for (char c : fracPat) {
    if (c == '0')
      ++minFrac;
    else
      break;
  }
  int maxFrac =
      static_cast<int>(std::count_if(fracPat.begin(), fracPat.end(), [](char c) { return c == '0' || c == '#'; }));
  // NaN and infinities are formatted as 0.
  if (!std::isfinite(value)) value = 0;

  std::string ip, fp;
  RoundDecimalDigits(ToDecimal15(value), maxFrac, ip, fp);
  // Optional decimals drop trailing zeros down to the required ones.
  while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0') fp.pop_back();
  if (static_cast<int>(ip.size()) < minInt) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');

  // A value that rounds to zero gets no minus sign: -0.001 under "0.00" gives "0.00".
  bool isZero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (value < 0 && !isZero) out += '-';
  out += ip;
  if (dot != std::string_view::npos) {
    out += '.';
    out += fp;
  }
  // Zero under "#.##" leaves both parts empty and would print "."; an empty text is returned
  // instead.
  if (out == "." || out == "-.") return "";
  return out;
}

std::string ShortNumber(double value, int significant) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  if (value == 0) return "0";
  char buf[64];
  // significant - 1 digits after the point give significant digits in all.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  int exp10 = std::atoi(s.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (IsDigit(s[i])) digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  // With significant 7, 1e20 has exp10 20 and gives "1E+20", while 0.00012 has exp10 -4 and stays
  // ".00012".
  if (exp10 >= significant || exp10 < -significant) {
    // Very large or very small: exponent form, like 1E+20.
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    return out + eb;
  }
  // No zero is written before the point: 0.5 becomes ".5".
  if (exp10 < 0) {
    out += "." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
  } else {
    size_t intLen = static_cast<size_t>(exp10) + 1;
    // Whole numbers are padded with zeros to their integer length: 1200 has digits "12" and
    // becomes "1200".
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  }
  return out;
}

std::string MessageNumber(double value, int significant) {
  std::string s = ShortNumber(value, significant);
  // A positive number gets a space where the minus sign would stand, so signed and unsigned values
  // line up.
  return s[0] == '-' ? s : " " + s;
}

std::string FileNumber(double value, int significant) { return MessageNumber(value, significant) + " "; }

std::string FileCount(long long value) { return FileNumber(static_cast<double>(value)); }

namespace {

// Whole numbers from values read out of files: NaN reads 0 and anything
// beyond the range of long long saturates instead of overflowing.
long long SaturatedWhole(double whole) {
  if (std::isnan(whole)) return 0;
  // The limit lies just inside the range of long long (about 9.22e18), so the cast never
  // overflows.
  constexpr double kLimit = 9.2e18;
  if (whole >= kLimit) return static_cast<long long>(kLimit);
  if (whole <= -kLimit) return -static_cast<long long>(kLimit);
  return static_cast<long long>(whole);
}

}  // namespace

// nearbyint follows the current rounding mode, which by default is half to even: 2.5 gives 2 and
// 3.5 gives 4.
long long RoundHalfEven(double value) { return SaturatedWhole(std::nearbyint(value)); }

long long FloorInt(double value) { return SaturatedWhole(std::floor(value)); }

int NarrowToInt(long long value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string TrimLeft(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && IsBlank(text[b])) ++b;
  return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(0, e));
}

// Only spaces and tabs are trimmed; newlines and other whitespace stay.
std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

// Only ASCII letters are folded; every other byte must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string ToUpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace lobrix
