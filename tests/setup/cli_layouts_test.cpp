// lobrix-cli layouts, run as a user would on a fresh program folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/program_folder.h"
#include "setup/cam_layouts.h"
#include "support/cli_run.h"

namespace lobrix {
namespace {

TEST(CliLayouts, ListsExampleAndUserLayoutsWithTheirLobes) {
  TempDir home;
  // The first run fills the "prog" folder under home with the program files, so the example file
  // is there to copy a layout from.
  ASSERT_EQ(RunCli(home, {"layouts"}).status, 0);  // populates the program folder
  ProgramFolder folder(home.Path("prog"));
  LayoutRecord mine = *FindLayout(folder, "Single Cylinder");
  mine.name = "My Kart";
  // Stores a copy of an example under a new name as a user layout; an empty string means it was
  // stored.
  ASSERT_EQ(StoreUserLayout(folder, mine), "");

  CliRun r = RunCli(home, {"layouts", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto a = nlohmann::json::parse(r.out);
  // Examples come first and the user layout is last. The V8's cylinder 8 intake offset, -45,
  // matches the even-firing offsets checked in cylinder_offsets_test.
  ASSERT_GE(a.size(), 9u);
  const auto& sbc = a[0];
  EXPECT_EQ(sbc["name"], "Chevrolet Small Block V8");
  EXPECT_EQ(sbc["source"], "example");
  EXPECT_EQ(sbc["cylinders"], 8);
  EXPECT_EQ(sbc["firingOrder"], "1-8-4-3-6-5-7-2");
  EXPECT_EQ(sbc["lobes"].size(), 16u);
  EXPECT_EQ(sbc["lobes"][0], "I 1");
  EXPECT_EQ(sbc["offsets"][7]["intake"], -45.0);
  const auto& kart = a.back();
  EXPECT_EQ(kart["name"], "My Kart");
  EXPECT_EQ(kart["source"], "user");
  // The user layout's lobe labels use a different form from the V8's "I 1".
  EXPECT_EQ(kart["lobes"], (nlohmann::json{"Int #1", "Exh #1"}));

  CliRun text = RunCli(home, {"layouts"});
  EXPECT_NE(text.out.find("My Kart (user): 1 cylinders, firing order 1\n  lobes: Int #1, Exh #1\n"), std::string::npos);
  // An output option the command does not know, here --csv, ends the run with status 1.
  EXPECT_EQ(RunCli(home, {"layouts", "--csv"}).status, 1);
}

}  // namespace
}  // namespace lobrix
