// Facts about a test and its lobes, each decided here once: the kind of
// data, the degree step, the wheel and lifter types, the measured copy,
// whether a lobe is an intake and which cylinder it belongs to.
#pragma once

#include <string>
#include <string_view>

#include "model/cam_test.h"
#include "model/spec_ids.h"

namespace lobrix {

// A list spec's entry index: the nearest whole number (half to even), held
// in int range whatever the text holds.
int ListIndex(const CamTest& test, SpecId id);

// Spec (3, 0), where the test's readings come from.
enum class DataType {
  Unknown = -1,  // a value outside the list (a damaged file)
  Hand = 0,
  SpecsAt050 = 1,
  SpecsAt040 = 2,
  SpecsAtSeat = 3,
  CamDr = 4,
  CamProPlus = 5,
  CompCamsIntake = 6,
  CompCamsExhaust = 7,
  DoctorDrIntake = 8,
  DoctorDrExhaust = 9,
  S96Intake = 10,
  S96Exhaust = 11,
  AndrewsIntake = 12,
  AndrewsExhaust = 13,
  Electronics = 14,
};
DataType DataTypeOf(const CamTest& test);
void SetDataType(CamTest& test, DataType type);
bool IsHandTest(const CamTest& test);
bool IsElectronicsTest(const CamTest& test);
// Lobes created from cam specs (.050, .040 or seat events).
bool IsFromCamSpecs(const CamTest& test);
// Lobes read from another program's cam file.
bool IsFromCamFile(const CamTest& test);

// Cam-file and electronics lobes hold their degrees in cam degrees (one
// point per cam degree), half the degree-wheel degrees of the others.
bool HoldsCamDegrees(const CamTest& test);

inline constexpr int kTwoDegreeStep = 0;    // degree-step list index of 2 degrees
inline constexpr int kUserEnteredStep = 9;  // degree-step list index
void SetDegreeStep(CamTest& test, int listIndex);
// Degrees per row of a fixed step; 0 for "User Entered" or a value off the
// list.
double DegreeStepOf(const CamTest& test);
bool IsUserEntered(const CamTest& test);

// Spec (3, 23): how the degree wheel is marked.
enum class WheelType {
  Degrees360 = 0,  // 0 to 360
  Quadrants = 1,   // "45 ATDC", "20 BBDC" ...
  BothWays = 2,    // 0 to 180 both ways from TDC
};
// A value off the list reads as the 0-to-360 wheel.
WheelType WheelTypeOf(const CamTest& test);
void SetWheelType(CamTest& test, WheelType type);

// Spec (3, 2): list index 4 and up are solid lifters (with lash).
inline constexpr int kFirstSolidLifter = 4;
bool IsSolidLifter(const CamTest& test);
inline bool IsSolidLifterIndex(int listIndex) { return listIndex >= kFirstSolidLifter; }
void SetLifterType(CamTest& test, int listIndex);

// Spec (7, 3) holds "-555": each lobe also keeps its readings as measured.
bool HasMeasuredCopy(const CamTest& test);

// ---- Lobe identity ---------------------------------------------------------

enum class LobeKind { Intake = 0, Exhaust = 1 };

// An intake lobe's name begins with "I"; every other lobe is an exhaust.
bool IsIntakeName(std::string_view name);
LobeKind KindOfName(std::string_view name);
inline LobeKind KindOfLobe(const LobeData& lobe) { return KindOfName(lobe.name); }
const char* KindName(LobeKind kind);  // "Intake" / "Exhaust"

// A per-kind spec for a lobe kind: the intake item, or its exhaust twin.
inline SpecId ForKind(SpecId id, LobeKind kind) { return kind == LobeKind::Intake ? id : id.Exhaust(); }

// The cylinder part of a lobe name: what follows its last blank or "#"
// ("Int #1" -> "1", "I 4B" -> "4B").
std::string LobeNumberText(std::string_view name);
// The cylinder number written after the first blank or "#" that is followed
// by a digit; 0 when there is none.
int CylinderOfName(std::string_view name);

}  // namespace lobrix
