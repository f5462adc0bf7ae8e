// Named coordinates of the specs the program reads by meaning. A spec is
// item `item` of menu `menu` of the SpecTable; code names a spec here once
// and never writes the bare numbers.
#pragma once

namespace lobrix {

struct SpecId {
  int menu = 0;
  int item = 0;
  // The exhaust twin of a per-kind spec (intake item n, exhaust item n + 10).
  constexpr SpecId Exhaust() const { return {menu, item + 10}; }
  constexpr bool operator==(const SpecId&) const = default;
};

// Menu 1: the degree-wheel screen (generating readings and finding TDC).
inline constexpr SpecId kWheelFirstReading{1, 0};  // as read off the wheel
inline constexpr SpecId kWheelSide{1, 1};          // list: Before/After TDC (BDC)
inline constexpr SpecId kWheelStepChoice{1, 2};    // list: the step values
inline constexpr SpecId kWheelDuration{1, 3};      // list: 150 + 10 x index degrees
inline constexpr SpecId kWheelScreenType{1, 4};    // list: copy of the wheel type
inline constexpr SpecId kTdcStepMethod{1, 5};      // list: how TDC is found
inline constexpr SpecId kTdcStepZero{1, 6};        // list: index 1 and up done
inline constexpr SpecId kTdcStepBtdc{1, 7};        // reading before TDC
inline constexpr SpecId kTdcStepAtdc{1, 8};        // reading after TDC
inline constexpr SpecId kTdcStepMidpoint{1, 9};    // list: index 1 and up done
inline constexpr SpecId kTdcStepPointer{1, 10};    // list: index 1 and up done
inline constexpr SpecId kWheelOperator{1, 11};     // typed or picked name
inline constexpr SpecId kWheelComment{1, 12};

// Menu 2: single items of the report options; 2 to 5 the quick summary.
inline constexpr SpecId kQuickIntakeLift{2, 2};
inline constexpr SpecId kQuickIntakeDuration{2, 3};
inline constexpr SpecId kQuickExhaustLift{2, 4};
inline constexpr SpecId kQuickExhaustDuration{2, 5};

// Menu 3: Test/Cam setup.
inline constexpr SpecId kDataType{3, 0};         // list: see DataType
inline constexpr SpecId kDegreeStep{3, 1};       // list: 2 .. 20 degrees, 9 "User Entered"
inline constexpr SpecId kLifterType{3, 2};       // list: below 4 hydraulic, 4 and up solid
inline constexpr SpecId kHandCylinder{3, 3};     // list: cylinder of a hand test, index + 1
inline constexpr SpecId kRockerRatio{3, 4};      // per kind
inline constexpr SpecId kValveLash{3, 5};        // per kind
inline constexpr SpecId kCenterline{3, 6};       // per kind: intake ATDC, exhaust BTDC
inline constexpr SpecId kSpecDuration{3, 7};     // per kind: cam-spec duration
inline constexpr SpecId kSpecOpen{3, 8};         // per kind: cam-spec opening
inline constexpr SpecId kSpecClose{3, 9};        // per kind: cam-spec closing
inline constexpr SpecId kMaxLift{3, 10};         // per kind
inline constexpr SpecId kKindSpecsLast{3, 12};   // per kind: items 4 to 12 belong to the kind
inline constexpr SpecId kSpecHeight{3, 12};      // per kind: height the cam-spec events are given at
inline constexpr SpecId kAdvance{3, 13};         // "4.0 Advance"
inline constexpr SpecId kLegacyHeaderItem{3, 21}; // item 3 of a legacy file's header, less 1
inline constexpr SpecId kWheelType{3, 23};       // list: see WheelType
inline constexpr SpecId kReverseRotation{3, 24};
inline constexpr SpecId kWheelIndexed{3, 25};
inline constexpr SpecId kWheelOnCam{3, 26};      // 0 crank, 1 cam
inline constexpr SpecId kKeepFileLobeSeparation{3, 27};  // list: 0 keep the cam file's lobe separation
inline constexpr SpecId kSmoothing{3, 28};       // list: 0 normal, 1 six-point fit, 2 none
inline constexpr SpecId kFileLobeSeparation{3, 30};  // lobe separation of a two-lobe cam file
// First file degree of a cam-file lobe, intake and exhaust.
inline constexpr SpecId kCamFileFirstDegree{3, 31};
inline constexpr SpecId kCamFileFirstDegreeExhaust{3, 32};
inline constexpr SpecId kOperator{3, 33};
inline constexpr SpecId kCamNumber{3, 34};
inline constexpr SpecId kTdcMethod{3, 35};  // list: see TdcMethod limits in setup
inline constexpr SpecId kCamTiming{3, 36};  // the TDC method's cam timing value
inline constexpr SpecId kTdcExtra{3, 37};   // a further value of the electronics frame
inline constexpr SpecId kCamDesign{3, 38};
inline constexpr SpecId kUnitMarker{3, 39};  // "1" inches, "5001" millimetres

// Menu 4.
inline constexpr SpecId kRecordedPoints{4, 0};  // point count of the lobe recorded last

// Menu 5: electronics link and recording.
inline constexpr SpecId kLiftPulsesPerMm{5, 1};  // linear sensor pulses per mm; blank or 0: 1000
inline constexpr SpecId kEncoderLines{5, 3};     // rotary pulses per turn; 0 or less: 2500
inline constexpr SpecId kTesterDescription{5, 5};  // free text, at most 60 characters
inline constexpr SpecId kComPort{5, 6};          // list: port number - 1
inline constexpr SpecId kBoxType{5, 7};          // list: see BoxType

// Menu 6: cam tester specs.
inline constexpr SpecId kLinearDirection{6, 0};  // "~~ 1": the sensor reads reversed
inline constexpr SpecId kEncoderPlace{6, 1};     // "~~1" crank, "~~2" other

// Menu 7: test information.
inline constexpr SpecId kEncoderIndex{7, 0};     // "-999999" until a lobe has been placed
inline constexpr SpecId kCylindersToTest{7, 1};  // list: 0 "All", else that many
inline constexpr SpecId kGrind{7, 2};
inline constexpr SpecId kMeasuredCopy{7, 3};  // "-555": the test carries a measured copy

// Menu 8: cam layout.
inline constexpr SpecId kLayoutCylinders{8, 0};  // list: cylinders - 1
inline constexpr SpecId kLayoutArrangement{8, 1};
inline constexpr SpecId kIntakesPerCylinder{8, 2};
inline constexpr SpecId kExhaustsPerCylinder{8, 3};
inline constexpr SpecId kFiringOrder{8, 4};  // "1-8-4-3-6-5-7-2"
inline constexpr SpecId kOffSpacing{8, 5};   // 1: some cylinders fire off the even spacing
inline constexpr SpecId kOffSpacingCylinders{8, 6};
inline constexpr SpecId kOffSpacingAngle{8, 7};
inline constexpr SpecId kLayoutText{8, 8};      // "F-J-I1-E1-J-..." along the shaft
inline constexpr SpecId kRotationSense{8, 9};   // with (8, 10): which way the encoder counts
inline constexpr SpecId kEncoderAtRear{8, 10};  // 1: the encoder is at the rear end

// Menu 9: cam layout details.
inline constexpr SpecId kBoreGroups{9, 0};  // list: number of lifter-bore-angle groups, 0 to 3
// Group g (1 to 3): angle, cylinder list, applies to (0 both, 1 intake, 2 exhaust).
inline constexpr SpecId BoreGroupAngle(int g) { return {9, 3 * g - 2}; }
inline constexpr SpecId BoreGroupCylinders(int g) { return {9, 3 * g - 1}; }
inline constexpr SpecId BoreGroupAppliesTo(int g) { return {9, 3 * g}; }
inline constexpr int kMaxBoreGroups = 3;

// A named cam layout is the run of specs from (8, 0) through menus 9 and 10.
inline constexpr SpecId kLayoutFirst{8, 0};
inline constexpr int kLayoutValueCount = 95;

// Menu 10: lifter and virtual follower.
inline constexpr SpecId kFollowerType{10, 1};  // above 1: lift simulated by the virtual follower
// The intake items of the follower geometry; the exhaust item is 20 further
// on (FollowerSpec in analysis/virtual_follower.h).
inline constexpr SpecId kBaseCircleDia{10, 0};
inline constexpr SpecId kFollowerDia{10, 2};
inline constexpr SpecId kRollerDia{10, 3};
inline constexpr SpecId kCrownRadius{10, 4};
inline constexpr SpecId kCamPivotAngle{10, 5};
inline constexpr SpecId kCamPivotDistance{10, 6};
inline constexpr SpecId kCamPivotRadius{10, 7};
inline constexpr SpecId kValvePivotAngle{10, 8};
inline constexpr SpecId kValvePivotDistance{10, 9};
inline constexpr SpecId kValvePivotRadius{10, 10};
inline constexpr SpecId kCamLocationAngle{10, 11};
inline constexpr SpecId kCamLocationDistance{10, 12};
inline constexpr SpecId kValveStemDistance{10, 13};
inline constexpr SpecId kValveStemDia{10, 14};
inline constexpr SpecId kRotationDirection{10, 15};  // list: 0 clockwise, 1 counterclockwise
inline constexpr int kExhaustFollowerOffset = 20;
inline constexpr SpecId kExhaustMatchesIntake{10, 39};  // "True" / "False"

inline constexpr const char* kMeasuredCopyMarker = "-555";
inline constexpr const char* kNoEncoderIndex = "-999999";

}  // namespace lobrix
