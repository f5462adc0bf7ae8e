// The Edit menu and the Edit Test Data window: the questions around each
// edit of the readings, asked over Dialogs, and the undo history they keep.
// Each command returns true when it changed the readings; the caller ends
// every command with the main screen's refresh.
#pragma once

#include <functional>
#include <string>

#include "editing/edit_answers.h"
#include "shell/app_context.h"

namespace lobrix {

// Runs `edit` on the test as one undoable step named `label`: when it
// changed a reading the test is marked changed and the step recorded.
bool RunRecordedEdit(AppContext& ctx, MainScreenState& screen, const std::string& label,
                     const std::function<void(CamTest&)>& edit);

// ---- Edit menu --------------------------------------------------------------

// The three entries that tell where the row, degree and lift options are.
enum class EditPointer { Rows, DegreeReadings, Lifts };
void ShowEditPointer(Dialogs& dialogs, EditPointer pointer);
void ShowCenterlinesNotAvailable(Dialogs& dialogs);

enum class LiftTransform { InchesToMillimeters, MillimetersToInches, Multiply, Add, Round };
bool RunLiftTransform(AppContext& ctx, MainScreenState& screen, LiftTransform transform);
bool RunMirrorImage(AppContext& ctx, MainScreenState& screen);

// The File menu's "Edit (copy/swap lobes)": false (after saying why) for a
// test measured with the electronics.
bool MayCopyOrSwapLobes(AppContext& ctx);

// ---- Undo -------------------------------------------------------------------

bool UndoEdit(AppContext& ctx, MainScreenState& screen);
bool RedoEdit(AppContext& ctx, MainScreenState& screen);
// "Undo Multiply Lift", or "Undo" when there is nothing to undo (the same
// for Redo). The history is dropped first when another test was opened.
std::string UndoCaption(AppContext& ctx, MainScreenState& screen);
std::string RedoCaption(AppContext& ctx, MainScreenState& screen);

// ---- Edit Test Data window ---------------------------------------------------

EditView EditViewFor(const AppContext& ctx, const MainScreenState& screen, EditTarget target, int row);

// A button of the window other than "Paste from Another Program", on the
// current lobe (`row` is the point clicked).
bool RunEditButton(AppContext& ctx, MainScreenState& screen, EditTarget target, int row, EditButton button);

// "Use This Data" with the text pasted into the window's box. True when the
// lifts were replaced (the window closes); otherwise the box stays.
bool UsePastedLifts(AppContext& ctx, MainScreenState& screen, const std::string& text);

}  // namespace lobrix
