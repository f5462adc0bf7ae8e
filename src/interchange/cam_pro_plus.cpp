/*
 * Reads the little-endian binary layout into a CamProPlusFile and serves lift curves from it.
 * ByteReader reads 16-bit integers and 32-bit floats at byte offsets without bounds checks, so the
 * parser proves each range with Has first. ParseCamProPlus finds the record table from the
 * version, then reads each record, its pair name and its lift block. The lookups map a pair and
 * kind to a record index for CamProPlusCurve.
 */
#include "interchange/cam_pro_plus.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/text.h"

namespace lobrix {

namespace {

// A lift block's 2880 bytes hold 720 four-byte floats, of which the first kCamProPlusLiftValues
// are read.
constexpr size_t kHeaderChars = 8;
constexpr size_t kCommentChars = 960;
constexpr size_t kReservedChars = 890;
constexpr size_t kLiftBlockBytes = 2880;

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  // Compares n with the bytes left after at rather than forming at + n, so large offsets cannot
  // wrap: size 10, at 8, n 4 is false.
  bool Has(size_t n, size_t at) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  int Int16At(size_t at) const {
    const auto lo = static_cast<uint16_t>(static_cast<unsigned char>(bytes_[at]));
    const auto hi = static_cast<uint16_t>(static_cast<unsigned char>(bytes_[at + 1]));
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  // The value as stored, infinite or not a number included.
  double RawSingleAt(size_t at) const {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at + i])) << (8 * i);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
  }
  // A setting: one that is not a number reads 0.
  double SingleAt(size_t at) const {
    const double v = RawSingleAt(at);
    return std::isfinite(v) ? v : 0.0;
  }
  std::string_view Chars(size_t at, size_t n) const { return bytes_.substr(at, n); }

 private:
  std::string_view bytes_;
};

size_t RecordSize(int version) { return version > 3 ? 30 : 26; }

size_t LiftTableStart(int version) {
  // Version 5: 8 + 960 + 890 = 1858, plus 16 and 32 is 1906, and the two counts end the header at
  // 1910.
  size_t h = kHeaderChars + kCommentChars + kReservedChars;
  if (version > 2) h += 16;
  if (version > 4) h += 32;
  return h + 4;  // the two counts
}

}  // namespace

std::optional<CamProPlusFile> ParseCamProPlus(std::string_view bytes) {
  ByteReader in(bytes);
  CamProPlusFile file;
  if (!in.Has(kHeaderChars, 0) || !StartsWith(bytes, "C2Data")) return std::nullopt;
  file.version = static_cast<unsigned char>(bytes[7]) - 64;
  const size_t start = LiftTableStart(file.version);
  // start is at least 1862, so the comment and both counts lie inside the file.
  if (!in.Has(0, start)) return std::nullopt;
  file.comment = Trim(in.Chars(kHeaderChars, kCommentChars));
  while (!file.comment.empty() && file.comment.back() == '\0') file.comment.pop_back();
  file.comment = Trim(file.comment);
  const int recordCount = in.Int16At(start - 4);
  const int tableSlots = in.Int16At(start - 2);
  // The counts come from the file: a table that cannot hold its records, or
  // more records than a camshaft has, is damage.
  if (recordCount < 0 || tableSlots < recordCount || tableSlots > kCamProPlusMaxRecords) return std::nullopt;
  const size_t size = RecordSize(file.version);
  // Only the record table must fit; lift blocks may run past the end of the file.
  if (!in.Has(static_cast<size_t>(recordCount) * size, start)) return std::nullopt;
  for (int j = 0; j < recordCount; ++j) {
    const size_t at = start + static_cast<size_t>(j) * size;
    CamProPlusRecord r;
    r.lobeNumber = in.Int16At(at + 2);
    r.centerline = in.SingleAt(at + 4);
    r.lash = in.SingleAt(at + 12);
    r.rockerRatio = in.SingleAt(at + 16);
    file.records.push_back(r);
    const int pair = j / 2 + 1;
    if (j % 2 == 0) file.pairNames.push_back("Lobe" + MessageNumber(pair));
    // Records 0 and 1 make pair 1. An even record opens the name, and each record appends its kind
    // and cylinder, with lobe number 0 counting as exhaust.
    file.pairNames.back() += std::string(r.lobeNumber > 0 ? ", Int" : ", Exh") + MessageNumber(std::abs(r.lobeNumber));
    std::vector<double> lifts(static_cast<size_t>(kCamProPlusLiftValues), 0.0);
    // Blocks follow all tableSlots records, used or not: version 5, 16 slots, record 1 starts at
    // 1910 + 480 + 2880 = 5270.
    const size_t block = start + static_cast<size_t>(tableSlots) * size + kLiftBlockBytes * static_cast<size_t>(j);
    // Lifts are kept as stored: the reader of the lobe refuses one that is
    // not a lift.
    for (size_t v = 0; v < lifts.size() && in.Has(4, block + 4 * v); ++v) lifts[v] = in.RawSingleAt(block + 4 * v);
    file.lifts.push_back(std::move(lifts));
    file.liftBlocks.push_back(block);
  }
  return file;
}

std::optional<size_t> CamProPlusRecordOf(const CamProPlusFile& file, int pair, LobeKind kind) {
  std::optional<size_t> found;
  // found is overwritten on each match, so the pair's last record of the kind wins.
  for (size_t j = 0; j < file.records.size(); ++j)
    if (static_cast<int>(j / 2 + 1) == pair && file.records[j].Kind() == kind) found = j;
  return found;
}

std::optional<size_t> CamProPlusFirstOf(const CamProPlusFile& file, LobeKind kind) {
  for (size_t j = 0; j < file.records.size(); ++j)
    if (file.records[j].Kind() == kind) return j;
  return std::nullopt;
}

CurveRead CamProPlusCurve(const CamProPlusFile& file, size_t record) {
  CurveRead read;
  if (record >= file.lifts.size()) {
    read.problem = CurveProblem::Damaged;
    return read;
  }
  read.byteOrigins = true;
  // Stored lift 0 is skipped: curve value r - 1 is lift r, and its origin is that float's byte
  // offset, 5274 for r = 1 of a block at 5270.
  for (size_t r = 1; r <= static_cast<size_t>(kCurveValues); ++r) {
    read.values[r - 1] = file.lifts[record][r];
    read.origins[r - 1].position = static_cast<long long>(file.liftBlocks[record] + 4 * r);
  }
  return read;
}

}  // namespace lobrix
