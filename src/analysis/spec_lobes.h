// Lobes created from cam specs: an intake and an exhaust lobe synthesised
// from the opening and closing events, the lobe lift and the lifter type of
// the Test/Cam setup with an empirical lobe-shape model, then analysed and
// regenerated until lift, centerline and duration match the specs.
#pragma once

#include <string>
#include <vector>

#include "analysis/lobe_analysis.h"

namespace lobrix {

// The normalised lobe curve of the model.
double SpecLobeCurve(double t);

// How hard the profile rises for a lifter type list index and lift
// parameter, at most 0.12.
double ProfileAggressiveness(int profile, double r80);

// Type-3 mode first measures the duration of the unshaped curve at the seat
// height and narrows the events to it.
enum class SpecLobeMode { Normal, SeatEvents };

struct SpecLobeRequest {
  double lift = 0;        // inches of tappet lift
  double duration = 0;    // wheel degrees
  double centerline = 0;  // centerline parameter: duration / 2 - opening
  int step = 2;           // wheel degrees per value
  double rockerRatio = 1;
  double height = 0;  // inches
  int profile = 0;    // lifter type list index
  double lash = 0;    // inches
  SpecLobeMode mode = SpecLobeMode::Normal;
  double opening = 0;
  double closing = 0;
};

struct SpecLobe {
  bool ok = false;
  std::string problem;       // why no lobe could be made
  std::vector<double> lift;  // a(0), a(1), ... inches
  int span = 0;              // wheel degrees
  // The wheel degree a(0) belongs at when the lobe is centred on 180 plus
  // the centerline parameter.
  double firstDegree = 0;
  // Seat-event mode: the duration at the seat height and the narrowed events.
  double duration = 0;
  double opening = 0;
  double closing = 0;
};

SpecLobe GenerateSpecLobe(const SpecLobeRequest& request);

// The lift spec checks every generation needs; empty when the inputs can
// make a lobe.
std::string SpecLobeProblem(const SpecLobeRequest& request);

// Created lobes have one point per cam degree: two wheel degrees.
inline constexpr int kSpecLobeStep = 2;
// Why a degree step can not make lobes from specs; empty for the one that can.
std::string SpecLobeStepProblem(int step);

struct SpecLobesResult {
  bool ok = true;
  std::vector<std::string> problems;
  // Lobes made that miss their specs after the last pass (lift by more than
  // .001 in, duration or an event at the rated height by more than 1
  // degree), one warning each, as shown.
  std::vector<std::string> misses;
  int passes[2] = {0, 0};  // generations made, by LobeKind
};

// Builds lobe 1 (exhaust) and then lobe 0 (intake) of a test whose data come
// from cam specs, at most four generations each, and leaves their analysed
// results in ctx.state. The passes measure each lobe at the height its type
// rates the events at (.050, .040 or the seat). A kind whose specs cannot
// make a lobe keeps its points and is named in a message; a lobe that
// misses its specs is named in a warning. The measured centerlines, the
// advance and the duration of the events are written into the specs.
SpecLobesResult CreateLobesFromSpecs(const AnalysisContext& ctx, int step = 2);

}  // namespace lobrix
