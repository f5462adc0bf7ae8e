// The summary of a test file: the file read as Open reads a test by name,
// every lobe analysed as the lobe summary analyses it, and the Compare Lobes
// table. `lobrix-cli summary` prints it and the catalogue stores it, so both
// give the same figures for the same file.
#pragma once

#include <string>
#include <vector>

#include "analysis/make_output.h"
#include "base/dialogs.h"
#include "base/program_folder.h"
#include "files/test_file.h"
#include "model/cam_test.h"
#include "setup/preferences.h"

namespace lobrix {

// The lobes are summarised under kLobeSummaryOutputName, which concerns both
// lobe kinds, so a lobe that cannot be analysed (a blank lift in the middle)
// says why.
struct TestSummary {
  ReadResult read;               // how the file was read; nothing below is filled unless read.Ok()
  CamTest test;                  // the test as read, with every lobe's summary texts
  AnalysisState analysis;        // the state the analyses ran in
  std::vector<int> failedLobes;  // lobes (by index) whose analysis stopped with defaults
  OutputSeries compare;          // the Compare Lobes table (row 0 the titles)
};

// Messages of the reading and of the analyses go to `dialogs`.
TestSummary SummarizeTestFile(const std::string& path, const ProgramFolder& folder, const Preferences& prefs,
                              Dialogs& dialogs);
// The same for a test held in memory (the current test), which stays as it is.
TestSummary SummarizeTest(const CamTest& test, const Preferences& prefs, Dialogs& dialogs);

// The events of every lobe of a summarised test at its advertised height
// (the cam card's rating: lifter types 0 and 1 at the standard advertised
// lift, others at their lash), as the duration report gives them in cam-card
// mode; one entry per lobe. Texts as the report writes them; all empty for a
// lobe that has none.
struct AdvertisedEvents {
  std::string open, close, duration;
};
std::vector<AdvertisedEvents> AdvertisedEventsOf(TestSummary& summary, const Preferences& prefs, Dialogs& dialogs);

}  // namespace lobrix
