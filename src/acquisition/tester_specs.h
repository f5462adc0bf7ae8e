// The "Cam Tester Specs" window's rules (frmBench) and the Master Encoder
// Specs file "stdbench.qvx": the box type, its port, the encoder's pulses
// and the lift sensor's calibration, carried from test to test.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "model/cam_test.h"
#include "model/spec_ids.h"

namespace lobrix {

inline constexpr const char* kMasterSpecsFile = "stdbench.qvx";
inline constexpr int kTesterSpecMenu = 5;
inline constexpr int kTesterSpecCount = 10;  // items 0 to 9 of the menu
inline constexpr int kShownTesterSpecs = 8;  // the window shows items 0 to 7
using TesterValues = std::array<std::string, kTesterSpecCount>;

// Reads the lines in order; a missing file or missing lines leave the
// values as they were. False when the file could not be read.
bool ReadMasterSpecs(const ProgramFolder& folder, TesterValues& master);
// Empty text, or why the file could not be written (the old one stays).
[[nodiscard]] std::string WriteMasterSpecs(const ProgramFolder& folder, const TesterValues& values);

// Whom the window edits: the current test, or the master values while a
// new test is being set up.
enum class TesterMode { CurrentTest, NewTest };
enum class LiftCalAllowance { Off, On };

struct TesterSpecsContext {
  CamTest& test;
  const ProgramFolder& folder;
  Dialogs& dialogs;
  TesterValues& master;         // the master values held in memory
  LiftCalAllowance& allowance;  // kept in the configuration file
};

class TesterSpecsForm {
 public:
  TesterSpecsForm(TesterSpecsContext ctx, TesterMode mode);

  const std::string& Value(int item) const { return values_[static_cast<size_t>(item)]; }
  // Typing in a text item, or a choice in a list (list items hold the index).
  void Edit(int item, std::string text);
  bool Changed() const { return changed_; }
  TesterMode Mode() const { return mode_; }

  // The text an item's box shows: a blank value ("-9999") shows empty, so
  // it is neither seen nor checked as a number when the box is left.
  std::string ShownText(int item) const;
  // Whether the window shows an item: the lift pulses while the allowance
  // is on, the encoder pulses unless the box is a Cam Pro Plus, items 5 to
  // 7 always, the carried items 0, 2 and 4 never. A hidden item is never
  // checked.
  bool ItemShown(int item) const;
  bool EncoderPulsesShown() const;
  bool LiftPulsesShown() const { return ctx_.allowance == LiftCalAllowance::On; }
  std::string AllowanceButtonText() const;
  void ToggleAllowance();

  // "Find": whether to go on, and what to tell after probing ports 1 to 8.
  bool AskFind();
  void Found(std::optional<int> port);

  void OpenMaster();
  void SaveAsMaster();
  // Closing the window by any way: stores, asks and writes as the rules say.
  void Close();

  // The print heading: "Encoder Specs for Test File: <name>        <date>".
  static std::string PrintHeading(const std::string& testName, const std::string& dateTime);

 private:
  void UpdateAllowLiftCal();
  void StoreShownIntoTest();
  void WriteMaster(const TesterValues& values);

  TesterSpecsContext ctx_;
  TesterMode mode_;
  TesterValues values_{};
  bool changed_ = false;
};

inline constexpr int kFindPorts = 8;  // "Find" tries COM 1 to 8

}  // namespace lobrix
