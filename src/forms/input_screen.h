// The model behind every input screen: which spec each control shows, its
// caption, help line and limits from the menu definition file, the entries
// of its list from the list file, and the checks applied when the user
// leaves a control. The widgets only bind this to controls.
#pragma once

#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/program_folder.h"
#include "forms/install_data.h"
#include "model/cam_test.h"
#include "model/spec_ids.h"

namespace lobrix {

enum class ControlKind {
  Typed,     // a number checked against its limits
  FreeText,  // text without a range test
  List,      // the value is the index of the chosen entry
};

struct ScreenControl {
  SpecId spec;
  ControlKind kind = ControlKind::Typed;
  // Reads its caption, help line and limits from the definition file; a
  // control that does not (the cylinders to test of the setup screen) keeps
  // what the screen gives it.
  bool inDefinition = true;
  MenuItemDef def;
  std::vector<std::string> entries;  // list controls
  std::string previous;              // the text when the control got focus
};

// What an input screen shows: its controls in definition-file order.
class InputScreen {
 public:
  InputScreen(int screen, std::vector<ScreenControl> controls) : screen_(screen), controls_(std::move(controls)) {}

  int Screen() const { return screen_; }
  int Count() const { return static_cast<int>(controls_.size()); }
  ScreenControl& Control(int i) { return controls_[static_cast<size_t>(i)]; }
  const ScreenControl& Control(int i) const { return controls_[static_cast<size_t>(i)]; }
  // The control that shows `spec`, or -1.
  int IndexOf(SpecId spec) const;

  // Reads the captions, help lines and limits (the "-M" file in
  // millimetres) and every list; a missing list file gives its message and
  // an empty list. Returns the number of definitions read.
  int Load(const ProgramFolder& folder, bool metric, Dialogs& dialogs);

  // The entry a list control selects for a spec value: the index when it
  // lies inside the list, -1 (nothing selected) for a blank value or one
  // outside the list, so a damaged file never points past an entry.
  int ListChoice(int control, const std::string& value) const;
  // The text a list control shows for its spec value ("" when none).
  std::string ListText(int control, const std::string& value) const;

  // The help line shown while the control has focus.
  const std::string& HelpLine(int control) const { return Control(control).def.help; }

  // Leaving a typed control: the text the box keeps and the warning (empty
  // when none). Free-text and list controls are always accepted as typed.
  LeaveCheckResult Leave(int control, const std::string& typed) const;

 private:
  int screen_;
  std::vector<ScreenControl> controls_;
};

// Holds a `fillingControls` flag set for as long as it lives, so change
// and leave handlers ignore what code puts into the controls.
class FillingControls {
 public:
  explicit FillingControls(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FillingControls() { flag_ = old_; }
  FillingControls(const FillingControls&) = delete;
  FillingControls& operator=(const FillingControls&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace lobrix
