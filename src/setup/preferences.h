// The preferences record and its file "pref" in the program folder: 40
// whole-number items (list indexes), the printout title lines, three paths,
// the folder term and six user lifts. Read at start-up and by the
// Preferences window, written when that window is closed with OK.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_folder.h"
#include "model/unit_conversion.h"

namespace lobrix {

inline constexpr int kPreferenceItems = 40;
inline constexpr int kUserLifts = 6;
inline constexpr const char* kPreferencesFile = "pref";

struct Preferences {
  // Items with a meaning elsewhere in the program (list indexes).
  enum Item {
    AllowNotSmoothingManual = 0,
    PortLengthMethod = 1,  // 1: recording waits 0.1 s after every sample
    HistoryLength = 2,     // history size = 25 x (index + 1)
    WarnSmoothing = 3,     // 0 = Yes
    CamsToUse = 4,
    ShowStdNrComparison = 5,
    PrinterFont = 6,
    AllowNotSmoothingCamDr = 7,
    PrintedGraphWidth = 8,
    MainGraphLines = 9,
    LiftUnit = 10,  // 0 inches, 1 millimetres; held in `metric`
    DotMatrixPrinter = 11,
    FloppyDrive = 12,
    DirectCamNumber = 13,  // 0 = Yes
    UseAlternateLocation = 14,
    StandardLifts = 15,  // 0 = Yes, 1 = the six user lifts
    EzIncrement = 16,
    AutoAdvance = 17,
    NextLobeIs = 18,
    WarnTooFast = 19,          // 0 = Yes
    WarnHighAccels = 20,       // 0 = Yes
    NewCenterlineMethod = 21,  // 0 = Yes
    CylinderDifference = 22,   // 4 = None
    UseLogo = 23,
    RecordingItem = 30,  // set by the recording window
  };

  // Lift unit of the whole program (item 10): true for millimetres.
  bool metric = false;

  // Lift unit factor: 1 for inches, kInchToMm for millimetres.
  double U() const { return metric ? kInchToMm : 1.0; }

  // Item i (0 to 39); item 10 is `metric`. Outside 0..39 reads 0.
  int Item(int i) const;
  void SetItem(int i, int value);

  std::string titleLine1;
  std::string titleLine2;
  std::string engineSimPath;                            // "Path to my N.R."
  std::string folderTerm;                               // word for a test sub-folder; blank means "Customer"
  std::string alternatePath;                            // "Path to Files"
  std::array<std::string, kUserLifts> userLiftTexts{};  // as typed
  std::string logoPath;                                 // kept in the configuration file, not in "pref"

  // Derived values.
  int HistorySize() const;       // 25, 50, 75 or 100
  double UserLift(int i) const;  // user lift i (0 to 5) as a number
  bool UseUserLifts() const { return Item(StandardLifts) == 1; }
  // The folder term as captions use it ("Customer" when blank).
  std::string FolderTermOrDefault() const;

 private:
  std::array<int, kPreferenceItems> items_{};
};

// Parses the content of a "pref" file over `start`: reading stops quietly at
// the end, and what is missing keeps the value it had in `start`.
Preferences ParsePreferences(std::string_view bytes, Preferences start = {});

// The lines of a "pref" file, in file order.
std::vector<std::string> PreferenceLines(const Preferences& prefs);

// Reads "pref" of the program folder into `prefs` (missing items keep their
// values). Returns false when the file does not exist or cannot be read.
bool ReadPreferences(const ProgramFolder& folder, Preferences& prefs);

// Writes "pref" atomically. Returns an empty string on success, else what
// failed (the old file stays).
[[nodiscard]] std::string WritePreferences(const ProgramFolder& folder, const Preferences& prefs);

// Start-up: a blank folder term becomes "Customer".
void ApplyStartupDefaults(Preferences& prefs);

}  // namespace lobrix
