// Every graph and report name the output menus offer, read once into its
// traits: a name the menus add without a row here fails.
#include "analysis/output_traits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace lobrix {
namespace {

// The entries of the list `listName` of an installed menu file.
std::vector<std::string> MenuList(const std::string& file, const std::string& listName) {
  // Reads from the installed data directory's CALC folder, so the test checks the menu files that
  // ship rather than a copy kept with the tests.
  std::ifstream in(std::string(LOBRIX_INSTALL_DATA) + "/CALC/" + file);
  std::string line;
  while (std::getline(in, line)) {
    // Drops a trailing carriage return so files saved with CRLF line endings still match the list
    // name exactly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != listName) continue;
    // The line after the list name holds the count of entries; std::stoi throws if that line is
    // not a number, which ends the test with an error.
    std::getline(in, line);
    const int count = std::stoi(line);
    std::vector<std::string> names;
    // Stops at the count or at end of file, whichever comes first, so a short file gives fewer
    // names and fails the size checks below.
    for (int i = 0; i < count && std::getline(in, line); ++i) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      names.push_back(line);
    }
    return names;
  }
  // A list name that is never found yields an empty list, which the size assertions then report.
  return {};
}

// One row of expected traits; the field order matches the column header inside Table, which the
// aggregate initialisers rely on.
struct Expected {
  OutputTable table;
  LiftAt liftAt;
  bool intake, exhaust, both, exhaustFirst, camCard, allHeights, eventTable;
};

// Short aliases keep each table row on one line.
constexpr auto PD = OutputTable::PerDegree;
constexpr auto C = LiftAt::Cam;
constexpr auto V = LiftAt::Valve;

// Built once on first use and shared by every lookup; keys must match the menu text exactly,
// spaces and ampersands included.
const std::map<std::string, Expected>& Table() {
  static const std::map<std::string, Expected> table{
      //                              table                       lift  Int    Exh    both   ExhFst card   allH   events
      {"Int Cam Data", {PD, C, true, false, false, false, false, false, false}},
      {"Int & Exh Cam Data", {PD, C, true, true, true, false, false, false, false}},
      {"Exh Cam Data", {PD, C, false, true, false, true, false, false, false}},
      {"Int Valve Data", {PD, V, true, false, false, false, false, false, false}},
      {"Int & Exh Valve Data", {PD, V, true, true, true, false, false, false, false}},
      {"Exh Valve Data", {PD, V, false, true, false, true, false, false, false}},
      {"Int & Exh Duration Report", {OutputTable::Durations, V, true, true, true, false, false, true, true}},
      {"Int Duration Report", {OutputTable::Durations, V, true, false, false, false, false, true, true}},
      {"Exh Duration Report", {OutputTable::Durations, V, false, true, false, true, false, true, true}},
      {"Int & Exh Lobe Area Report", {OutputTable::LobeAreas, V, true, true, true, false, false, true, true}},
      {"Int & Exh LArea+Dur Report",
       {OutputTable::DurationsAndAreas, V, true, true, true, false, false, true, true}},
      {"Compare Lobes", {OutputTable::CompareLobes, V, false, false, false, false, false, false, true}},
      {"Compare Int Lobes", {OutputTable::CompareLobes, V, true, false, false, false, false, false, true}},
      {"Compare Exh Lobes", {OutputTable::CompareLobes, V, false, true, false, false, false, false, true}},
      {"Compare Comments", {OutputTable::CompareComments, V, false, false, false, false, false, false, true}},
      {"Int & Exh Raw Data", {OutputTable::RawPoints, V, true, true, true, false, false, false, false}},
      {"Cam Card", {PD, C, false, false, false, false, true, false, false}},
  };
  return table;
}

TEST(OutputTraits, EveryNameOfTheOutputMenusIsReadAsItsTableSays) {
  std::vector<std::string> names = MenuList("report.CLC", "cmbReport Type");
  const std::vector<std::string> graphs = MenuList("graph.CLC", "cmbGraph Type");
  // Pinning both counts (17 reports, 6 graphs) makes a name added to or dropped from either menu
  // fail here before the lookups run.
  ASSERT_EQ(names.size(), 17u);
  ASSERT_EQ(graphs.size(), 6u);
  names.insert(names.end(), graphs.begin(), graphs.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto row = Table().find(name);
    // ASSERT returns from the whole test, so the first name without a row stops the remaining
    // names from being checked.
    ASSERT_NE(row, Table().end()) << "an output name without its expected traits";
    const Expected& e = row->second;
    const OutputTraits t = TraitsOf(name);
    EXPECT_EQ(t.reportTable, e.table);
    EXPECT_EQ(t.liftAt, e.liftAt);
    EXPECT_EQ(t.namesIntake, e.intake);
    EXPECT_EQ(t.namesExhaust, e.exhaust);
    EXPECT_EQ(t.intakeAndExhaust, e.both);
    EXPECT_EQ(t.exhaustFirst, e.exhaustFirst);
    EXPECT_EQ(t.camCard, e.camCard);
    EXPECT_EQ(t.allCheckingHeights, e.allHeights);
    EXPECT_EQ(t.IsEventTable(), e.eventTable);
    // The comparison flag is not stored in the table; it is expected exactly for the two
    // comparison table kinds.
    EXPECT_EQ(t.IsComparison(),
              e.table == OutputTable::CompareLobes || e.table == OutputTable::CompareComments);
    // A pair table is expected for every row naming both lobes unless it is a comparison.
    EXPECT_EQ(t.IsPairTable(), e.both && !t.IsComparison());
  }
}

// Names that no menu offers but that the program still passes to TraitsOf.
TEST(OutputTraits, NamesOutsideTheMenus) {
  // The lobe summaries and the measured-velocity spacer column.
  const OutputTraits summary = TraitsOf("Int & Exh Lobe Summary");
  EXPECT_EQ(summary.reportTable, OutputTable::PerDegree);
  EXPECT_FALSE(summary.allCheckingHeights);
  EXPECT_TRUE(TraitsOf("Int Meas Vel").measuredVelocity);
  EXPECT_FALSE(TraitsOf("Int Valve Data").measuredVelocity);
  // Lower-case spellings are expected to give the same traits as the menu spellings.
  EXPECT_TRUE(TraitsOf("cam card").camCard);
  EXPECT_TRUE(TraitsOf("exh valve data").exhaustFirst);
}

}  // namespace
}  // namespace lobrix
