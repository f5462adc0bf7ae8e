/*
 * Exercises the cam layout store, where example layouts and user layouts each live in their own
 * file inside a program folder. ReadLayouts reads either file and converts an old-format user file
 * in place. ListLayouts puts the examples before the user layouts, and CamDesignEntries turns that
 * list into the 'Cam Design' choices. Saving, deleting and choosing a design talk to the user
 * through ScriptedDialogs, whose inputs and answers must be queued before the call that asks for
 * them. Each LayoutFolder gives a test a temporary folder that already holds two example layouts.
 */
#include "setup/cam_layouts.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "model/lobe_naming.h"
#include "setup/cylinder_offsets.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Builds a layout with every value "0" except a few slots: the cylinder slot, slot 1, the firing
// order in slot 4, and a layout text in slot 8 with one intake and one exhaust lobe token per
// cylinder. The name is used as given, so an empty name works for layouts that are only applied to
// a test.
LayoutRecord Record(const std::string& name, const std::string& firingOrder) {
  LayoutRecord r;
  r.name = name;
  r.values.fill("0");
  r.values[0] = "3";  // four cylinders
  r.values[1] = "3";
  r.values[4] = firingOrder;
  r.values[8] = "F-J-I1-E1-J-I2-E2-J-I3-E3-J-I4-E4-J";
  return r;
}

struct LayoutFolder {
  TempDir dir;
  ProgramFolder folder{dir.Root()};
  ScriptedDialogs dialogs;

  // Writes the two example layouts before each test runs; the tests treat an empty returned string
  // from a write as success.
  LayoutFolder() {
    EXPECT_EQ(WriteLinesAtomic(folder.Path(kExampleLayoutsFile),
                               LayoutFileLines({Record("Inline Four", "1-3-4-2"), Record("Boxer Four", "1-4-3-2")})),
              "");
  }
  // Replaces the whole user layout file with exactly these records, in this order.
  void UserLayouts(const std::vector<LayoutRecord>& records) {
    EXPECT_EQ(WriteLinesAtomic(folder.Path(kUserLayoutsFile), LayoutFileLines(records)), "");
  }
  // Reads the names back through ReadLayouts, so they come out in file order and show where a save
  // or delete put a record.
  std::vector<std::string> UserNames() const {
    std::vector<std::string> names;
    for (const auto& r : ReadLayouts(folder, kUserLayoutsFile)) names.push_back(r.name);
    return names;
  }
};

// Builds an old-format user file: the header "v3.2~ 001", then for each layout its name and 95
// values "v1" to "v95", except the sixth value, which is a lowercase layout text.
TEST(CamLayouts, OldFileIsConvertedOnceAndKeepsItsNames) {
  LayoutFolder f;
  std::vector<std::string> lines{"v3.2~ 001"};
  for (const char* name : {"Old V8", "Old Six"}) {
    lines.push_back(name);
    for (int v = 1; v <= 95; ++v) lines.push_back(v == 6 ? "f-b-i1-e1-b-g-i2-e2-b" : "v" + std::to_string(v));
  }
  EXPECT_EQ(WriteLinesAtomic(f.folder.Path(kUserLayoutsFile), lines), "");

  // Reading converts the file in place. From the second old value on, each value moves three slots
  // later: v2 goes to slot 4, v6 to 8, v20 to 22 and v92 to 94. Slots 1 and 3 read "0", and the
  // layout text comes back uppercased.
  std::vector<LayoutRecord> records = ReadLayouts(f.folder, kUserLayoutsFile);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].name, "Old Six");
  const auto& v = records[0].values;
  EXPECT_EQ(v[0], "v1");
  EXPECT_EQ(v[1], "0");
  EXPECT_EQ(v[3], "0");
  EXPECT_EQ(v[4], "v2");
  EXPECT_EQ(v[8], "F-J-I1-E1-J-G-I2-E2-J");  // the layout text, its bays now journals
  EXPECT_EQ(v[22], "v20");
  EXPECT_EQ(v[94], "v92");  // the old last three values are gone

  std::string rewritten = *ReadFileBytes(f.folder.Path(kUserLayoutsFile));
  EXPECT_EQ(SplitLines(rewritten).front(), "v3.2~ 002");
  // 193 lines: the header, then two layouts of 96 lines each, a name plus 95 values.
  EXPECT_EQ(SplitLines(rewritten).size(), 1u + 2u * 96u);
  // Read again, nothing changes.
  ReadLayouts(f.folder, kUserLayoutsFile);
  // The rewritten header now ends in "002", so the second read does not convert again and the
  // bytes stay identical.
  EXPECT_EQ(*ReadFileBytes(f.folder.Path(kUserLayoutsFile)), rewritten);
}

// A header that is not the old one is read as it stands, here as one record, and the file is never
// rewritten.
TEST(CamLayouts, UnknownHeaderLeavesTheFileAlone) {
  LayoutFolder f;
  const std::string bytes = "something else\r\nName\r\n1\r\n";
  EXPECT_EQ(WriteFileAtomic(f.folder.Path(kUserLayoutsFile), bytes), "");
  ASSERT_EQ(ReadLayouts(f.folder, kUserLayoutsFile).size(), 1u);
  EXPECT_EQ(*ReadFileBytes(f.folder.Path(kUserLayoutsFile)), bytes);
}

TEST(CamLayouts, ListLoadAndTheCamDesignEntries) {
  LayoutFolder f;
  f.UserLayouts({Record("Mine", "1-2-4-3")});
  // The examples come first, in file order, and exampleCount tells callers where the user layouts
  // begin.
  LayoutNames names = ListLayouts(f.folder);
  EXPECT_EQ(names.names, (std::vector<std::string>{"Inline Four", "Boxer Four", "Mine"}));
  EXPECT_EQ(names.exampleCount, 2);
  // "Custom" sits at index 0, ahead of the names, so "Mine" is index 3. FindDesign trims the name
  // and ignores case, and returns -1 when nothing matches. FindLayout also ignores case.
  auto entries = CamDesignEntries(names);
  EXPECT_EQ(entries.front(), "Custom");
  EXPECT_EQ(FindDesign(entries, "  mine "), 3);
  EXPECT_EQ(FindDesign(entries, "Yours"), -1);
  auto found = FindLayout(f.folder, "BOXER FOUR");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->values[4], "1-4-3-2");
}

TEST(CamLayouts, SaveRefusesExampleNamesAndAsksBeforeOverwriting) {
  LayoutFolder f;
  CamTest t;
  // Copies the record's values into the test's specs, so SaveLayoutAs has specs to store.
  ApplyLayout(Record("", "1-2-3-4"), t);

  // Both "custom", the first design entry, and an example name match once trimmed and compared
  // without case. Each is refused with a message and no question.
  for (const char* taken : {"custom", "inline FOUR "}) {
    SCOPED_TRACE(taken);
    f.dialogs.ExpectInput("Enter the name for this set of specs", taken);
    EXPECT_FALSE(SaveLayoutAs(f.folder, t, f.dialogs));
    EXPECT_EQ(f.dialogs.Messages().back(),
              "This name is already being used as an Example 'Cam Type' and can not be used.  Try saving again to a "
              "different name.");
  }
  // An all-blank name counts as a cancel: SaveLayoutAs returns false and no user file is created.
  f.dialogs.ExpectInput("", "   ");  // blank cancels
  EXPECT_FALSE(SaveLayoutAs(f.folder, t, f.dialogs));
  EXPECT_FALSE(FileExists(f.folder.Path(kUserLayoutsFile)));

  // A name that is already saved triggers an overwrite question. No keeps the stored values. Yes
  // removes the old "Race" and appends the new record under the typed spelling "race", so it moves
  // to the end.
  f.UserLayouts({Record("First", "1"), Record("Race", "1"), Record("Last", "1")});
  f.dialogs.ExpectInput("", "race");
  f.dialogs.ExpectQuestion("This name (race) already exists.", Answer::No);
  EXPECT_FALSE(SaveLayoutAs(f.folder, t, f.dialogs));
  EXPECT_EQ(f.dialogs.Messages().back(), "Choose a different name for saving these specs.");
  // The second-to-last transcript entry is the overwrite question; the last one is the message
  // that follows the No.
  EXPECT_EQ(f.dialogs.Transcript()[f.dialogs.Transcript().size() - 2].title, "Overwrite Existing Specs for this Name?");
  EXPECT_EQ(FindLayout(f.folder, "Race")->values[4], "1");

  f.dialogs.ExpectInput("", "race");
  f.dialogs.ExpectQuestion("", Answer::Yes);
  EXPECT_EQ(SaveLayoutAs(f.folder, t, f.dialogs), "race");
  EXPECT_EQ(f.UserNames(), (std::vector<std::string>{"First", "Last", "race"}));
  EXPECT_EQ(FindLayout(f.folder, "Race")->values[4], "1-2-3-4");
  EXPECT_TRUE(f.dialogs.AllAnswered());
}

TEST(CamLayouts, DeleteFlow) {
  LayoutFolder f;
  // With no user file, deleting is refused at once, because example layouts never count as
  // deletable.
  EXPECT_FALSE(BeginDeleteLayout(f.folder, f.dialogs));
  EXPECT_EQ(f.dialogs.Messages().back(),
            "There are no Layouts that you have saved (other than Example Layouts which are provided with the program) "
            "to be deleted.");

  f.UserLayouts({Record("A", "1"), Record("B", "1"), Record("C", "1")});
  EXPECT_TRUE(BeginDeleteLayout(f.folder, f.dialogs));
  // Only user layouts are offered, after a "Cancel Deleting" entry at index 0.
  EXPECT_EQ(DeletePickEntries(f.folder), (std::vector<std::string>{"Cancel Deleting", "A", "B", "C"}));

  // The picked name is compared with the current design without case, so "B" against "b" is
  // refused without a question and the list stays shown.
  EXPECT_EQ(PickLayoutToDelete(f.folder, "B", "b", f.dialogs), DeletePick::KeepList);
  EXPECT_EQ(f.dialogs.Messages().back(), "You can not delete the Layout you are currently using.");

  f.dialogs.ExpectQuestion("Delete Layout: A", Answer::No);
  // No keeps the list shown and adds a hint. Cancel hides the list. Neither deletes anything.
  EXPECT_EQ(PickLayoutToDelete(f.folder, "A", "B", f.dialogs), DeletePick::KeepList);
  EXPECT_EQ(f.dialogs.Messages().back(),
            "Click on another layout to delete it, or choose the top choice of 'Cancel Deleting'.");
  f.dialogs.ExpectQuestion("Delete Layout: A", Answer::Cancel);
  EXPECT_EQ(PickLayoutToDelete(f.folder, "A", "B", f.dialogs), DeletePick::HideList);
  EXPECT_EQ(f.UserNames().size(), 3u);

  // The design in use is found again by name after the list shrinks.
  auto before = CamDesignEntries(ListLayouts(f.folder));
  // "B" is at index 4 (Custom, two examples, A, B). Once A is gone it drops to 3, so the design in
  // use must be looked up by name again rather than kept as an index.
  EXPECT_EQ(FindDesign(before, "B"), 4);
  f.dialogs.ExpectQuestion("Delete Layout: A", Answer::Yes);
  EXPECT_EQ(PickLayoutToDelete(f.folder, "A", "B", f.dialogs), DeletePick::HideList);
  EXPECT_EQ(f.UserNames(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(FindDesign(CamDesignEntries(ListLayouts(f.folder)), "B"), 3);
  EXPECT_TRUE(f.dialogs.AllAnswered());
}

TEST(CamLayouts, ChoosingADesign) {
  LayoutFolder f;
  CamTest t;
  t.SetSpec(kEncoderIndex, "-999999");
  EXPECT_TRUE(ChooseCamDesign(f.folder, "boxer four", t, f.dialogs));
  EXPECT_EQ(t.Spec(kFiringOrder), "1-4-3-2");
  EXPECT_EQ(f.dialogs.Messages().back(),
            "Lifter Bore Angle Details, Camshaft Layout Details, See Plus Version DetailsSpecs have been updated.");

  // An unknown name is refused with a message, and the specs keep the previous design.
  EXPECT_FALSE(ChooseCamDesign(f.folder, "Nothing", t, f.dialogs));
  EXPECT_EQ(f.dialogs.Messages().back(), "Specs for Cam Type 'Nothing' were not found.");

  t.SetSpec(kEncoderIndex, "15");
  f.dialogs.ExpectQuestion("If you change the 'Cam Design', any lobes you have already measured", Answer::No);
  // Answering No leaves every spec as it was, so the firing order is still the boxer's.
  EXPECT_FALSE(ChooseCamDesign(f.folder, "Inline Four", t, f.dialogs));
  EXPECT_EQ(t.Spec(kFiringOrder), "1-4-3-2");
  EXPECT_EQ(f.dialogs.Transcript().back().title, "Change 'Cam Type' Anyway?");
}

TEST(CamLayouts, LayoutOfMoreThanFiftyLobesIsRefused) {
  LayoutFolder f;
  // 16 cylinders with two intake and two exhaust lobes each give 16 × 4 = 64 lobes. That is over
  // 50, so ChooseCamDesign refuses before it changes any spec.
  LayoutRecord big = Record("Big", "1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16");
  big.values[0] = "15";  // 16 cylinders
  big.values[1] = "0";
  big.values[2] = "1";  // two intake and
  big.values[3] = "1";  // two exhaust lobes each: 64 lobes
  f.UserLayouts({big});
  CamTest t;
  ApplyLayout(Record("", "1-3-4-2"), t);
  EXPECT_FALSE(ChooseCamDesign(f.folder, "Big", t, f.dialogs));
  EXPECT_EQ(f.dialogs.Messages().back(),
            "This Cam Layout gives 64 lobes, but a test can hold at most 50 lobes.  Change the number of cylinders or "
            "the lobes per cylinder.");
  // The firing order and the cylinder slot still hold the values from the earlier ApplyLayout.
  EXPECT_EQ(t.Spec(kFiringOrder), "1-3-4-2");
  EXPECT_EQ(t.Spec(kLayoutCylinders), "3");
}

// Every delivered example passes the layout rules: each cylinder in the
// firing order, each of its lobes in the layout text, at most 50 lobes.
TEST(CamLayouts, DeliveredExamplesAreValidLayouts) {
  // Reads the examples shipped in the install data and applies each one to a fresh test. Every
  // check below must then hold for every example.
  const ProgramFolder install{LOBRIX_INSTALL_DATA};
  std::vector<LayoutRecord> examples = ReadLayouts(install, kExampleLayoutsFile);
  ASSERT_GE(examples.size(), 8u);
  std::vector<std::string> orders;
  for (const auto& layout : examples) {
    SCOPED_TRACE(layout.name);
    CamTest t;
    ApplyLayout(layout, t);
    orders.push_back(t.Spec(kFiringOrder));
    EXPECT_EQ(TooManyLobesMessage(t), "");
    OffsetResult offsets = CylinderOffsets(t);
    EXPECT_TRUE(offsets.Ok()) << offsets.error;
    LobeArrangement a = ArrangementOf(t);
    EXPECT_EQ(offsets.offsets.size(), static_cast<size_t>(a.cylinders));
    EXPECT_EQ(SplitCylinderList(t.Spec(kFiringOrder)).size(), static_cast<size_t>(a.cylinders));
    // Wrapping the text in dashes lets each token be matched whole, so "-I1-" is not found inside
    // "-I11-".
    const std::string text = "-" + ToUpperAscii(t.Spec(kLayoutText)) + "-";
    int lobes = 0;
    for (const auto& e : ParseLayout(t.Spec(kLayoutText))) lobes += e.IsLobe() ? 1 : 0;
    EXPECT_EQ(lobes, LayoutLobeCount(t));
    for (int k = 1; k <= a.cylinders; ++k) {
      for (auto [letter, count] : {std::pair{'I', a.intakePerCylinder}, std::pair{'E', a.exhaustPerCylinder}}) {
        for (int n = 0; n < count; ++n) {
          // When a cylinder has more than one lobe of a kind, letters follow the number: two
          // intakes on cylinder 3 must appear as "-I3A-" and "-I3B-", while a single intake
          // appears as "-I3-".
          std::string form = "-" + std::string(1, letter) + std::to_string(k) +
                             (count > 1 ? std::string(1, static_cast<char>('A' + n)) : "") + "-";
          EXPECT_NE(text.find(form), std::string::npos) << form;
        }
      }
    }
  }
  // Each of these firing orders must belong to at least one delivered example.
  for (const char* order : {"1-8-4-3-6-5-7-2", "1-5-4-8-6-3-7-2", "1-3-4-2", "1-5-3-6-2-4", "1"})
    EXPECT_NE(std::find(orders.begin(), orders.end(), order), orders.end()) << order;
  // The intake cam of a twin-cam four: intake lobes only, two per cylinder.
  auto twinCam = std::find_if(examples.begin(), examples.end(), [](const LayoutRecord& r) {
    CamTest t;
    ApplyLayout(r, t);
    LobeArrangement a = ArrangementOf(t);
    return a.cylinders == 4 && a.intakePerCylinder == 2 && a.exhaustPerCylinder == 0;
  });
  ASSERT_NE(twinCam, examples.end());
}

}  // namespace
}  // namespace lobrix
