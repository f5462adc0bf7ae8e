// The answers the editing questions take, and the Edit Test Data window's
// buttons and help for what was clicked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobrix {

// "How many degrees ... (1-30) ?": the whole part of the answer, 1 to 30.
std::optional<int> DegreeShiftAnswer(std::string_view answer);

// "Which lobe ...?": the first letter, I, E or B in either case.
enum class LobeChoice { Intake, Exhaust, Both };
std::optional<LobeChoice> LobeChoiceAnswer(std::string_view answer);
// Intake is lobe 0 and exhaust lobe 1.
std::vector<int> LobesOf(LobeChoice choice);

// The pattern for an answer to "How many decimal places": nullopt for an
// answer below 1 or above 5.
std::optional<std::string> RoundPatternFor(double places);

// ---- The Edit Test Data window ---------------------------------------------

// What was clicked to open it.
enum class EditTarget { DegreeColumn, LiftColumn, Point };

enum class EditButton {
  EraseColumn,
  Advance,
  Retard,
  CopyToClipboard,
  PasteFromClipboard,
  PasteFromProgram,
  DeleteRemaining,
  DeletePrevious,
  InsertRow,
  DeleteRow,
};

struct EditViewButton {
  EditButton id;
  std::string caption;
  bool enabled = true;
};

struct EditView {
  std::vector<EditViewButton> buttons;  // in order; Cancel follows them
  std::string help;
};

struct EditViewRequest {
  EditTarget target = EditTarget::LiftColumn;
  int row = 0;  // the point clicked
  bool userEnteredSteps = false;
  bool clipboardFilled = false;
};

EditView BuildEditView(const EditViewRequest& request);

// The window's second help label, over the text box for pasting.
extern const char* const kPasteHelp;

}  // namespace lobrix
