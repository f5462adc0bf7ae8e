// The main screen's state besides the CamTest: the tab strip's scroll
// position, a pending lobe move, the cell being edited. Held in the run state
// so that other screens can ask for a lobe move.
#pragma once

#include <string>

#include "editing/edit_history.h"
#include "model/cam_test.h"

namespace lobrix {

// Where the edit goes after a commit: Enter moves on (down, or across with
// "User Entered" steps), the arrows go up or down, a focus loss stays.
enum class MoveKey { Stay, Up, Down, Next };

struct EditCell {
  bool active = false;
  int row = 0, column = 0;
  int topRow = 0, leftColumn = 0;  // the grid's scroll position when editing began
  std::string oldText;
};

struct MainScreenState {
  int firstTabLobe = 0;
  int lobeStep = 0;
  bool showWheel = false;
  EditCell editCell;
  MoveKey moveKey = MoveKey::Stay;
  int gridMessageCount = 0;
  // A reading or spec changed since the last refresh's spec generation.
  bool specsChanged = false;
  int refreshCount = 0;
  // The summary of the current lobe as the last refresh shows it (computed
  // on the fly for lobes without one, never stored), and the lobe it was
  // computed for (-1: none computed since the last change).
  LobeSummary shownSummary;
  int summaryLobe = -1;
  std::string summaryTest;  // the test's path when it was computed
  // The current-test file could not be written and the user was told.
  bool writeProblemShown = false;
  // The test and specs the cam-spec lobes were last built for.
  std::string specLobesFor;
  // Undo and redo of the readings, and the lift clipboard.
  EditingState editing;
};

}  // namespace lobrix
