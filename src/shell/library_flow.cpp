/*
 * Runs the File menu's library commands on the one current test in ctx.test: Save, Save As, saving
 * to a chosen path, Open, copies to a removable volume and New. Each command checks names and
 * folders and asks its questions through ctx.dialogs before anything is written, then writes with
 * WriteTest. A successful save tells the Catalogue the file changed, sets ctx.run.testLoaded and
 * records the test in the history, in that order. AskBeforeOpen and AskBeforeNew run before their
 * windows open and say whether the changes must be saved first.
 */
#include "shell/library_flow.h"

#include "shell/cam_file_handover.h"

#include <cstdio>

#include "base/clock.h"
#include "base/text.h"
#include "base/text_file.h"
#include "catalogue/catalogue.h"
#include "files/cam_numbers.h"
#include "forms/install_data.h"
#include "model/test_facts.h"
#include "setup/cam_layouts.h"
#include "shell/follower_flow.h"

namespace lobrix {

namespace {


// Joins Hour12's hour (not padded), a colon, the two-digit minute and AmPm's suffix; the new
// test's time field gets this text.
std::string TimeText(const DateTime& now) {
  return std::to_string(Hour12(now.hour)) + ":" + TwoDigits(now.minute) + " " + AmPm(now.hour);
}

// Month, day and year with slashes; month and day go through TwoDigits and the year is written in
// full.
std::string DateText(const DateTime& now) {
  return TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" + std::to_string(now.year);
}

// A test with no path, or one named UNTITLED in any case, has no file of its own, so Save must
// turn into Save As.
bool IsUntitled(const CamTest& test) { return test.testPath.empty() || EqualsIgnoreCase(test.testName, "UNTITLED"); }

const char* const kTest = "Test";

}  // namespace

std::string FolderTerm(const AppContext& ctx) { return ctx.prefs.FolderTermOrDefault(); }

std::string FileTypeText(const AppContext& ctx) { return FileTypeText(ctx, ctx.test); }

// The list file is read with SilentDialogs, so a list that cannot be read shows no message and
// simply yields an empty text. A type index that is negative or past the list's end also gives an
// empty string.
std::string FileTypeText(const AppContext& ctx, const CamTest& test) {
  SilentDialogs silent;
  ListEntries list = ReadListFile(ctx.folder, kDataType.menu, kDataType.item, silent);
  const int type = ListIndex(test, kDataType);
  if (type < 0 || type >= static_cast<int>(list.entries.size())) return {};
  return list.entries[static_cast<size_t>(type)];
}

// The history entry gets the configured history size, the metric preference and the current test's
// type-of-data text along with its facts.
void RecordInHistory(AppContext& ctx, HistoryRow row) {
  UpdateHistory(HistoryOf(ctx), ctx.run.historySize, row,
                HistoryFactsOf(ctx.test, ctx.prefs.metric, FileTypeText(ctx)));
}

// ---- Save ------------------------------------------------------------------------

SaveOutcome SaveCurrentTest(AppContext& ctx) {
  // The untitled check comes first, so an untitled test is never refused as an example.
  if (IsUntitled(ctx.test)) return SaveOutcome::NeedsSaveAs;
  // Both conditions are needed: a test outside the library whose folder is named Examples may
  // still be saved in place.
  if (IsInLibrary(ctx.folder, ctx.test.testPath) && IsExamplesFolder(ctx.test.testFolder)) {
    const std::string term = FolderTerm(ctx);
    ctx.dialogs.Message("You can NOT save a test file to the 'Examples' " + term +
                        ".  Use the 'Save As' command and save this test to a new " + term + " not called 'Examples'.");
    return SaveOutcome::Refused;
  }
  // The test goes back to the file it came from, in the library or not.
  if (!WriteTest(ctx, WriteTarget::Save).ok) return SaveOutcome::Failed;
  // After a successful write only: the catalogue notice, the loaded flag and the history entry are
  // all skipped when WriteTest fails.
  Catalogue::NoteFileChanged(ctx.folder, ctx.prefs, ctx.test.testPath);
  ctx.run.testLoaded = true;
  RecordInHistory(ctx, HistoryRow::Current);
  return SaveOutcome::Saved;
}

SaveAsOutcome SaveTestAs(AppContext& ctx, const SaveAsRequest& req) {
  const std::string term = FolderTerm(ctx);
  // The name is checked before the folder, so a bad name is reported even when no folder is chosen
  // yet.
  std::string name = CheckName(Trim(req.name), kTest, ctx.dialogs);
  if (!NameUsable(name)) return SaveAsOutcome::StayOpen;
  if (Trim(req.subFolder).empty()) {
    ctx.dialogs.Message("You must choose a " + term + " first.");
    return SaveAsOutcome::StayOpen;
  }
  if (IsExamplesFolder(req.subFolder)) {
    std::string text = "The program requires that you choose a different " + term +
                       " Name than 'EXAMPLES'.  Mixing in your New Tests with the Examples provided with the "
                       "program may cause confusion in the future.";
    // Only when the list holds nothing but Examples does the message add how to make a new folder.
    if (req.onlyExamples)
      text += "\r\rSelect 'Add New " + term + "' from the top of the list of " + term + "s and enter a New " + term +
              " Name.  " + term + " Names can also be other catagories, like Engine Families (SBChev, BBChev, etc.).";
    ctx.dialogs.Message(text, "Error");
    return SaveAsOutcome::StayOpen;
  }
  // The folder name comes from the list or was typed through Add: it is
  // checked like any typed name before a folder is made for it.
  if (!NameUsable(CheckName(req.subFolder, term, ctx.dialogs))) return SaveAsOutcome::StayOpen;
  // The folder is made before the replace question below, so it stays even if the user then
  // answers No or Cancel.
  std::string problem = MakeLibraryFolder(ctx.folder, req.subFolder);
  if (!problem.empty()) {
    ctx.dialogs.Message("Error encountered making new " + term + ".  " + problem);
    return SaveAsOutcome::StayOpen;
  }
  const std::string path = LibraryPath(ctx.folder, req.subFolder, name);
  switch (TestPath(path, NameAsk::Ask, ctx.dialogs)) {
    case PathState::InvalidName: return SaveAsOutcome::StayOpen;
    case PathState::Exists: {
      // Yes is the default; Cancel closes the window without writing, No keeps it open for another
      // name.
      Answer a =
          ctx.dialogs.Question("This Test file already exists.  Do you want to replace it with the current Test specs",
                               "Test Name Already Exists", QuestionButtons::YesNoCancel, Answer::Yes,
                               QuestionIcon::Warning);
      if (a == Answer::Cancel) return SaveAsOutcome::Close;
      if (a == Answer::No) return SaveAsOutcome::StayOpen;
      break;
    }
    case PathState::Missing: break;
  }
  // Taken before the write, which moves the test to its new path, so Renamed can match the old key
  // to the test as now written.
  const std::string keyBefore = TestKeyOf(ctx.test);
  if (!WriteTest(ctx, WriteTarget::SaveAs, path).ok) return SaveAsOutcome::StayOpen;
  Catalogue::NoteFileChanged(ctx.folder, ctx.prefs, path);
  // Saving under a new name is no new test: what can be undone stays.
  ctx.run.mainScreen.editing.history.Renamed(keyBefore, ctx.test);
  ctx.run.testLoaded = true;
  RecordInHistory(ctx, HistoryRow::Current);
  return SaveAsOutcome::Saved;
}

// The system dialog gives the full path: only the name part is checked, using the "Engine" term,
// and there is no Examples, folder or replace check here.
bool SaveTestToPath(AppContext& ctx, const std::string& path) {
  std::string name, folder;
  SplitTestPath(path, name, folder);
  // Unlike SaveTestAs, nothing on this path asks before an existing file is overwritten.
  if (!NameUsable(CheckName(name, "Engine", ctx.dialogs))) return false;
  const std::string keyBefore = TestKeyOf(ctx.test);
  if (!WriteTest(ctx, WriteTarget::SaveAs, path).ok) return false;
  Catalogue::NoteFileChanged(ctx.folder, ctx.prefs, path);
  ctx.run.mainScreen.editing.history.Renamed(keyBefore, ctx.test);
  ctx.run.testLoaded = true;
  RecordInHistory(ctx, HistoryRow::Current);
  return true;
}

// ---- Open ----------------------------------------------------------------------

BeforeOpen AskBeforeOpen(AppContext& ctx) {
  // With no unsaved changes nothing is asked. Any answer other than Yes or No, Cancel included,
  // gives Cancel.
  if (!ctx.test.changed) return BeforeOpen::Proceed;
  const std::string& name = ctx.test.testName;
  Answer a = ctx.dialogs.Question("Save your changes to " + name + " ?\r\rChanges you have made to " + name +
                                      " since you Opened it will be lost unless you save them now by clicking on Yes.",
                                  std::string("Update Current File before Opening New ") + kTest,
                                  QuestionButtons::YesNoCancel, Answer::Yes);
  if (a == Answer::Yes) return BeforeOpen::SaveFirst;
  if (a == Answer::No) return BeforeOpen::Proceed;
  return BeforeOpen::Cancel;
}

bool OpenChoiceMade(AppContext& ctx, const std::string& subFolder, const std::string& fileName) {
  // The file is checked first, so with neither chosen the message asks for a Test.
  if (fileName.empty()) {
    ctx.dialogs.Message("You must choose (click on) a Test before you can open it.");
    return false;
  }
  if (subFolder.empty()) {
    ctx.dialogs.Message("You must choose (click on) a " + FolderTerm(ctx) + " before you can open a Test.");
    return false;
  }
  return true;
}

bool OpenChosenTest(AppContext& ctx, const std::string& subFolder, const std::string& fileName) {
  // Short-circuit: the path is only built and read once the choice has passed its check.
  return OpenChoiceMade(ctx, subFolder, fileName) && OpenTestPath(ctx, LibraryPath(ctx.folder, subFolder, fileName));
}

bool OpenTestPath(AppContext& ctx, const std::string& path, HistoryRow row) {
  // CamFileHandOverHooks lets ReadTest pass a cam file of another program on; in that case the
  // current test is not replaced.
  const ReadResult r = ReadTest(ctx, ReadMode::Named, path, CamFileHandOverHooks(ctx));
  // A cam file of another program waits for its menu; the test stays.
  if (r.status == ReadStatus::Imported) return true;
  if (!r.Ok()) return false;
  ctx.run.testLoaded = true;
  RecordInHistory(ctx, row);
  return true;
}

// ---- Removable volumes ---------------------------------------------------------------

namespace {

// An empty volume means none is mounted; a volume "E:" gives "   (E: Drive)".
std::string VolumeNote(const std::string& volume) {
  return volume.empty() ? std::string("   (no removable drive mounted)") : "   (" + volume + " Drive)";
}

}  // namespace

std::string OpenFromVolumeCaption(const std::string& volume) { return "Open from Removable Drive" + VolumeNote(volume); }

std::string SaveToVolumeCaption(const std::string& volume) { return "Save to Removable Drive" + VolumeNote(volume); }

bool SaveToVolume(AppContext& ctx, const std::string& volume) {
  // The file takes the test's name only; its library folder is not part of the path on the volume.
  const std::string path = volume + "/" + ctx.test.testName;
  // The question defaults to No, and any answer but Yes leaves the file on the volume untouched.
  if (FileExists(path) && ctx.dialogs.Question("This file already exists.  Do you want to replace it?", "",
                                               QuestionButtons::YesNo, Answer::No) != Answer::Yes)
    return false;
  // A copy: the test keeps its own file, name and unsaved state.
  CamTest copy = ctx.test;
  // No catalogue notice, loaded flag or history entry follows: the volume copy does not become the
  // test's file.
  return WriteTest(copy, WriteTarget::SaveAs, path, ctx.folder, ctx.prefs, ctx.dialogs).ok;
}

// ---- New test -------------------------------------------------------------------

BeforeNew AskBeforeNew(AppContext& ctx) {
  // Unsaved changes matter only once a test has been loaded; otherwise the window opens at once.
  if (!ctx.test.changed || !ctx.run.testLoaded) return BeforeNew::OpenWindow;
  // An untitled test cannot be saved in place, so Save As is asked for without a question.
  if (IsUntitled(ctx.test)) return BeforeNew::SaveAsFirst;
  Answer a =
      ctx.dialogs.Question("Do you want to save your changes to " + ctx.test.testName + " before starting a New Test ?",
                           "Save Changes ?", QuestionButtons::YesNoCancel, Answer::Yes);
  if (a == Answer::Cancel) return BeforeNew::Stop;
  if (a == Answer::Yes) {
    // Refused and Failed stop the New command, because the user chose to keep the changes and they
    // were not saved.
    SaveOutcome s = SaveCurrentTest(ctx);
    if (s == SaveOutcome::NeedsSaveAs) return BeforeNew::SaveAsFirst;
    if (s != SaveOutcome::Saved) return BeforeNew::Stop;
  }
  return BeforeNew::OpenWindow;
}

NewTestOutcome StartNewTest(AppContext& ctx, const NewTestRequest& req, bool onlyExamples) {
  const std::string term = FolderTerm(ctx);
  if (req.electronics) {
    // The electronics choice is checked first; a bad cam timing value sends focus to its box, and
    // any other problem just keeps the window open.
    ChoiceCheck c = CheckElectronicsChoice(req.choice, ctx.prefs.metric);
    if (!c.message.empty()) {
      ctx.dialogs.Message(c.message);
      return c.focus == ElectronicsField::CamTiming ? NewTestOutcome::FocusTiming : NewTestOutcome::StayOpen;
    }
  }
  // Here the Examples check runs before the empty-folder check, the reverse of SaveTestAs.
  if (IsExamplesFolder(req.subFolder)) {
    ctx.dialogs.Message(ExamplesRefusal(term, onlyExamples), "Error");
    return NewTestOutcome::StayOpen;
  }
  if (Trim(req.subFolder).empty()) {
    ctx.dialogs.Message("You must choose a " + term + " first.");
    return NewTestOutcome::StayOpen;
  }
  std::optional<LayoutRecord> layout;
  // A layout is looked up only for electronics tests with a cam design above 0; design 0 builds
  // without one.
  if (req.electronics && req.choice.camDesign > 0) {
    layout = FindLayout(ctx.folder, req.choice.camDesignName);
    if (!layout) {
      ctx.dialogs.Message("Specs for Cam Type '" + req.choice.camDesignName +
                          "' were not found.\r\rYou must choose a different 'Cam Design' before starting a New Test.");
      return NewTestOutcome::ResetDesign;
    }
  }
  const std::string typed = Trim(req.fileName);
  if (typed.empty()) {
    ctx.dialogs.Message("You must enter a 'File Name for New Test' before starting a new test.", "Error");
    return NewTestOutcome::StayOpen;
  }
  const std::string name = CheckName(typed, "Test File", ctx.dialogs);
  // The folder name is checked with NameAsk::Quiet, while the file name is checked with the
  // default of CheckName.
  if (!NameUsable(name) || !NameUsable(CheckName(req.subFolder, term, ctx.dialogs, NameAsk::Quiet)))
    return NewTestOutcome::StayOpen;
  if (!MakeLibraryFolder(ctx.folder, req.subFolder).empty()) {
    ctx.dialogs.Message("Error encountered making new " + term + ".  ");
    return NewTestOutcome::StayOpen;
  }
  const std::string path = LibraryPath(ctx.folder, req.subFolder, name);
  switch (TestPath(path, NameAsk::Ask, ctx.dialogs)) {
    case PathState::InvalidName: return NewTestOutcome::StayOpen;
    case PathState::Exists:
      // Replacing is not the default here: anything but Yes gives the hint and keeps the window
      // open.
      if (ctx.dialogs.Question("The file " + name + " already exists in the " + term + " " + req.subFolder +
                                   ".\r\rIt is recommended you answer No because any data in the existing file will "
                                   "be erased.",
                               "File Name Already Exists", QuestionButtons::YesNo, Answer::No,
                               QuestionIcon::Warning) != Answer::Yes) {
        ctx.dialogs.Message("Change either the New Test Name or New " + term +
                            " Name or both, then click on 'Start New Test' again.");
        return NewTestOutcome::StayOpen;
      }
      break;
    case PathState::Missing: break;
  }

  NewTestInputs in;
  const DateTime now = ctx.clock.Now();
  in.time = TimeText(now);
  in.date = DateText(now);
  in.encoder = ReadMasterEncoderSpecs(ctx.folder);
  // Points into the optional above, which lives until this function returns, so it outlasts
  // BuildNewTest.
  in.layout = layout ? &*layout : nullptr;
  NewTestBuild b = BuildNewTest(ctx.test, req, in, ctx.prefs);
  if (b.assumedByHand) ctx.dialogs.Message(kAssumedByHandMessage);
  if (b.defaultsFilled > 0) ctx.dialogs.Message(DefaultsFilledMessage(b.defaultsFilled));
  // The question is asked only when BuildNewTest flags it; any answer but Yes sets the encoder
  // index spec to kNoEncoderIndex before the write.
  if (b.keepTdcIndexAsked &&
      ctx.dialogs.Question("Do you want to keep the current TDC index of the Quadrel II?\r\rIf you are not sure, "
                           "definitely click on 'No'.",
                           "Keep Current TDC Index", QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning) != Answer::Yes)
    b.test.SetSpec(kEncoderIndex, kNoEncoderIndex);

  // The new test is written whole before it replaces the current one: a
  // failed write leaves the current test as it was.
  if (!WriteTest(b.test, WriteTarget::SaveAs, path, ctx.folder, ctx.prefs, ctx.dialogs).ok)
    return NewTestOutcome::StayOpen;
  // The move comes after the write succeeds; ClearChanged follows because the test now matches its
  // file.
  ctx.test = std::move(b.test);
  ctx.run.testLoaded = true;
  ctx.test.ClearChanged();
  // Best-effort: the recent lists only offer earlier entries again.
  (void)StoreRecentEntry(ctx.folder, "operator", req.operatorName);
  (void)StoreRecentEntry(ctx.folder, "Grinds", req.grind);
  // The cam number is added only after the new test is current; a failure is reported but the
  // outcome stays Started.
  std::string problem =
      AddCamNumber(ctx.folder, {req.camNumber, name, req.subFolder, ctx.test.testTime, ctx.test.testDate});
  if (!problem.empty())
    ctx.dialogs.Message("The cam number could not be added to the list of assigned numbers:  " + problem);
  return NewTestOutcome::Started;
}

}  // namespace lobrix
