// What every cam-file reader and writer shares: the kinds of cam file other
// programs write, the lift curve a reader gives (one value per cam degree
// of the file), and the lobe made from such a curve.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "model/cam_test.h"
#include "model/test_facts.h"
#include "model/unit_conversion.h"

namespace lobrix {

enum class CamFileType {
  None,
  CamProPlus,  // "P": binary, an intake and exhaust lobe per lobe pair
  CamDr,       // "D": intake and exhaust columns
  DoctorDr,    // "DD": intake and exhaust columns in millimetres
  Andrews,     // "A": an opening and a closing ramp file
  CompCams,    // "C": one lobe, 402 lines
  S96,         // "S": one lobe, 396 numeric lines
  Lifts360,    // "I": one lobe, 360 numeric lines
  LiftList,    // degree and lift columns of a cam bench or a spreadsheet
};

// The name shown in the cam-file menu ("Cam Dr", "I-?", ...).
const char* CamFileTypeName(CamFileType type);
// Cam Dr and Cam Pro Plus files hold an intake and an exhaust lobe.
bool IsTwoLobeType(CamFileType type);

// Lift values 1 to 360 of a file, one per cam degree (slot 0 holds value 1).
inline constexpr int kCurveValues = 360;
using LiftCurve = std::array<double, kCurveValues>;

// What a reader found wrong with a file. A short file stops the reading of
// the lobe: nothing of it reaches the test; so does a value no cam can have
// and a lobe too narrow to analyse.
enum class CurveProblem { None, Short, Damaged, Implausible, TooLarge };

// Where a value of a curve was read: which file of the lobe (0 the one named,
// or the opening ramp of an Andrews pair; 1 the closing ramp), and its line,
// or for binary files its byte offset.
struct ValueOrigin {
  int file = 0;
  long long position = 0;
};

struct CurveRead {
  LiftCurve values{};
  CurveProblem problem = CurveProblem::None;
  std::array<ValueOrigin, kCurveValues> origins{};
  bool byteOrigins = false;
  // Implausible: the value that is not a lift.
  ValueOrigin badValue;
  bool Ok() const { return problem == CurveProblem::None; }
};

// A number of a text and the line it stands on (from 1).
struct NumberItem {
  double value = 0;
  long long line = 0;
};

// The items of a text separated by commas, blanks, tabs or line ends, each
// read by the leading-number rule. `firstLine` is the line number of the
// text's first line within its file.
std::vector<NumberItem> NumberItems(std::string_view text, long long firstLine = 1);

// Refuses a curve holding a value that is not a lift a cam can have in
// `unit` (Implausible, naming the value's origin).
void CheckCurveLifts(CurveRead& read, LiftUnit unit);

// A lobe needs lift off its base circle on at least this many degrees: the
// centerline fit samples nine points of it.
inline constexpr int kMinimumLiftPoints = 9;

// A lobe made from a curve: the base circle removed, rotated to start at
// the lowest point, the lift within a hair of the base circle dropped.
struct CurveLobe {
  double maxLift = 0;
  int liftPoints = 0;  // points off the base circle
  double centerline = 0;  // in file degrees of the lobe's points
  // The file slot (from 0) of point 2, the first lift off the base circle:
  // point k lies k - 2 degrees after it on the file's axis.
  int firstLiftSlot = 0;
  std::vector<LobePoint> points;  // point 1 first
};

enum class LiftDigits { Standard, Electronics };

// `unit` sets the width of the top zone the centerline fit uses; `digits`
// the lift format of the points.
CurveLobe LobeFromCurve(const LiftCurve& values, LiftUnit unit, LiftDigits digits);

}  // namespace lobrix
