// Process-wide results of the analysis that screens share: the latest
// results per lobe kind, the name of the current output, the output choices
// and what the analysis keeps with each lobe between calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "analysis/output_choices.h"
#include "model/test_facts.h"

namespace lobrix {

inline constexpr int kOutOfLineSlots = 20;
inline constexpr int kAnalysisLobes = 50;

// Latest results of one lobe kind (written by every MakeOutput analysis).
struct KindResults {
  double centerline = 0;
  double startDeg = 0;
  double openIndex = 0;   // checking-height slot 6
  double closeIndex = 0;  // checking-height slot 6
  double area = 0;
  double maxLift = 0;
  bool valid = false;   // set once a lobe of this kind has been analysed
  bool failed = false;  // the latest analysis of this kind stopped with defaults
};

using OutOfLineList = std::array<std::int16_t, kOutOfLineSlots>;

struct AnalysisState {
  // Name of the graph or report chosen last; the analysis takes its scope
  // and message choice from it.
  std::string currentOutputName;

  // Set while the main screen makes its first automatic analysis of a test:
  // the data messages of the analysis are not shown.
  bool quiet = false;

  std::array<KindResults, 2> kindResults{};  // by LobeKind
  KindResults& Kind(LobeKind k) { return kindResults[static_cast<size_t>(k)]; }
  const KindResults& Kind(LobeKind k) const { return kindResults[static_cast<size_t>(k)]; }

  OutputChoices choices;

  // Per lobe: point numbers of out-of-line hand points (0 = empty slot) of
  // its latest analysis, and the high-acceleration flag of its latest
  // summary.
  std::array<OutOfLineList, kAnalysisLobes> outOfLine{};
  std::array<bool, kAnalysisLobes> highAccels{};

  // Tags of the out-of-line messages shown since the program started,
  // each followed by a blank.
  std::string shownOutOfLineTags;

  // Per lobe kind: the short-span message was shown since the warnings were
  // last cleared. The main screen analyses both lobes at every committed
  // entry; an empty lobe would otherwise say so at every keystroke.
  std::array<bool, 2> shortSpanShown{};

  // Graphs and Reports clear the record, so their first output warns again.
  void ClearShownWarnings() {
    shownOutOfLineTags.clear();
    shortSpanShown.fill(false);
  }
};

}  // namespace lobrix
