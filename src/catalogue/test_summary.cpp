#include "catalogue/test_summary.h"

#include <algorithm>

#include "model/test_facts.h"

namespace lobrix {

namespace {

void Summarize(TestSummary& s, const Preferences& prefs, Dialogs& dialogs) {
  s.analysis.currentOutputName = kLobeSummaryOutputName;
  const AnalysisContext ctx{s.test, prefs, s.analysis, dialogs};
  s.failedLobes = SummarizeAllLobes(ctx);
  s.compare = MakeOutput(ctx, OutputMode::Report, "Compare Lobes", 0);
}

}  // namespace

TestSummary SummarizeTestFile(const std::string& path, const ProgramFolder& folder, const Preferences& prefs,
                              Dialogs& dialogs) {
  TestSummary s;
  s.read = ReadTest(TestFileContext{s.test, folder, prefs, dialogs}, ReadMode::Named, path);
  if (s.read.Ok()) Summarize(s, prefs, dialogs);
  return s;
}

TestSummary SummarizeTest(const CamTest& test, const Preferences& prefs, Dialogs& dialogs) {
  TestSummary s;
  s.test = test;
  s.read.status = ReadStatus::Read;
  s.read.version = TestFileVersion::V3_2D;
  Summarize(s, prefs, dialogs);
  return s;
}

namespace {

// In cam-card mode the first two heights of a duration report are the
// intake's and the exhaust's advertised heights; an "Int & Exh" report has
// the intake's events in columns 1 to 3 and the exhaust's in 4 to 6.
constexpr int kIntakeRow = 0;
constexpr int kExhaustRow = 1;

AdvertisedEvents EventsAt(const OutputSeries& o, int row, int firstColumn) {
  return {o.Cell(firstColumn, row), o.Cell(firstColumn + 1, row), o.Cell(firstColumn + 2, row)};
}

}  // namespace

std::vector<AdvertisedEvents> AdvertisedEventsOf(TestSummary& summary, const Preferences& prefs, Dialogs& dialogs) {
  CamTest& test = summary.test;
  std::vector<AdvertisedEvents> events(static_cast<size_t>(std::max(test.lobeCount, 0)));
  const AnalysisContext ctx{test, prefs, summary.analysis, dialogs};
  auto has = [&](int i) { return i >= 0 && i < test.lobeCount && test.Lobe(i).pointCount > 0; };
  auto report = [&](const char* name, int lobe) {
    OutputSeries o = MakeOutput(ctx, OutputMode::Report, name, lobe, true);
    if (o.failed) o.ClearCells();
    return o;
  };
  if (!IsElectronicsTest(test)) {
    // One intake and one exhaust lobe, which the report's kinds choose.
    const OutputSeries o = report("Int & Exh Duration", 0);
    for (int i = 0; i < std::min(test.lobeCount, 2); ++i)
      if (has(i))
        events[static_cast<size_t>(i)] =
            IsIntakeName(test.Lobe(i).name) ? EventsAt(o, kIntakeRow, 1) : EventsAt(o, kExhaustRow, 4);
    return events;
  }
  // A test measured with the electronics is analysed lobe by lobe; where an
  // intake lobe is followed by its exhaust lobe, one report covers both.
  for (int i = 0; i < test.lobeCount; ++i) {
    if (!has(i)) continue;
    const bool intake = IsIntakeName(test.Lobe(i).name);
    if (intake && has(i + 1) && !IsIntakeName(test.Lobe(i + 1).name)) {
      const OutputSeries o = report("Int & Exh Duration", i);
      events[static_cast<size_t>(i)] = EventsAt(o, kIntakeRow, 1);
      const AdvertisedEvents exhaust = EventsAt(o, kExhaustRow, 4);
      if (!exhaust.duration.empty()) {
        events[static_cast<size_t>(i + 1)] = exhaust;
        ++i;
      }
      continue;
    }
    const OutputSeries o = report(intake ? "Int Duration" : "Exh Duration", i);
    events[static_cast<size_t>(i)] = EventsAt(o, intake ? kIntakeRow : kExhaustRow, 1);
  }
  return events;
}

}  // namespace lobrix
