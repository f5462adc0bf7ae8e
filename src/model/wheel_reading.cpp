#include "model/wheel_reading.h"

#include <cmath>

#include "base/text.h"

namespace lobrix {

namespace {

// "###0.#", but a whole reading is written without its point ("45", not
// "45.").
std::string ReadingNumber(double v) {
  std::string text = FormatPattern(v, "###0.#");
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string FormatWheelReading(int wheelType, std::string_view valueText, bool reverse) {
  if (Trim(valueText).empty()) return {};
  double v = ParseLeadingNumber(valueText);
  // Whole turns are folded off, however many: a cam-wheel column runs to
  // 1140 and a shifted first lobe below -720. Above 360 the reading lands in
  // (0, 360], below 0 in [0, 360).
  if (v > 360) v -= 360 * std::ceil(v / 360 - 1);
  if (v < 0) v += 360 * std::ceil(-v / 360);
  if (reverse) v = 360 - v;

  if (wheelType == 1) {
    if (v == 0 || v == 360) return "*   TDC";
    if (v == 180) return "*   BDC";
    std::string side;
    double n;
    if (v >= 0 && v < 90) {
      side = " AT";
      n = v;
    } else if (v >= 90 && v < 180) {
      side = " BB";
      n = 180 - v;
    } else if (v >= 180 && v < 270) {
      side = " AB";
      n = v - 180;
    } else {
      side = " BT";
      n = 360 - v;
    }
    std::string out = ReadingNumber(n);
    if (out.size() == 1) out.push_back(' ');
    out.append(side);
    out.append("DC");
    return out;
  }
  if (wheelType == 2) {
    if (v == 0) return "0";
    if (v >= 180) v = 360 - v;
    std::string num = ReadingNumber(v);
    if (ParseLeadingNumber(num) == 0) return "0 ";
    if (num.size() == 1) num.push_back(' ');
    return num;
  }
  std::string num = ReadingNumber(v);
  double read = ParseLeadingNumber(num);
  if (read == 0 || read == 360) return "0";
  return num;
}

}  // namespace lobrix
