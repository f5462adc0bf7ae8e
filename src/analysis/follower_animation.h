// One frame of the valve-train animation per call: where the cam, the
// follower or rocker and the valve are at a cam degree, and the texts shown
// beside the picture. The window only paints what a frame holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/virtual_follower.h"

namespace lobrix {

struct FollowerFrame {
  int degree = 0;
  double camLift = 0;
  double valveLift = 0;
  double ratio = 0;
  FollowerClass cls = FollowerClass::Roller;
  std::vector<Point2> outline;  // the cam profile, turned to the degree
  Point2 camCentre;
  Point2 contact;
  double baseRadius = 0;
  // Translating followers: the roller or crown centre on the axis x = 0.
  Point2 followerCentre;
  double followerRadius = 0;
  double faceHalfWidth = 0;
  // Rockers: the arm from the pivot (0, 0) to its two pads, and the valve.
  Point2 camPad;
  Point2 valvePad;
  double camPadRadius = 0;
  double valvePadRadius = 0;
  Point2 valveAxis;
  double valveStemDia = 0;
  // The four texts: "Deg: ", "Cam Lift: ", "Valve Lift: ", "Instaneous RAR: ".
  std::vector<std::string> texts;
};

class FollowerAnimation {
 public:
  // Solves the lobe's valve train; false (with nothing to show) when its
  // readings cannot be resampled or the geometry fails.
  bool Load(const CamTest& test, int lobeIndex, LiftUnit unit);
  bool Loaded() const { return solver_.has_value(); }
  // Degree k of 0..359 (others wrap).
  FollowerFrame Frame(int degree) const;

 private:
  std::optional<FollowerSolver> solver_;
  std::vector<double> measured_;
  double firstDegree_ = 0;
};

// The animation's list name of a lobe: "Intake " or "Exhaust " (by a
// leading "E") and what follows the first blank; a name without a blank as
// it is.
std::string AnimationLobeName(const std::string& name);

}  // namespace lobrix
