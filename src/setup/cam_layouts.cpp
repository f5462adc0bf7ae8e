/*
 * Reads, converts, writes and searches the layout files of the program folder, and copies layout
 * values between a record and the test's specs. A layout file is a version line followed by
 * records, each a name line and then one line per value; LayoutFileLines writes the same form that
 * ParseLayoutFile reads. Every file access goes through ReadLayouts, which also rewrites an
 * old-form file in the current form. The flows at the end drive Dialogs to save, delete and choose
 * cam designs; only the user file is ever written, and the example file is only read.
 */
#include "setup/cam_layouts.h"

#include <algorithm>

#include "base/text.h"
#include "base/text_file.h"
#include "model/lobe_naming.h"
#include "model/spec_table.h"

namespace lobrix {

namespace {

// Global spec index of the first layout value: value v of a record lives at kLayoutBase + v in the
// test's specs.
const int kLayoutBase = SpecTable::Global(kLayoutFirst.menu, kLayoutFirst.item);
// The layout text's place among the values.
const size_t kLayoutTextValue =
    static_cast<size_t>(SpecTable::Global(kLayoutText.menu, kLayoutText.item) - kLayoutBase);

// Every name comparison uses this, so " custom " collides with "Custom".
bool SameName(std::string_view a, std::string_view b) { return EqualsIgnoreCase(Trim(a), Trim(b)); }

}  // namespace

LayoutFile ParseLayoutFile(std::string_view bytes) {
  LayoutFile file;
  std::vector<std::string> lines = SplitLines(bytes);
  // Empty text keeps version Other and gives no records.
  if (lines.empty()) return file;
  // A first line matching neither version keeps Other, yet records are still parsed from the
  // second line on.
  if (lines[0] == kLayoutsVersion)
    file.version = LayoutFileVersion::Current;
  else if (lines[0] == kOldLayoutsVersion)
    file.version = LayoutFileVersion::Old;
  size_t at = 1;
  while (at < lines.size()) {
    LayoutRecord r;
    r.name = lines[at++];
    // A blank name ends reading only when it is the last line; a blank name followed by more lines
    // becomes a record.
    if (Trim(r.name).empty() && at >= lines.size()) break;  // a trailing blank line
    // Each record takes one name line plus one line per value; if the text ends early, the
    // remaining values stay empty.
    for (size_t v = 0; v < r.values.size() && at < lines.size(); ++v) r.values[v] = lines[at++];
    file.records.push_back(std::move(r));
  }
  return file;
}

LayoutRecord ConvertOldLayoutRecord(const LayoutRecord& old) {
  LayoutRecord r;
  r.name = old.name;
  r.values[0] = old.values[0];
  // Values 1 to 3 become "0", so old value 1 lands at 4, old 2 at 5, and so on.
  for (size_t v = 1; v <= 3; ++v) r.values[v].assign(1, '0');
  // Old value v - 3 fills place v, so the old record's last three values have no place and are
  // dropped.
  for (size_t v = 4; v < r.values.size(); ++v) r.values[v] = old.values[v - 3];
  // Upper-casing first means a lower-case "b" also becomes "J".
  std::string text = ToUpperAscii(r.values[kLayoutTextValue]);
  std::replace(text.begin(), text.end(), 'B', 'J');
  r.values[kLayoutTextValue] = text;
  return r;
}

std::vector<std::string> LayoutFileLines(const std::vector<LayoutRecord>& records) {
  // Always the current version line, which is what makes a rewritten old file read as current next
  // time.
  std::vector<std::string> lines{kLayoutsVersion};
  for (const auto& r : records) {
    lines.push_back(r.name);
    // Empty values are written too, keeping the fixed record length that parsing depends on.
    lines.insert(lines.end(), r.values.begin(), r.values.end());
  }
  return lines;
}

std::vector<LayoutRecord> ReadLayouts(const ProgramFolder& folder, const char* fileName) {
  const std::string path = folder.Path(fileName);
  auto bytes = ReadFileBytes(path);
  // A read failure gives no records, the same as a missing file.
  if (!bytes) return {};
  LayoutFile file = ParseLayoutFile(*bytes);
  // Only the Old form is converted; a file of any other version is returned as parsed.
  if (file.version == LayoutFileVersion::Old) {
    for (auto& r : file.records) r = ConvertOldLayoutRecord(r);
    // A failed rewrite leaves the old file; it is converted again next time.
    (void)WriteLinesAtomic(path, LayoutFileLines(file.records));
  }
  // Converted records are returned even when the rewrite failed.
  return std::move(file.records);
}

LayoutNames ListLayouts(const ProgramFolder& folder) {
  LayoutNames out;
  for (const auto& r : ReadLayouts(folder, kExampleLayoutsFile)) out.names.push_back(r.name);
  // Counted before the user names are added, so names[0] to names[exampleCount - 1] are the
  // examples.
  out.exampleCount = static_cast<int>(out.names.size());
  for (const auto& r : ReadLayouts(folder, kUserLayoutsFile)) out.names.push_back(r.name);
  return out;
}

std::vector<std::string> CamDesignEntries(const LayoutNames& names) {
  // "Custom" is entry 0, so entry i (i >= 1) is names.names[i - 1].
  std::vector<std::string> entries{kCustomDesign};
  entries.insert(entries.end(), names.names.begin(), names.names.end());
  return entries;
}

// The first match wins, so a user name equal to an example name finds the example entry.
int FindDesign(const std::vector<std::string>& entries, std::string_view name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (SameName(entries[i], name)) return static_cast<int>(i);
  return -1;
}

LayoutRecord LayoutOfTest(const CamTest& test, std::string name) {
  LayoutRecord r;
  r.name = std::move(name);
  // Every value is read, empty ones included, so ApplyLayout of the result restores the specs
  // exactly.
  for (size_t v = 0; v < r.values.size(); ++v) r.values[v] = test.specs.At(kLayoutBase + static_cast<int>(v));
  return r;
}

// Writes values only and does not mark the test changed; ChooseCamDesign does that once the layout
// is accepted.
void ApplyLayout(const LayoutRecord& layout, CamTest& test) {
  for (size_t v = 0; v < layout.values.size(); ++v)
    test.specs.SetAt(kLayoutBase + static_cast<int>(v), layout.values[v]);
}

// The example file is searched first, so a user layout with an example's name is never found here.
std::optional<LayoutRecord> FindLayout(const ProgramFolder& folder, std::string_view name) {
  for (const char* file : {kExampleLayoutsFile, kUserLayoutsFile})
    for (auto& r : ReadLayouts(folder, file))
      if (SameName(r.name, name)) return std::move(r);
  return std::nullopt;
}

std::string StoreUserLayout(const ProgramFolder& folder, const LayoutRecord& record) {
  std::vector<LayoutRecord> records = ReadLayouts(folder, kUserLayoutsFile);
  // Removes every record of that name, duplicates included.
  std::erase_if(records, [&](const LayoutRecord& r) { return SameName(r.name, record.name); });
  // The new record always goes last, even when it replaces one that stood earlier.
  records.push_back(record);
  return WriteLinesAtomic(folder.Path(kUserLayoutsFile), LayoutFileLines(records));
}

bool DeleteUserLayout(const ProgramFolder& folder, std::string_view name) {
  std::vector<LayoutRecord> records = ReadLayouts(folder, kUserLayoutsFile);
  size_t removed = std::erase_if(records, [&](const LayoutRecord& r) { return SameName(r.name, name); });
  if (removed == 0) return false;
  // True only when something was removed and the write reported no failure.
  return WriteLinesAtomic(folder.Path(kUserLayoutsFile), LayoutFileLines(records)).empty();
}

// ---- Flows -----------------------------------------------------------------

std::optional<std::string> SaveLayoutAs(const ProgramFolder& folder, const CamTest& test, Dialogs& dialogs) {
  auto typed = dialogs.Input("Enter the name for this set of specs (Lifter Bore, Cam Layout and Follower Details)",
                             "Name for Saving These Specs", "");
  // Cancelling or typing only blanks saves nothing and shows no message.
  if (!typed || Trim(*typed).empty()) return std::nullopt;
  std::string name = Trim(*typed);
  // "Custom" is refused the same way as an example name, ignoring case and blanks.
  bool taken = SameName(name, kCustomDesign);
  for (const auto& r : ReadLayouts(folder, kExampleLayoutsFile)) taken = taken || SameName(r.name, name);
  if (taken) {
    dialogs.Message(
        "This name is already being used as an Example 'Cam Type' and can not be used.  Try saving again to a "
        "different name.");
    return std::nullopt;
  }
  bool exists = false;
  for (const auto& r : ReadLayouts(folder, kUserLayoutsFile)) exists = exists || SameName(r.name, name);
  // Only an existing user name asks before overwriting; Yes is the default answer.
  if (exists) {
    Answer a = dialogs.Question("This name (" + name +
                                    ") already exists.  Do you want to overwrite the current settings with these new "
                                    "settings?\r\rIf you are not sure, choose 'No'.",
                                "Overwrite Existing Specs for this Name?", QuestionButtons::YesNo, Answer::Yes);
    if (a != Answer::Yes) {
      dialogs.Message("Choose a different name for saving these specs.");
      return std::nullopt;
    }
  }
  // The trimmed name is stored and returned.
  std::string failed = StoreUserLayout(folder, LayoutOfTest(test, name));
  if (!failed.empty()) {
    dialogs.Message("The layout could not be saved: " + failed);
    return std::nullopt;
  }
  return name;
}

void ExplainOpenLayout(Dialogs& dialogs) {
  dialogs.Message("Select from the 'Cam Design' drop down list to open different saved Cam Design configurations.");
}

bool BeginDeleteLayout(const ProgramFolder& folder, Dialogs& dialogs) {
  // A missing or unreadable user file counts as empty.
  if (ReadLayouts(folder, kUserLayoutsFile).empty()) {
    dialogs.Message(
        "There are no Layouts that you have saved (other than Example Layouts which are provided with the program) to "
        "be deleted.");
    return false;
  }
  dialogs.Message(
      "Click on OK to erase this message.  Then pick the saved cam profile to delete from the new list shown.  Note "
      "that the top choice in the list (or clicking on most anything else in this screen) lets you 'Cancel' "
      "deleting.\r\rNote that Example Cam Layouts provided with the program can NOT be deleted, only profiles you have "
      "added.");
  return true;
}

std::vector<std::string> DeletePickEntries(const ProgramFolder& folder) {
  // The cancel entry sits at index 0, ahead of the user names.
  std::vector<std::string> entries{"Cancel Deleting"};
  for (const auto& r : ReadLayouts(folder, kUserLayoutsFile)) entries.push_back(r.name);
  return entries;
}

DeletePick PickLayoutToDelete(const ProgramFolder& folder, const std::string& name, const std::string& designInUse,
                              Dialogs& dialogs) {
  if (SameName(name, designInUse)) {
    dialogs.Message("You can not delete the Layout you are currently using.");
    return DeletePick::KeepList;
  }
  Answer a =
      dialogs.Question("Delete Layout: " + name, "Delete This Layout?", QuestionButtons::YesNoCancel, Answer::Yes);
  if (a == Answer::Yes) {
    // The delete result is ignored; the list hides either way.
    DeleteUserLayout(folder, name);
    return DeletePick::HideList;
  }
  if (a == Answer::No) {
    dialogs.Message("Click on another layout to delete it, or choose the top choice of 'Cancel Deleting'.");
    return DeletePick::KeepList;
  }
  // Cancel, or any other answer, hides the list and deletes nothing.
  return DeletePick::HideList;
}

int LayoutLobeCount(const CamTest& test) {
  LobeArrangement a = ArrangementOf(test);
  // For example, 8 cylinders with 1 intake and 1 exhaust lobe each gives 8 x 2 = 16 lobes.
  return a.cylinders * (a.intakePerCylinder + a.exhaustPerCylinder);
}

std::string TooManyLobesMessage(const CamTest& test) {
  int lobes = LayoutLobeCount(test);
  // A count equal to kMaxLobes fits and gives the empty text.
  if (lobes <= kMaxLobes) return {};
  return "This Cam Layout gives" + MessageNumber(lobes) + " lobes, but a test can hold at most" +
         MessageNumber(kMaxLobes) + " lobes.  Change the number of cylinders or the lobes per cylinder.";
}

bool LobeHasBeenPlaced(const CamTest& test) {
  std::string index = Trim(test.Spec(kEncoderIndex));
  // A blank index or the no-index marker means that no lobe has been placed.
  return !SpecTable::IsBlankText(index) && index != kNoEncoderIndex;
}

bool ChooseCamDesign(const ProgramFolder& folder, const std::string& name, CamTest& test, Dialogs& dialogs) {
  // The warning is asked only when a lobe has already been placed; otherwise the design changes
  // without a question.
  if (LobeHasBeenPlaced(test)) {
    Answer a = dialogs.Question(
        "If you change the 'Cam Design', any lobes you have already measured must be measured again to be accurate.  "
        "Are you sure you want to make this major change?",
        "Change 'Cam Type' Anyway?", QuestionButtons::YesNo, Answer::Yes);
    if (a != Answer::Yes) return false;
  }
  auto layout = FindLayout(folder, name);
  if (!layout) {
    dialogs.Message("Specs for Cam Type '" + name + "' were not found.");
    return false;
  }
  // Snapshot of the current values so that a refused layout can be undone; the name is empty
  // because only values are restored.
  const LayoutRecord before = LayoutOfTest(test, {});
  ApplyLayout(*layout, test);
  // The lobe check has to follow ApplyLayout because LayoutLobeCount reads the layout from the
  // test itself.
  if (std::string tooMany = TooManyLobesMessage(test); !tooMany.empty()) {
    ApplyLayout(before, test);
    dialogs.Message(tooMany);
    return false;
  }
  // Marked changed only when the new layout has been kept.
  test.MarkChanged();
  std::string updated = kBoreDetailsCaption;
  for (const char* caption : {kLayoutDetailsCaption, kFollowerDetailsCaption}) updated.append(", ").append(caption);
  dialogs.Message(updated.append("Specs have been updated."));
  return true;
}

}  // namespace lobrix
