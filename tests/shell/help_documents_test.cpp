/*
 * Tests how manuals, web pages and the readme are opened, through a fake opener that records each
 * start and can be made to fail. Manual file names are chosen from the remembered viewer's path,
 * then searched for across folders by name first and folder second, ignoring case. A remembered
 * viewer or browser that fails to start is forgotten and the desktop's own handler is used. When
 * the desktop itself fails, the user is asked whether to try again. The "how to return" hint is
 * shown once per run for manuals and on each web page.
 */
#include "shell/help_documents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

// Records what would have been started; each kind of start can be made to
// fail with a reason.
class FakeOpener : public DocumentOpener {
 public:
  // One recorded start: the kind of start, what was started and, for programs, the single argument
  // passed.
  struct Call {
    std::string kind;  // "program", "file", "address"
    std::string target;
    std::string argument;
    bool operator==(const Call&) const = default;
  };
  // Empty means the start succeeds; any other text is returned as the failure reason.
  std::string programFails, fileFails, addressFails;
  std::vector<Call> calls;

  // Records the call before returning, so failed starts still appear in `calls`.
  std::string StartProgram(const std::string& program, const std::string& argument) override {
    calls.push_back({"program", program, argument});
    return programFails;
  }
  std::string OpenFile(const std::string& path) override {
    calls.push_back({"file", path, ""});
    return fileFails;
  }
  std::string OpenAddress(const std::string& address) override {
    calls.push_back({"address", address, ""});
    return addressFails;
  }
};

const std::string kHint =
    "When finished viewing the manual in Acrobat, click in the [x] box in the upper right corner of Acrobat to return "
    "to the Lobrix.";

// Bundles what the opening functions use; Parts() hands out these members so that changes made by
// OpenManual and OpenWebPage, such as the hint flag or a cleared viewer path, show up here
// afterwards.
struct Desk {
  TempDir dir;
  ScriptedDialogs dialogs;
  FakeOpener opener;
  ViewerPaths paths;
  // Starts false, so the first manual opened in a Desk shows the hint; tests that check other
  // messages set it true.
  bool hintShown = false;
  HelpDocumentParts Parts() { return {paths, hintShown, dialogs, opener}; }
  std::string Text() { return dir.Path("TEXT"); }
  // Writes a tiny PDF header into the TEXT folder, creating the folder if needed, and returns the
  // full path.
  std::string Put(const std::string& name) {
    std::filesystem::create_directories(Text());
    std::string path = Text() + "/" + name;
    EXPECT_EQ(WriteFileAtomic(path, "%PDF-1.4\n"), "");
    return path;
  }
};

// A viewer path containing "3.0" puts the older user guide first with the current one as fallback;
// the new-features supplement has a single name whatever the viewer.
TEST(ManualCandidates, ViewerVersionChoosesTheManual) {
  struct Case {
    const char* label;
    ManualKind kind;
    std::string viewer;
    std::vector<std::string> names;
  } cases[] = {
      {"no viewer remembered", ManualKind::UserGuide, "", {"CamMan4.pdf"}},
      {"a current viewer", ManualKind::UserGuide, "/usr/bin/okular", {"CamMan4.pdf"}},
      {"a 3.0 viewer", ManualKind::UserGuide, "/opt/reader 3.0/bin/reader", {"CamMan3.pdf", "CamMan4.pdf"}},
      {"supplement with a 3.0 viewer", ManualKind::NewFeatures, "/opt/reader 3.0/bin/reader", {"CamSupp.pdf"}},
      {"supplement", ManualKind::NewFeatures, "", {"CamSupp.pdf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ManualCandidates(c.kind, c.viewer), c.names);
  }
}

TEST(FindDocument, NamesInOrderThenFoldersIgnoringCase) {
  TempDir a, b;
  std::filesystem::create_directories(a.Root());
  ASSERT_EQ(WriteFileAtomic(b.Path("camman4.PDF"), "x"), "");
  ASSERT_EQ(WriteFileAtomic(a.Path("CamMan4.pdf"), "x"), "");
  // The empty folder entry is skipped, and each earlier folder wins for the same name.
  EXPECT_EQ(FindDocument({"", a.Root(), b.Root()}, {"CamMan4.pdf"}), a.Path("CamMan4.pdf"));
  // The name matches "camman4.PDF" although the case differs.
  EXPECT_EQ(FindDocument({b.Root(), a.Root()}, {"CamMan4.pdf"}), b.Path("camman4.PDF"));
  // A better name in a later folder wins over a lesser one in the first.
  ASSERT_EQ(WriteFileAtomic(b.Path("CamMan3.pdf"), "x"), "");
  EXPECT_EQ(FindDocument({a.Root(), b.Root()}, {"CamMan3.pdf", "CamMan4.pdf"}), b.Path("CamMan3.pdf"));
  // No folder holds the name, so the result is the empty string.
  EXPECT_EQ(FindDocument({a.Root(), b.Root()}, {"CamSupp.pdf"}), "");
}

TEST(OpenManual, DesktopViewerAndTheHintOncePerRun) {
  Desk d;
  std::string guide = d.Put("CamMan4.pdf");
  std::string supp = d.Put("CamSupp.pdf");
  // Three opens with no remembered viewer each go to the desktop as a file open, while the hint
  // appears only for the first.
  OpenManual(d.Parts(), ManualKind::UserGuide, {d.Text()});
  OpenManual(d.Parts(), ManualKind::NewFeatures, {d.Text()});
  OpenManual(d.Parts(), ManualKind::UserGuide, {d.Text()});
  EXPECT_EQ(d.dialogs.Messages(), std::vector<std::string>{kHint});
  EXPECT_TRUE(d.hintShown);
  EXPECT_EQ(d.opener.calls,
            (std::vector<FakeOpener::Call>{{"file", guide, ""}, {"file", supp, ""}, {"file", guide, ""}}));
}

TEST(OpenManual, RememberedViewerGetsThePathAsItsOneArgument) {
  Desk d;
  d.hintShown = true;
  d.paths.viewer = "/opt/my viewer/bin/view";
  std::string guide = d.Put("CamMan4.pdf");
  OpenManual(d.Parts(), ManualKind::UserGuide, {d.Text()});
  // The path goes as one argument even though the viewer path contains a space.
  EXPECT_EQ(d.opener.calls, (std::vector<FakeOpener::Call>{{"program", "/opt/my viewer/bin/view", guide}}));
  EXPECT_TRUE(d.dialogs.Messages().empty());
  EXPECT_EQ(d.paths.viewer, "/opt/my viewer/bin/view");
}

TEST(OpenManual, AViewerThatWillNotStartIsForgottenForTheDesktops) {
  Desk d;
  d.hintShown = true;
  d.paths.viewer = "/opt/reader 3.0/reader";
  d.opener.programFails = "No such file or directory";
  // Only the current manual is delivered: the 3.0 viewer's choice falls back to it.
  std::string guide = d.Put("CamMan4.pdf");
  OpenManual(d.Parts(), ManualKind::UserGuide, {d.Text()});
  // The viewer fails, so the same file is opened by the desktop next, and the viewer path is
  // cleared so later opens skip it.
  EXPECT_EQ(d.opener.calls,
            (std::vector<FakeOpener::Call>{{"program", "/opt/reader 3.0/reader", guide}, {"file", guide, ""}}));
  EXPECT_EQ(d.dialogs.Messages(),
            std::vector<std::string>{"Problem running  CamMan4.pdf  .No such file or directory  The desktop's own PDF "
                                     "viewer will be used instead."});
  EXPECT_EQ(d.paths.viewer, "");
}

TEST(OpenManual, MissingDocumentOrNoViewerIsSaid) {
  {
    SCOPED_TRACE("document missing");
    Desk d;
    d.hintShown = true;
    std::filesystem::create_directories(d.Text());
    // The folder exists but holds no supplement, so nothing is started and the message names the
    // folder searched.
    OpenManual(d.Parts(), ManualKind::NewFeatures, {d.Text()});
    EXPECT_TRUE(d.opener.calls.empty());
    EXPECT_EQ(d.dialogs.Messages(), std::vector<std::string>{"Problem running  CamSupp.pdf  .The document was not "
                                                             "found in " +
                                                             d.Text() + "."});
  }
  {
    SCOPED_TRACE("desktop has no viewer");
    Desk d;
    d.hintShown = true;
    std::string supp = d.Put("CamSupp.pdf");
    d.opener.fileFails = "No program is set up to open PDF documents (application/pdf).";
    // Any failure to start a viewer asks whether to try again; Yes tries,
    // No stops.
    const std::string question =
        "Problem running  CamSupp.pdf  .No program is set up to open PDF documents (application/pdf).  Do you want "
        "to try to find Acrobat Reader again?";
    // The first Yes tries the desktop again; the second question is answered No, so there are
    // exactly two file opens and no plain messages.
    d.dialogs.ExpectQuestion(question, Answer::Yes);
    d.dialogs.ExpectQuestion(question, Answer::No);
    OpenManual(d.Parts(), ManualKind::NewFeatures, {d.Text()});
    EXPECT_TRUE(d.dialogs.AllAnswered());
    EXPECT_EQ(d.dialogs.Transcript()[0].title, "Try Finding Acrobat Reader Again?");
    EXPECT_EQ(d.opener.calls, (std::vector<FakeOpener::Call>{{"file", supp, ""}, {"file", supp, ""}}));
    EXPECT_TRUE(d.dialogs.Messages().empty());
  }
}

TEST(OpenWebPage, BrowserChoiceAndFallbacks) {
  const std::string address = "https://www.tervane.example/lobrix";
  const std::string hint = "When you are finished viewing the '" + address +
                           "' web site, click on the [X] box in the upper right corner to return to the Lobrix.";
  struct Case {
    const char* label;
    std::string browser;
    std::string programFails, addressFails;
    std::vector<FakeOpener::Call> calls;
    std::vector<std::string> messages;
    std::string browserAfter;
  } cases[] = {
      {"desktop browser", "", "", "", {{"address", address, ""}}, {hint}, ""},
      {"remembered browser",
       "/usr/bin/firefox-esr",
       "",
       "",
       {{"program", "/usr/bin/firefox-esr", address}},
       {hint},
       "/usr/bin/firefox-esr"},
      {"remembered browser gone",
       "/opt/gone/browser",
       "No such file or directory",
       "",
       {{"program", "/opt/gone/browser", address}, {"address", address, ""}},
       {hint,
        "The web browser /opt/gone/browser could not be started: No such file or directory  The desktop's own "
        "browser will be used instead."},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Desk d;
    d.paths.browser = c.browser;
    d.opener.programFails = c.programFails;
    d.opener.addressFails = c.addressFails;
    OpenWebPage(d.Parts(), address);
    EXPECT_EQ(d.opener.calls, c.calls);
    EXPECT_EQ(d.dialogs.Messages(), c.messages);
    EXPECT_EQ(d.paths.browser, c.browserAfter);
  }
}

TEST(OpenWebPage, NoBrowserAsksWhetherToTryAgain) {
  const std::string address = "https://www.tervane.example/lobrix";
  Desk d;
  d.opener.addressFails = "No program is set up to open web pages (x-scheme-handler/https).";
  d.dialogs.ExpectQuestion("Problem running  " + address +
                               "  .No program is set up to open web pages (x-scheme-handler/https).  Do you want to "
                               "try to find the web browser again?",
                           Answer::No);
  OpenWebPage(d.Parts(), address);
  EXPECT_TRUE(d.dialogs.AllAnswered());
  EXPECT_EQ(d.dialogs.Transcript().back().title, "Try Finding the Web Browser Again?");
  // The desktop fails and the answer is No, so the address is tried once only.
  EXPECT_EQ(d.opener.calls, (std::vector<FakeOpener::Call>{{"address", address, ""}}));
}

// Whatever the line endings, each line is shown preceded by CR LF, and an empty piece after the
// last line end is dropped, giving "\r\nLobrix\r\n\r\nRead me." in every case.
TEST(Readme, EachLinePrecededByCrLfWhateverTheLineEnds) {
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"CR LF", "Lobrix\r\n\r\nRead me.\r\n"},
      {"LF", "Lobrix\n\nRead me.\n"},
      {"no final end", "Lobrix\n\nRead me."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    ASSERT_EQ(WriteFileAtomic(dir.Path("README.DOC"), c.bytes), "");
    ScriptedDialogs dialogs;
    std::string shown, name;
    // The callback receives the text to show and the title of the window.
    ShowReadme(ProgramFolder(dir.Root()), dialogs, [&](const std::string& text, const std::string& doc) {
      shown = text;
      name = doc;
    });
    EXPECT_EQ(shown, "\r\nLobrix\r\n\r\nRead me.");
    EXPECT_EQ(name, "Readme.doc File");
    EXPECT_TRUE(dialogs.Messages().empty());
  }
}

TEST(Readme, MissingFileIsSaidAndNothingShown) {
  TempDir dir;
  ScriptedDialogs dialogs;
  bool shown = false;
  ShowReadme(ProgramFolder(dir.Root()), dialogs, [&](const std::string&, const std::string&) { shown = true; });
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Readme.doc file not found."});
}

TEST(Readme, TheDeliveredReadmeIsFoundInTheInstallationData) {
  // LOBRIX_INSTALL_DATA names the installation data folder, so this checks the readme that is
  // delivered with the program.
  std::optional<std::string> text = ReadReadme(ProgramFolder(LOBRIX_INSTALL_DATA));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Lobrix"), std::string::npos);
}

}  // namespace
}  // namespace lobrix
