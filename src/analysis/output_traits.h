// What a graph or report name of the output menus asks for. The names
// ("Int & Exh Cam Data", "Exh Duration Report", "Compare Int Lobes",
// "Cam Card", ...) are read here and nowhere else: every other place asks
// these traits.
#pragma once

#include <string>

namespace lobrix {

// Lift at the cam (the tappet) or at the valve (through the rocker).
enum class LiftAt { Cam, Valve };

// The table a report of the name builds.
enum class OutputTable {
  None,               // spec generation and lobe summaries build no table
  PerDegree,          // lift and its derivatives every two wheel degrees
  RawPoints,          // the recorded points as they are ("Raw")
  Durations,          // events at every checking height ("Duration")
  LobeAreas,          // durations and areas at every checking height ("Lobe Area")
  DurationsAndAreas,  // both in one table with a header row per kind (other "Dur" names)
  CompareLobes,       // the summaries of all lobes side by side ("Compare")
  CompareComments,    // their comments ("Compare" with "Comment")
};

struct OutputTraits {
  OutputTable reportTable = OutputTable::PerDegree;  // the table when the name is a report
  LiftAt liftAt = LiftAt::Valve;                      // "Cam" lifts at the cam
  bool namesIntake = false;                           // "Int"
  bool namesExhaust = false;                          // "Exh"
  bool intakeAndExhaust = false;                      // "Int & Exh": an intake block and an exhaust block
  bool exhaustFirst = false;                          // the name starts with "Exh"
  bool perDegreeData = false;                         // "Data": lifts by degree (cam, valve or raw)
  bool camCard = false;                               // "Cam Card", in any case
  bool measuredVelocity = false;                      // "Meas" with "Vel": a narrow spacer column last
  bool allCheckingHeights = false;                    // "Dur" or "Lobe Area": events at every height

  bool IsComparison() const {
    return reportTable == OutputTable::CompareLobes || reportTable == OutputTable::CompareComments;
  }
  // A table of events at the checking heights (durations, areas, the lobe comparison).
  bool IsEventTable() const {
    return reportTable == OutputTable::Durations || reportTable == OutputTable::LobeAreas ||
           reportTable == OutputTable::DurationsAndAreas || IsComparison();
  }
  // An intake table beside an exhaust table ("Int & Exh" names other than comparisons).
  bool IsPairTable() const { return intakeAndExhaust && !IsComparison(); }
};

OutputTraits TraitsOf(const std::string& outputName);

}  // namespace lobrix
