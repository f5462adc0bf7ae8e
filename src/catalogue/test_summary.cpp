#include "catalogue/test_summary.h"

#include "model/test_facts.h"

namespace lobrix {

TestSummary SummarizeTestFile(const std::string& path, const ProgramFolder& folder, const Preferences& prefs,
                              Dialogs& dialogs) {
  TestSummary s;
  s.read = ReadTest(TestFileContext{s.test, folder, prefs, dialogs}, ReadMode::Named, path);
  if (!s.read.Ok()) return s;
  s.analysis.currentOutputName = kSummaryOutputName;
  const AnalysisContext ctx{s.test, prefs, s.analysis, dialogs};
  s.failedLobes = SummarizeAllLobes(ctx);
  s.compare = MakeOutput(ctx, OutputMode::Report, "Compare Lobes", 0);
  return s;
}

AdvertisedEvents AdvertisedEventsOf(TestSummary& summary, const Preferences& prefs, Dialogs& dialogs, int lobe) {
  AdvertisedEvents e;
  if (lobe < 0 || lobe >= summary.test.lobeCount || summary.test.Lobe(lobe).pointCount <= 0) return e;
  const bool intake = IsIntakeName(summary.test.Lobe(lobe).name);
  const AnalysisContext ctx{summary.test, prefs, summary.analysis, dialogs};
  // A test measured with the electronics is analysed lobe by lobe; the
  // others hold one lobe of each kind, which the report's kind chooses.
  const int asked = IsElectronicsTest(summary.test) ? lobe : 0;
  OutputSeries o = MakeOutput(ctx, OutputMode::Report, intake ? "Int Duration" : "Exh Duration", asked, true);
  if (o.failed) return e;
  // In cam-card mode the first two heights are the intake's and the
  // exhaust's advertised heights.
  const int row = intake ? 0 : 1;
  e.height = o.Cell(0, row);
  e.open = o.Cell(1, row);
  e.close = o.Cell(2, row);
  e.duration = o.Cell(3, row);
  return e;
}

}  // namespace lobrix
