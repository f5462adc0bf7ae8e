/*
 * Reads a comma-separated settings text such as "9600,N,8,1" into SerialSettings. A field that is
 * absent, unreadable or out of range keeps its default.
 */
#include "base/serial_port.h"

#include "base/text.h"

namespace lobrix {

SerialSettings ParseSerialSettings(std::string_view text) {
  SerialSettings s;
  std::string fields[4];
  size_t k = 0;
  for (char c : text) {
    if (c == ',') {
      // Anything after a fourth comma is ignored.
      if (++k == 4) break;
    } else {
      fields[k] += c;
    }
  }
  auto whole = [](const std::string& f, int fallback) {
    if (!StartsWithNumber(f)) return fallback;
    return NarrowToInt(RoundHalfEven(ParseLeadingNumber(f)));
  };
  s.baud = whole(fields[0], s.baud);
  std::string p = ToUpperAscii(Trim(fields[1]));
  if (p == "E") s.parity = Parity::Even;
  if (p == "O") s.parity = Parity::Odd;
  int bits = whole(fields[2], s.dataBits);
  // Only 5 to 8 data bits and 1 or 2 stop bits are taken; "9600,N,9,3" keeps 8 and 1.
  if (bits >= 5 && bits <= 8) s.dataBits = bits;
  int stop = whole(fields[3], s.stopBits);
  if (stop == 1 || stop == 2) s.stopBits = stop;
  return s;
}

}  // namespace lobrix
