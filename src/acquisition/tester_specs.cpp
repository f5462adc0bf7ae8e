/*
 * Edits the first eight of ten tester spec values kept under menu 5, and stores the Master Encoder
 * Specs in the program folder, one value per line. In NewTest mode the form edits a copy of the
 * master values. In CurrentTest mode it edits a copy of the test's values, which Close and
 * SaveAsMaster copy back into the test. OpenMaster, SaveAsMaster and Close each ask through
 * ctx_.dialogs before anything is written. WriteMaster updates the master values in memory only
 * after the file has been written. changed_ records edits other than the box type and decides what
 * Close asks.
 */
#include "acquisition/tester_specs.h"

#include "base/text.h"
#include "base/text_file.h"

namespace lobrix {
namespace {

constexpr const char* kMasterTitle = "Save Changes as the Master Encoder Specs ?";
constexpr const char* kSavedText = "Master Encoder Specs have been updated and saved.";
constexpr const char* kBlank = "\r\n\r\n";

// Turns a menu item number into an array index.
size_t Slot(int item) { return static_cast<size_t>(item); }

// Copies all ten values of the test, including items 8 and 9, which the window never shows.
TesterValues TestValues(const CamTest& test) {
  TesterValues v;
  for (int i = 0; i < kTesterSpecCount; ++i) v[Slot(i)] = test.Spec(kTesterSpecMenu, i);
  return v;
}

}  // namespace

bool ReadMasterSpecs(const ProgramFolder& folder, TesterValues& master) {
  auto bytes = ReadFileBytes(folder.Path(kMasterSpecsFile));
  if (!bytes) return false;
  auto lines = SplitLines(*bytes);
  // Lines beyond the tenth are ignored.
  for (size_t i = 0; i < lines.size() && i < master.size(); ++i) master[i] = lines[i];
  return true;
}

std::string WriteMasterSpecs(const ProgramFolder& folder, const TesterValues& values) {
  // All ten values are written, one per line, in item order.
  return WriteLinesAtomic(folder.Path(kMasterSpecsFile), std::vector<std::string>(values.begin(), values.end()));
}

TesterSpecsForm::TesterSpecsForm(TesterSpecsContext ctx, TesterMode mode) : ctx_(ctx), mode_(mode) {
  for (int i = 0; i < kTesterSpecCount; ++i)
    values_[Slot(i)] = mode_ == TesterMode::NewTest ? ctx_.master[Slot(i)] : ctx_.test.Spec(kTesterSpecMenu, i);
  // Only the Cam Pro Plus has a list entry of its own; anything else is the Quadrel II.
  if (Trim(values_[Slot(kBoxType.item)]) != "1") values_[Slot(kBoxType.item)] = "0";
  // Even with the allowance off, the lift pulses are never left blank or zero.
  UpdateAllowLiftCal();
}

void TesterSpecsForm::Edit(int item, std::string text) {
  // Only items 0 to 7 can be edited; items 8 and 9 keep what the constructor copied.
  if (item < 0 || item >= kShownTesterSpecs) return;
  // The description is cut to 60 characters.
  if (item == kTesterDescription.item && text.size() > 60) text.resize(60);
  values_[Slot(item)] = std::move(text);
  // A new box type is a view setting; everything else is a change to keep.
  if (item != kBoxType.item) changed_ = true;
  // In CurrentTest mode the test is marked changed for any edit, the box type included.
  if (mode_ == TesterMode::CurrentTest) ctx_.test.MarkChanged();
}

std::string TesterSpecsForm::ShownText(int item) const {
  if (item < 0 || item >= kTesterSpecCount) return {};
  const std::string& v = values_[Slot(item)];
  // A blank value shows as empty text; any other value shows as stored.
  return SpecTable::IsBlankText(v) ? std::string() : v;
}

bool TesterSpecsForm::ItemShown(int item) const {
  if (item == kLiftPulsesPerMm.item) return LiftPulsesShown();
  if (item == kEncoderLines.item) return EncoderPulsesShown();
  // Any other item is shown when it lies from the description item up to the eighth item.
  return item >= kTesterDescription.item && item < kShownTesterSpecs;
}

// The constructor turns every box type other than "1" into "0", so this test is enough.
bool TesterSpecsForm::EncoderPulsesShown() const { return Trim(values_[Slot(kBoxType.item)]) != "1"; }

std::string TesterSpecsForm::AllowanceButtonText() const {
  return ctx_.allowance == LiftCalAllowance::On ? "Use Default Lift Sensor Calibration"
                                                : "Allow Lift Sensor Calibration";
}

void TesterSpecsForm::UpdateAllowLiftCal() {
  std::string& pulses = values_[Slot(kLiftPulsesPerMm.item)];
  // A blank reads as no calibration at all, like 0.
  if (SpecTable::IsBlankText(pulses) || ParseLeadingNumber(pulses) == 0) pulses = "1000";
}

void TesterSpecsForm::ToggleAllowance() {
  // Both questions default to No, and only a Yes changes the allowance and fills in the lift
  // pulses.
  Answer a;
  if (ctx_.allowance == LiftCalAllowance::On) {
    a = ctx_.dialogs.Question("Do you want to use the default lift sensor calibration?", "Use Default Calibration?",
                              QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning);
    if (a == Answer::Yes) ctx_.allowance = LiftCalAllowance::Off;
  } else {
    a = ctx_.dialogs.Question(
        std::string("If you are using a Tervane' Quadrel II or a Cam Pro Plus, it is strongly recommended you do NOT "
                    "change the Linear Sensor default calibration.  Then you would click on No now.") +
            kBlank + "Are you sure you want to change the linear sensor's calibration?",
        "Are You Sure?", QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning);
    if (a == Answer::Yes) ctx_.allowance = LiftCalAllowance::On;
  }
  if (a == Answer::Yes) UpdateAllowLiftCal();
}

bool TesterSpecsForm::AskFind() {
  return ctx_.dialogs.Question(
             "Be sure your Quadrel is turned on (LED lit) and connected to your computer.  This check of all 8 Com "
             "Ports may take 30-60 seconds to check.  Do you want to continue?",
             "Continue Checking All Com Ports?", QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning) == Answer::Yes;
}

void TesterSpecsForm::Found(std::optional<int> port) {
  if (!port) {
    ctx_.dialogs.Message(
        "Quadrel not found.  Check connections, power down and then power back up to reinitialize the Quadrel and "
        "try this again.");
    return;
  }
  // The message names the port number found, but the stored list index is one lower, so port 3 is
  // stored as "2".
  ctx_.dialogs.Message("Found on Com Port" + MessageNumber(*port) + " and this will be set for the Com Port.");
  Edit(kComPort.item, std::to_string(*port - 1));
}

void TesterSpecsForm::OpenMaster() {
  if (ctx_.dialogs.Question("Do you want to fill in the Encoder Specs for the current test with your current Master "
                            "Encoder Specs, the ones describing the Encoder you are using to measure cam rotation?",
                            kMasterTitle, QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning) != Answer::Yes)
    return;
  // If the read fails, the master values already in memory are used.
  ReadMasterSpecs(ctx_.folder, ctx_.master);
  // Only the eight shown items are replaced, and changed_ is set even if every value is the same.
  for (int i = 0; i < kShownTesterSpecs; ++i) values_[Slot(i)] = ctx_.master[Slot(i)];
  changed_ = true;
}

void TesterSpecsForm::StoreShownIntoTest() {
  for (int i = 0; i < kShownTesterSpecs; ++i) ctx_.test.SetSpec(kTesterSpecMenu, i, values_[Slot(i)]);
}

// The success message only follows a file that was written.
void TesterSpecsForm::WriteMaster(const TesterValues& values) {
  std::string problem = WriteMasterSpecs(ctx_.folder, values);
  if (!problem.empty()) {
    ctx_.dialogs.Message("The Master Encoder Specs could not be saved: " + problem);
    return;
  }
  ctx_.master = values;
  ctx_.dialogs.Message(kSavedText);
}

void TesterSpecsForm::SaveAsMaster() {
  if (ctx_.dialogs.Question("Do you want to save these current specs as the Master Encoder Specs, the ones describing "
                            "the Encoder you are using to measure Cam Rotation?",
                            kMasterTitle, QuestionButtons::YesNo, Answer::No) != Answer::Yes)
    return;
  // In NewTest mode items 8 and 9 come from the master. In CurrentTest mode the test is updated
  // first and all ten of its values are written.
  if (mode_ == TesterMode::NewTest) {
    TesterValues v = ctx_.master;
    for (int i = 0; i < kShownTesterSpecs; ++i) v[Slot(i)] = values_[Slot(i)];
    WriteMaster(v);
  } else {
    StoreShownIntoTest();
    WriteMaster(TestValues(ctx_.test));
  }
  // After a Yes, changed_ is cleared whatever WriteMaster reported.
  changed_ = false;
}

void TesterSpecsForm::Close() {
  // In NewTest mode the test is never touched; an unchanged form writes nothing.
  if (mode_ == TesterMode::NewTest) {
    if (!changed_) return;
    if (ctx_.dialogs.Question("Do you want to save these changes as the Master Encoder Specs, the ones describing the "
                              "Encoder you are using to measure Cam Rotation?",
                              kMasterTitle, QuestionButtons::YesNo, Answer::No) != Answer::Yes)
      return;
    TesterValues v = ctx_.master;
    for (int i = 0; i < kShownTesterSpecs; ++i) v[Slot(i)] = values_[Slot(i)];
    WriteMaster(v);
    return;
  }
  if (!changed_) {
    // An unchanged form still copies its values into the test, so a new box type chosen only for
    // the view is kept.
    StoreShownIntoTest();
    return;
  }
  // A No leaves the test and the master as they were, and the edits are lost.
  if (ctx_.dialogs.Question(std::string("The change(s) you have made to the Encoder Specs could significantly change "
                                        "any NEW data you record.  This change will not affect data already recorded") +
                                kBlank + "Do you want to keep these change(s)?",
                            "Keep Changes to Encoder Specs ?", QuestionButtons::YesNo, Answer::No, QuestionIcon::Warning) != Answer::Yes)
    return;
  StoreShownIntoTest();
  // Keeping the changes also makes them the master, using all ten values of the test.
  WriteMaster(TestValues(ctx_.test));
}

std::string TesterSpecsForm::PrintHeading(const std::string& testName, const std::string& dateTime) {
  return "Encoder Specs for Test File: " + testName + "        " + dateTime;
}

}  // namespace lobrix
