/*
 * Covers the preferences window logic. PreferenceItemDefs describes the list items in window
 * order, and ConvertUserLifts and CheckUserLift handle the six user lift texts in either unit.
 * PreferencesOk applies an edited Preferences copy onto the stored one, but first asks through the
 * dialogs about a unit switch or an alternate data location. A No there reverts that part of the
 * edited copy and keeps the window open. Yes to a unit switch converts the open test's lengths and
 * writes the preferences to the folder.
 */
#include "setup/preferences_form.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "model/spec_ids.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

TEST(PreferencesForm, ListsAsTheWindowShowsThem) {
  auto defs = PreferenceItemDefs(false);
  ASSERT_EQ(defs.size(), 23u);
  // Each item's number equals its position, so item numbers can index the list directly.
  for (size_t i = 0; i < defs.size(); ++i) EXPECT_EQ(defs[i].item, static_cast<int>(i));
  // Item 8 runs from 70% at index 1 to 130% at index 13, which is 60 over 12 steps, 5% apart.
  EXPECT_EQ(defs[8].entries.size(), 14u);
  EXPECT_EQ(defs[8].entries[1], "70%");
  EXPECT_EQ(defs[8].entries[13], "130%");
  EXPECT_EQ(defs[12].entries.size(), 26u);
  EXPECT_EQ(defs[12].entries[25], "Z:");
  EXPECT_EQ(defs[22].entries[4], "None");
  EXPECT_EQ(defs[16].entries[0], ".0010 in");
  // Item 16's first entry changes with the unit: true selects the metric entries.
  EXPECT_EQ(PreferenceItemDefs(true)[16].entries[0], ".025 mm");
}

TEST(PreferencesForm, UserLiftsFollowTheUnit) {
  std::array<std::string, kUserLifts> inches{".050", ".003", ".004", ".006", ".015", ""};
  // .050 × 25.4 = 1.27 mm, and .003 × 25.4 = .0762 is shown as .076. Converting back, .076 / 25.4
  // ≈ .00299 rounds to .003, so a round trip keeps the inch texts. The empty sixth text stays
  // empty.
  auto mm = ConvertUserLifts(inches, true);
  EXPECT_EQ(mm[0], "1.27");
  EXPECT_EQ(mm[1], ".076");
  auto back = ConvertUserLifts(mm, false);
  EXPECT_EQ(back[0], ".050");
  EXPECT_EQ(back[1], ".003");
  EXPECT_NE(DefaultLiftsNote(true).find(".10, .15, .20, .50, .75 and .80 mm  are used"), std::string::npos);
  EXPECT_EQ(DefaultLiftsNote(false),
            "Select Yes, and the program defaults of .003, .004, .006, .015, .020 and .040 inches  are used for "
            "Duration and Lobe Area reports for reporting data.  Select No and the 6 lifts above which you can modify "
            "will be used for these reports.");
}

TEST(PreferencesForm, UserLiftLimits) {
  struct Case {
    const char* typed;
    bool metric;
    bool accepted;
    const char* text;
    const char* warning;
  };
  // The inch limits are .002 to 1.000, and metric allows up to 10.000. A rejected entry falls back
  // to the previous ".040" with a warning. An accepted entry is normalized, so " 0.25" becomes
  // ".25". An empty entry is accepted with no warning.
  const Case cases[] = {
      {".001", false, false, ".040", "Lift = .001.  Value must be between .002 and 1.000 ."},
      {"1.5", false, false, ".040", "Lift = 1.5.  Value must be between .002 and 1.000 ."},
      {"1.5", true, true, "1.5", ""},
      {"12", true, false, ".040", "Lift = 12.  Value must be between .002 and 10.000 ."},
      {" 0.25", false, true, ".25", ""},
      {"", false, true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LeaveCheckResult r = CheckUserLift(c.typed, ".040", c.metric);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.warning, c.warning);
  }
}

struct OkFixture {
  TempDir dir;
  ProgramFolder folder{dir.Root()};
  ScriptedDialogs dialogs;
  CamTest test;
  Preferences stored;
  Preferences edited;
  std::array<std::string, kUserLifts> liftsBefore{".050", ".003", ".004", ".006", ".015", ".020"};

  // The measured copy is taken at lift .200 and the current point is then lowered to .100, so the
  // conversion of each can be checked apart. The edited copy switches to metric with converted
  // lifts while the stored copy keeps inches.
  OkFixture() {
    test.testName = "SBC-1";
    test.SetSpec(kValveLash, ".010");
    test.SetSpec(kValveLash.Exhaust(), "-9999");
    test.SetSpec(kFollowerType, "3");
    test.SetSpec(kMeasuredCopy, kMeasuredCopyMarker);
    test.Lobe(0).SetPointCount(1);
    test.Lobe(0).Point(1) = {"10", ".200"};
    test.MakeMeasuredCopy();
    test.Lobe(0).Point(1) = {"10", ".100"};
    stored.userLiftTexts = liftsBefore;
    edited = stored;
    edited.metric = true;
    edited.userLiftTexts = ConvertUserLifts(liftsBefore, true);
  }
  // liftsBefore is passed so that a declined unit switch can put back the inch texts.
  PreferencesOkResult Ok() { return PreferencesOk(stored, edited, liftsBefore, folder, test, dialogs); }
};

TEST(PreferencesOk, UnitChangeConvertsTheTestAndWritesPref) {
  OkFixture f;
  f.dialogs.ExpectQuestion("Are you sure you want to switch from English to Metric units?", Answer::Yes);
  PreferencesOkResult r = f.Ok();
  EXPECT_TRUE(r.close);
  EXPECT_TRUE(r.unitChanged);
  EXPECT_EQ(
      f.dialogs.Transcript()[0].text,
      "Are you sure you want to switch from English to Metric units?\r\rThis will cause all the lift data for the "
      "current Test File SBC-1, and all files you 'Open' from the Library that were saved in English units, to "
      "be converted to Metric units of Lift.\r\rIf you are not sure, click on 'No' now.");
  EXPECT_EQ(f.dialogs.Transcript()[0].title, "Switch from English to Metric Units?");
  EXPECT_TRUE(f.stored.metric);
  EXPECT_EQ(f.stored.userLiftTexts[0], "1.27");
  // .010 in × 25.4 = .254, shown as ".25". The lifts .100 and .200 become 2.54 and 5.08.
  EXPECT_EQ(f.test.Spec(kValveLash), ".25");
  EXPECT_EQ(f.test.Spec(kValveLash.Exhaust()), "-9999");  // a blank stays blank
  EXPECT_EQ(f.test.Spec(kFollowerType), "3");             // the follower type is no length
  EXPECT_EQ(f.test.Lobe(0).Point(1).lift, "2.54");
  EXPECT_EQ(f.test.Lobe(0).measured[1].lift, "5.08");  // the measured copy too
  Preferences read;
  // The written preferences hold the new unit and the converted lifts.
  ASSERT_TRUE(ReadPreferences(f.folder, read));
  EXPECT_TRUE(read.metric);
  EXPECT_EQ(read.userLiftTexts[0], "1.27");
}

TEST(PreferencesOk, NoToTheUnitKeepsEverythingAndTheWindowOpen) {
  OkFixture f;
  // After a No, the edited copy goes back to inches and the earlier lift texts, the stored copy
  // and the test are untouched, and no preferences file is written.
  f.dialogs.ExpectQuestion("Are you sure you want to switch", Answer::No);
  PreferencesOkResult r = f.Ok();
  EXPECT_FALSE(r.close);
  EXPECT_FALSE(f.edited.metric);
  EXPECT_EQ(f.edited.userLiftTexts, f.liftsBefore);
  EXPECT_FALSE(f.stored.metric);
  EXPECT_EQ(f.test.Spec(kValveLash), ".010");
  EXPECT_FALSE(FileExists(f.folder.Path("pref")));
  // The second OK, without the switch, goes through.
  r = f.Ok();
  EXPECT_TRUE(r.close);
  EXPECT_FALSE(r.unitChanged);
  EXPECT_TRUE(f.dialogs.AllAnswered());
}

TEST(PreferencesOk, AlternateLocationQuestions) {
  OkFixture f;
  f.edited.metric = false;
  // Turning the alternate location on brings up a warning question. No sets the item back to 0 and
  // keeps the window open.
  f.edited.SetItem(Preferences::UseAlternateLocation, 1);
  f.edited.alternatePath = "/srv/cams";
  f.dialogs.ExpectQuestion("", Answer::No);
  EXPECT_FALSE(f.Ok().close);
  EXPECT_EQ(f.edited.Item(Preferences::UseAlternateLocation), 0);
  EXPECT_EQ(f.dialogs.Transcript()[0].title, "Major Errors Are Possible if You Continue!");
  EXPECT_EQ(f.dialogs.Transcript()[0].text,
            "You have selected to now use the Alternate Location for your data files, including:\r\r    Test Library "
            "(the CAMDATA folder and all subfolders)\r\rUnless you have copied these folders to the new path of   "
            "/srv/cams  (or will do so immediately after quitting the program soon), you will produce MAJOR ERRORS "
            "when saving or opening files.\r\rDo you still want to keep this change?");

  // Already on, only the path changed.
  f.stored.SetItem(Preferences::UseAlternateLocation, 1);
  f.stored.alternatePath = "/old";
  f.edited.SetItem(Preferences::UseAlternateLocation, 1);
  f.dialogs.ExpectQuestion("use the Alternate Location /srv/cams instead of the /old Location for your", Answer::Yes);
  EXPECT_TRUE(f.Ok().close);
  EXPECT_EQ(f.stored.alternatePath, "/srv/cams");
  EXPECT_TRUE(f.dialogs.AllAnswered());
}

}  // namespace
}  // namespace lobrix
