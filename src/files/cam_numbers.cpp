/*
 * Keeps the assigned cam numbers as one file of five-line records, newest first, and derives the
 * next number from an old one. ReadCamNumbers splits the file into whole records. AddCamNumber
 * rereads the file on every call, trims the old list and rewrites the file with the new record in
 * front. TrailingDigitCount finds the digit run that IncrementCamNumber then increases as text.
 */
#include "files/cam_numbers.h"

#include "base/text_file.h"

namespace lobrix {

namespace {

constexpr const char* kCamNumberFile = "\\headnum.qvx";
constexpr size_t kLinesPerRecord = 5;
constexpr size_t kMaxCamNumberLength = 30;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::vector<CamNumberRecord>> ReadCamNumbers(const ProgramFolder& folder) {
  auto bytes = ReadFileBytes(folder.Path(kCamNumberFile));
  if (!bytes) return std::nullopt;
  const std::vector<std::string> lines = SplitLines(*bytes);
  std::vector<CamNumberRecord> records;
  records.reserve(lines.size() / kLinesPerRecord);
  for (size_t i = 0; i + kLinesPerRecord <= lines.size(); i += kLinesPerRecord) {
    records.push_back({lines[i], lines[i + 1], lines[i + 2], lines[i + 3], lines[i + 4]});
  }
  return records;
}

std::string AddCamNumber(const ProgramFolder& folder, const CamNumberRecord& record) {
  // A missing or unreadable file counts as no old records, so the first add writes a file holding
  // just the new one.
  std::vector<CamNumberRecord> old = ReadCamNumbers(folder).value_or(std::vector<CamNumberRecord>{});
  if (old.size() > kMaxOlderCamNumbers) old.resize(kMaxOlderCamNumbers);
  std::vector<std::string> lines;
  lines.reserve((old.size() + 1) * kLinesPerRecord);
  auto put = [&lines](const CamNumberRecord& r) {
    lines.insert(lines.end(), {r.camNumber, r.testName, r.folder, r.time, r.date});
  };
  put(record);
  for (const CamNumberRecord& r : old) put(r);
  return WriteLinesAtomic(folder.Path(kCamNumberFile), lines);
}

size_t TrailingDigitCount(const std::string& camNumber) {
  size_t count = 0;
  while (count < camNumber.size() && IsDigit(camNumber[camNumber.size() - 1 - count])) ++count;
  return count;
}

std::string IncrementCamNumber(const std::string& camNumber) {
  const size_t digits = TrailingDigitCount(camNumber);
  // With no trailing digits, head is the whole number and tail is empty, so the carry loop does
  // nothing and the insert below turns "ABC" into "ABC1".
  std::string head = camNumber.substr(0, camNumber.size() - digits);
  std::string tail = camNumber.substr(camNumber.size() - digits);
  // Decimal addition on the text itself, so a run of any length carries.
  size_t i = tail.size();
  bool carry = true;
  while (carry && i > 0) {
    --i;
    if (tail[i] == '9') {
      tail[i] = '0';
    } else {
      ++tail[i];
      carry = false;
    }
  }
  // A carry out of the top digit widens the run: "99" becomes "00" and then "100".
  if (carry) tail.insert(tail.begin(), '1');
  // Only the text before the digits is shortened, by one character, so the digit run itself is
  // never cut.
  if (head.size() + tail.size() > kMaxCamNumberLength && !head.empty()) head.pop_back();
  return head + tail;
}

}  // namespace lobrix
