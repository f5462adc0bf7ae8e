/*
 * Reads an output menu name into OutputTraits by substring tests; most words match
 * case-sensitively, but the "Exh" prefix and "Cam Card" are tested on an upper-cased copy.
 */
#include "analysis/output_traits.h"

#include "base/text.h"

namespace lobrix {

namespace {

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

OutputTable TableOf(const std::string& name) {
  // "Compare" is tested first, so a comparison name that also holds "Raw" or "Dur" still picks a
  // comparison table.
  if (Has(name, "Compare")) return Has(name, "Comment") ? OutputTable::CompareComments : OutputTable::CompareLobes;
  if (Has(name, "Raw")) return OutputTable::RawPoints;
  if (Has(name, "Duration")) return OutputTable::Durations;
  if (Has(name, "Lobe Area")) return OutputTable::LobeAreas;
  // This must come after the "Duration" test, since "Duration" contains "Dur": "Exh Duration
  // Report" gives Durations.
  if (Has(name, "Dur")) return OutputTable::DurationsAndAreas;
  return OutputTable::PerDegree;
}

}  // namespace

OutputTraits TraitsOf(const std::string& outputName) {
  const std::string& n = outputName;
  OutputTraits t;
  t.reportTable = TableOf(n);
  t.liftAt = Has(n, "Cam") ? LiftAt::Cam : LiftAt::Valve;
  t.namesIntake = Has(n, "Int");
  t.namesExhaust = Has(n, "Exh");
  t.intakeAndExhaust = Has(n, "Int & Exh");
  t.perDegreeData = Has(n, "Data");
  const std::string upper = ToUpperAscii(n);
  // rfind starting at position 0 matches only a prefix.
  t.exhaustFirst = upper.rfind("EXH", 0) == 0;
  t.camCard = Has(upper, "CAM CARD");
  t.measuredVelocity = Has(n, "Meas") && Has(n, "Vel");
  t.allCheckingHeights = Has(n, "Dur") || Has(n, "Lobe Area");
  return t;
}

}  // namespace lobrix
