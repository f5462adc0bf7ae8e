/*
 * Reads and writes the test's setup specs by meaning, turning list-spec text into enum values and
 * flags, and classifies lobes by their names. Every list read goes through ListIndex, and range
 * checks send values off a list to a fixed fallback.
 */
#include "model/test_facts.h"

#include <iterator>

#include "base/text.h"

namespace lobrix {

int ListIndex(const CamTest& test, SpecId id) { return NarrowToInt(RoundHalfEven(test.SpecNumber(id))); }

DataType DataTypeOf(const CamTest& test) {
  int index = ListIndex(test, kDataType);
  // Half-to-even rounding makes "4.5" index 4 (CamDr); anything outside 0 to 14 reads Unknown.
  if (index < 0 || index > static_cast<int>(DataType::Electronics)) return DataType::Unknown;
  return static_cast<DataType>(index);
}

void SetDataType(CamTest& test, DataType type) { test.SetSpec(kDataType, std::to_string(static_cast<int>(type))); }

bool IsHandTest(const CamTest& test) { return DataTypeOf(test) == DataType::Hand; }
bool IsElectronicsTest(const CamTest& test) { return DataTypeOf(test) == DataType::Electronics; }

bool IsFromCamSpecs(const CamTest& test) {
  DataType t = DataTypeOf(test);
  // These ranges rely on the enum order: 1 to 3 are spec events and 4 to 13 cam files, so Unknown
  // (-1) falls in neither.
  return t >= DataType::SpecsAt050 && t <= DataType::SpecsAtSeat;
}

bool IsFromCamFile(const CamTest& test) {
  DataType t = DataTypeOf(test);
  return t >= DataType::CamDr && t <= DataType::AndrewsExhaust;
}

bool HoldsCamDegrees(const CamTest& test) { return IsFromCamFile(test) || IsElectronicsTest(test); }

double DegreeStepOf(const CamTest& test) {
  static constexpr double kSteps[] = {2, 4, 5, 6, 8, 10, 12, 15, 20};
  int index = ListIndex(test, kDegreeStep);
  // Index 9, "User Entered", lies past the nine steps and so reads 0; index 2 gives 5 degrees.
  if (index < 0 || index >= static_cast<int>(std::size(kSteps))) return 0;
  return kSteps[index];
}

void SetDegreeStep(CamTest& test, int listIndex) { test.SetSpec(kDegreeStep, std::to_string(listIndex)); }

bool IsUserEntered(const CamTest& test) { return ListIndex(test, kDegreeStep) == kUserEnteredStep; }

WheelType WheelTypeOf(const CamTest& test) {
  int index = ListIndex(test, kWheelType);
  // Only 1 and 2 are told apart; blank, 0 or any other index is the 360 wheel.
  if (index == 1) return WheelType::Quadrants;
  if (index == 2) return WheelType::BothWays;
  return WheelType::Degrees360;
}

void SetWheelType(CamTest& test, WheelType type) { test.SetSpec(kWheelType, std::to_string(static_cast<int>(type))); }

bool IsSolidLifter(const CamTest& test) { return IsSolidLifterIndex(ListIndex(test, kLifterType)); }

void SetLifterType(CamTest& test, int listIndex) { test.SetSpec(kLifterType, std::to_string(listIndex)); }

// An exact text match: "-555.0" does not count.
bool HasMeasuredCopy(const CamTest& test) { return test.Spec(kMeasuredCopy) == kMeasuredCopyMarker; }

bool IsIntakeName(std::string_view name) { return !name.empty() && (name[0] == 'I' || name[0] == 'i'); }

LobeKind KindOfName(std::string_view name) { return IsIntakeName(name) ? LobeKind::Intake : LobeKind::Exhaust; }

const char* KindName(LobeKind kind) { return kind == LobeKind::Intake ? "Intake" : "Exhaust"; }

std::string LobeNumberText(std::string_view name) {
  // Without a blank or "#", the whole name, trimmed, is its number text.
  size_t p = name.find_last_of(" #");
  return Trim(p == std::string_view::npos ? name : name.substr(p + 1));
}

int CylinderOfName(std::string_view name) {
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    // The first separator followed by a digit wins: in "Int #12B" the blank is followed by "#", so
    // parsing starts after the "#", at "12B".
    if ((name[i] == ' ' || name[i] == '#') && name[i + 1] >= '0' && name[i + 1] <= '9')
      return NarrowToInt(FloorInt(ParseLeadingNumber(name.substr(i + 1))));
  }
  return 0;
}

}  // namespace lobrix
