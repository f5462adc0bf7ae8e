/*
 * Checks how the library handles names, paths and folders, using scripted dialogs. It covers name
 * checking for tests and folders, path testing, folder-term plurals, and listing, adding, copying,
 * renaming and deleting library folders and tests in a temporary program folder. Each test scripts
 * the answers a ScriptedDialogs gives, calls the function, then compares the result and the
 * transcript of what was shown. The LibraryFolders fixture builds a camdata library that lets
 * every listing test see what is left out: two delivered example tests, a file that is not a test,
 * a hidden file and a hidden folder.
 */
#include "files/library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

namespace fs = std::filesystem;

// Builds the exact refusal message CheckName shows for a name and the character it names. The
// messages break lines with "\r", so the text must match character for character.
std::string Forbidden(const std::string& name, const std::string& c) {
  return "The name you entered:\r\r      " + name +
         "\r\rCan not be used because it contains this character:\r\r      " + c + "\r\rEnter a different name.";
}

TEST(CheckName, RefusesNamesThatLeaveTheirFolderOrHoldForbiddenCharacters) {
  struct Case {
    const char* name;
    const char* result;     // what CheckName returns
    const char* character;  // the character named, "" when no message
  };
  // A dot inside a name is accepted ("Cam 12.qvx"), but a name that is, or starts with, a dot is
  // refused, so "." and ".." can never reach the parent folder. "../escape" names "/" rather than
  // ".", which shows that "/" is looked for before ".".
  const Case cases[] = {
      {"SBC-350", "SBC-350", ""},
      {"Cam 12.qvx", "Cam 12.qvx", ""},
      {"a\\b", kRefusedName, "\\"},
      {"a/b", kRefusedName, "/"},
      {"../escape", kRefusedName, "/"},
      {"..", kRefusedName, "."},
      {".", kRefusedName, "."},
      {".hidden", kRefusedName, "."},
      {"c:x", kRefusedName, ":"},
      {"a|b", kRefusedName, "|"},
      {"a>b", kRefusedName, ">"},
      {"a<b", kRefusedName, "<"},
      {"a*b", kRefusedName, "*"},
      {"a?b", kRefusedName, "?"},
      {"say \"hi\"", kRefusedName, "\""},
      // The characters are looked for in order: "\" before "?".
      {"?\\", kRefusedName, "\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs d;
    EXPECT_EQ(CheckName(c.name, "Test", d), c.result);
    // Only refused names produce a message. An empty character marks an accepted name, for which
    // no dialog at all may appear.
    const std::vector<std::string> expected =
        *c.character ? std::vector<std::string>{Forbidden(c.name, c.character)} : std::vector<std::string>{};
    EXPECT_EQ(d.Messages(), expected);
    // The Quiet mode must give the same result as the asking mode with nothing shown, not even a
    // question.
    ScriptedDialogs quiet;
    EXPECT_EQ(CheckName(c.name, "Test", quiet, NameAsk::Quiet), c.result);
    EXPECT_TRUE(quiet.Transcript().empty());
  }
}

TEST(CheckName, LongNameIsOfferedCutToTwelveCharacters) {
  // 51 characters is one more than is taken as it stands: the 50-character name at the end passes
  // unchanged.
  const std::string longName(51, 'x');
  const std::string cut(12, 'x');
  for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) {
    ScriptedDialogs d;
    d.ExpectQuestion("Do you want to use this name?", a);
    // Only Yes takes the cut name; No and Cancel both give an empty result.
    EXPECT_EQ(CheckName(longName, "Test File", d), a == Answer::Yes ? cut : "");
    ASSERT_EQ(d.Transcript().size(), 1u);
    EXPECT_EQ(d.Transcript()[0].title, "Test File Name Had To Be Changed");
    EXPECT_EQ(d.Transcript()[0].text,
              "To possibly be a valid Test File Name, your entry had to be changed to:\r\r        " + cut +
                  "\r\rDo you want to use this name?");
  }
  ScriptedDialogs quiet;
  // Quietly, a name that would need cutting is refused outright, with no offer of the shorter
  // name.
  EXPECT_EQ(CheckName(longName, "Test", quiet, NameAsk::Quiet), "");
  EXPECT_EQ(CheckName(std::string(50, 'y'), "Test", quiet), std::string(50, 'y'));
}

TEST(TestPath, TellsExistingMissingAndInvalidPaths) {
  // Three outcomes: a file that exists, a missing name in an existing folder, and an invalid path.
  // Only the Ask mode reports an invalid one.
  TempDir dir;
  ASSERT_EQ(WriteFileAtomic(dir.Path("here"), "x"), "");
  ScriptedDialogs d;
  EXPECT_EQ(TestPath(dir.Path("here"), NameAsk::Ask, d), PathState::Exists);
  EXPECT_EQ(TestPath(dir.Path("not-yet"), NameAsk::Ask, d), PathState::Missing);
  EXPECT_TRUE(d.Transcript().empty());
  // A missing parent folder makes the path invalid rather than just missing, and Quiet keeps that
  // silent.
  EXPECT_EQ(TestPath(dir.Path("no-such-folder/x"), NameAsk::Quiet, d), PathState::InvalidName);
  EXPECT_TRUE(d.Transcript().empty());
  // A 300-character name is invalid, and with Ask exactly one Invalid File Name message is shown,
  // giving the naming rules.
  EXPECT_EQ(TestPath(dir.Path(std::string(300, 'n')), NameAsk::Ask, d), PathState::InvalidName);
  ASSERT_EQ(d.MessageTitles(), std::vector<std::string>{"Invalid File Name"});
  EXPECT_EQ(d.Messages()[0],
            "You have entered an invalid file name.\r\rFile names must be from 1 to 11 characters long.  If you use a "
            "period (.), there can be no more than 8 characters before the period and no more than 3 characters "
            "after the period.\r\rNames must not include spaces or these characters:\r\r/ \\ [ ] : | < > + = ; , * ?");
}

TEST(Library, PluralOfTheFolderTerm) {
  // A term ending in y takes "ies" and the others take "s". LibraryCountText keeps the singular
  // for a count of 1.
  EXPECT_EQ(PluralOf("Customer"), "Customers");
  EXPECT_EQ(PluralOf("Company"), "Companies");
  EXPECT_EQ(LibraryCountText(12), "12 Tests in Library");
  EXPECT_EQ(LibraryCountText(1), "1 Test in Library");
}

// A library with the delivered examples, a hidden folder and hidden files.
class LibraryFolders : public testing::Test {
 protected:
  // The delivered examples are copied from the install data so the listing and quick reads work on
  // real test files. notes.txt holds no test magic, while .hidden holds only the magic line, so
  // hiding must not depend on content.
  void SetUp() override {
    fs::create_directories(lib + "/EXAMPLES");
    fs::create_directories(lib + "/b-shop");
    fs::create_directories(lib + "/.trash");
    for (const char* f : {"SBC-HAND", "SBC-V8"})
      fs::copy_file(std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/" + f, lib + "/EXAMPLES/" + f);
    EXPECT_EQ(WriteFileAtomic(lib + "/EXAMPLES/notes.txt", "not a test\r\n"), "");
    EXPECT_EQ(WriteFileAtomic(lib + "/EXAMPLES/.hidden", "LX-QVX*3.2D\r\n"), "");
  }
  // Members are built in declaration order, so dir exists before folder and lib take its root.
  TempDir dir;
  ProgramFolder folder{dir.Root()};
  std::string lib = dir.Root() + "/camdata";
  ScriptedDialogs d;
};

TEST_F(LibraryFolders, ListsFoldersAndTestsButNeverHiddenOnes) {
  // Folders come back in an order that ignores case ("b-shop" before "EXAMPLES"), and the hidden
  // .trash is left out.
  EXPECT_EQ(ListLibraryFolders(folder), (std::vector<std::string>{"b-shop", "EXAMPLES"}));
  auto entries = ListLibraryTests(lib + "/EXAMPLES", QuickRead::Yes);
  std::vector<std::string> plain, withCam;
  for (const auto& e : entries) {
    // The FileName style lists every visible file, test or not. The cam-number styles give an
    // empty line for a file that is not a test, which is what this loop uses to count tests.
    plain.push_back(ListLine(e, ListStyle::FileName));
    if (!ListLine(e, ListStyle::CamNumberFileName).empty())
      withCam.push_back(ListLine(e, ListStyle::FileNameCamNumber));
  }
  // .hidden is never listed, even though it starts with the test magic.
  EXPECT_EQ(plain, (std::vector<std::string>{"notes.txt", "SBC-HAND", "SBC-V8"}));
  // The cam-number styles leave out what is not a test.
  ASSERT_EQ(withCam.size(), 2u);
}

TEST_F(LibraryFolders, QuickReadTakesTheCamNumberAndSummaryWhereTheyAreStored) {
  // A test written with a known cam number, date and summary.
  CamTest t;
  t.SetSpec(kCamNumber, "CR-1120");
  t.testDate = "03/04/2026";
  t.SetLobeCount(2);
  t.Lobe(0).name = "Int 1";
  t.Lobe(1).name = "Exh 1";
  for (int i = 0; i < 2; ++i) {
    LobeData& l = t.Lobe(i);
    l.SetPointCount(3);
    l.Point(1) = {"10", ".000"};
    l.Point(2) = {"50", ".400"};
    l.Point(3) = {"90", ".000"};
  }
  ScriptedDialogs quiet;
  Preferences prefs;
  // The test is saved through WriteTest so that the cam number and quick summary are stored where
  // the quick read of ListLibraryTests takes them from.
  ASSERT_TRUE(WriteTest(t, WriteTarget::SaveAs, lib + "/b-shop/CAM1", folder, prefs, quiet).ok);
  auto entries = ListLibraryTests(lib + "/b-shop", QuickRead::Yes);
  ASSERT_EQ(entries.size(), 1u);
  const LibraryEntry& e = entries[0];
  EXPECT_EQ(e.camNumber, "CR-1120");
  EXPECT_EQ(e.testDate, "03/04/2026");
  // .400 is the largest lift of the points written above, which the save put into the quick intake
  // lift.
  EXPECT_EQ(e.intakeLift, t.Spec(kQuickIntakeLift));
  EXPECT_EQ(e.intakeLift, ".400");
  EXPECT_EQ(e.exhaustDuration, t.Spec(kQuickExhaustDuration));
  // Both styles join the two names with two spaces and put the second in brackets.
  EXPECT_EQ(ListLine(e, ListStyle::FileNameCamNumber), "CAM1  (CR-1120)");
  EXPECT_EQ(ListLine(e, ListStyle::CamNumberFileName), "CR-1120  (CAM1)");
}

TEST_F(LibraryFolders, AddCopyAndRenameRefuseNamesThatLeaveTheLibrary) {
  // Each bad name is tried on add, copy and rename, and each of them must refuse it.
  for (const char* bad : {"..", "../outside", "a/b", ".secret"}) {
    SCOPED_TRACE(bad);
    d.ExpectInput("Enter a New Customer Name", std::string(bad));
    EXPECT_FALSE(AddLibraryFolder(folder, "Customer", d));
    d.ExpectInput("to call this copy of", std::string(bad));
    EXPECT_FALSE(CopyLibraryFolder(folder, "Customer", "b-shop", d));
    d.ExpectInput("new name", std::string(bad));
    EXPECT_FALSE(RenameLibraryFolder(folder, "Customer", "b-shop", d));
    // Every scripted input was taken, so each of the three calls asked for its name.
    EXPECT_TRUE(d.AllAnswered());
  }
  // A refused "../outside" must not have created a folder beside camdata.
  EXPECT_FALSE(fs::exists(dir.Root() + "/outside"));
  EXPECT_EQ(ListLibraryFolders(folder), (std::vector<std::string>{"b-shop", "EXAMPLES"}));
}

TEST_F(LibraryFolders, AddCopyRenameAndDeleteFolders) {
  d.ExpectInput("Enter a New Customer Name, to be added to this list.", std::string("Acme"));
  EXPECT_TRUE(AddLibraryFolder(folder, "Customer", d));
  // Folder names are compared ignoring case, so "acme" is refused as a copy of "Acme".
  d.ExpectInput("", std::string("acme"));
  EXPECT_FALSE(AddLibraryFolder(folder, "Customer", d));
  d.ExpectInput("to call this copy of EXAMPLES", std::string("Copy of EXAMPLES"));
  EXPECT_TRUE(CopyLibraryFolder(folder, "Customer", "EXAMPLES", d));
  EXPECT_TRUE(fs::exists(lib + "/Copy of EXAMPLES/SBC-V8"));
  d.ExpectInput("new name", std::string("Shop B"));
  EXPECT_TRUE(RenameLibraryFolder(folder, "Customer", "b-shop", d));
  EXPECT_EQ(d.Messages(), (std::vector<std::string>{"Acme Added to end of list.", "This Customer Name already exists.",
                                                    "Copy of EXAMPLES Added to end of list.",
                                                    "b-shop Renamed as Shop B and added to end of list."}));
  d.Clear();
  // "Examples" matches EXAMPLES ignoring case, and that folder can not be deleted; a message says
  // so with no question asked.
  EXPECT_FALSE(DeleteLibraryFolder(folder, "Customer", "Examples", d));
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"You can not delete the Customer called Examples."});
  d.Clear();
  // The folder is only deleted after a Yes to this question, asked under the "Delete Customer"
  // title.
  d.ExpectQuestion("Permanently Delete the Customer called Copy of EXAMPLES ?", Answer::Yes);
  EXPECT_TRUE(DeleteLibraryFolder(folder, "Customer", "Copy of EXAMPLES", d));
  EXPECT_EQ(d.Transcript()[0].title, "Delete Customer");
  EXPECT_EQ(ListLibraryFolders(folder), (std::vector<std::string>{"Acme", "EXAMPLES", "Shop B"}));
}

TEST_F(LibraryFolders, DeletingATestAsksFirst) {
  // An empty test name is refused with a message before any question is asked.
  EXPECT_FALSE(DeleteLibraryTest(lib + "/EXAMPLES", "", d));
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"No test selected to delete"});
  // Answering No leaves the file in place; only the Yes below deletes it.
  d.ExpectQuestion("SBC-V8", Answer::No);
  EXPECT_FALSE(DeleteLibraryTest(lib + "/EXAMPLES", "SBC-V8", d));
  EXPECT_TRUE(fs::exists(lib + "/EXAMPLES/SBC-V8"));
  d.ExpectQuestion("If you are not sure, choose No.", Answer::Yes);
  EXPECT_TRUE(DeleteLibraryTest(lib + "/EXAMPLES", "SBC-V8", d));
  EXPECT_FALSE(fs::exists(lib + "/EXAMPLES/SBC-V8"));
}

}  // namespace
}  // namespace lobrix
