/*
 * Turns the typed answers of the editing questions into values, and builds the button list and
 * help text of the Edit Test Data window for what was clicked. Each answer reader returns nullopt
 * for an answer it cannot take. BuildEditView only describes the window and changes no test.
 */
#include "editing/edit_answers.h"

#include <cctype>

#include "base/text.h"

namespace lobrix {

// The whole part is taken before the range check, so 30.9 gives 30 and 0.5 is refused as 0.
std::optional<int> DegreeShiftAnswer(std::string_view answer) {
  if (!StartsWithNumber(answer)) return std::nullopt;
  int degrees = NarrowToInt(FloorInt(ParseLeadingNumber(answer)));
  if (degrees < 1 || degrees > 30) return std::nullopt;
  return degrees;
}

// Only the first letter after trimming counts, so "both" reads as Both and " exhaust" as Exhaust;
// an empty or all-blank answer gives nullopt.
std::optional<LobeChoice> LobeChoiceAnswer(std::string_view answer) {
  std::string t = Trim(answer);
  if (t.empty()) return std::nullopt;
  switch (std::toupper(static_cast<unsigned char>(t[0]))) {
    case 'I': return LobeChoice::Intake;
    case 'E': return LobeChoice::Exhaust;
    case 'B': return LobeChoice::Both;
    default: return std::nullopt;
  }
}

std::vector<int> LobesOf(LobeChoice choice) {
  switch (choice) {
    case LobeChoice::Intake: return {0};
    case LobeChoice::Exhaust: return {1};
    case LobeChoice::Both: break;
  }
  // Both falls through to this line, and so does any value outside the three, giving both lobes.
  return {0, 1};
}

// Fractional answers go to the nearest count of places: 2.4 gives "####.00" and 4.5 gives
// "####.00000". The checks run in rising order, so each one only sees answers at or above the
// bound before it.
std::optional<std::string> RoundPatternFor(double places) {
  if (places < 1 || places > 5) return std::nullopt;
  if (places < 1.5) return "####.0";
  if (places < 2.5) return "####.00";
  if (places < 3.5) return "####.000";
  if (places < 4.5) return "####.0000";
  return "####.00000";
}

const char* const kPasteHelp =
    "Click into Text Box above to place cursor there.  Then do a 'Ctrl-C' to copy the lift data there.  Click on "
    "the 'Use This Data' button to copy lift data to lift column for this lobe.";

EditView BuildEditView(const EditViewRequest& request) {
  EditView v;
  switch (request.target) {
    case EditTarget::DegreeColumn:
      v.buttons = {
          {EditButton::EraseColumn, "Erase Column"}, {EditButton::Advance, "Advance"}, {EditButton::Retard, "Retard"}};
      v.help = "Click on Advance or Retard and program asks how many degrees.";
      break;
    case EditTarget::LiftColumn:
      // Paste from Clipboard is always listed, but it is enabled only once something was copied.
      v.buttons = {{EditButton::EraseColumn, "Erase Column"},
                   {EditButton::CopyToClipboard, "Copy to Clipboard"},
                   {EditButton::PasteFromClipboard, "Paste from Clipboard", request.clipboardFilled},
                   {EditButton::PasteFromProgram, "Paste from Another Program"}};
      v.help =
          "'Copy to Clipboard' lets you copy these lifts to some other lobe (int or exh) to this or any other cam "
          "file.";
      if (request.clipboardFilled)
        v.help += "  'Paste from Clipboard' will copy lifts previously 'Copied to Clipboard' to this cam lobe.";
      break;
    case EditTarget::Point:
      v.buttons = {{EditButton::DeleteRemaining, "Delete the Remaining Rows"},
                   {EditButton::DeletePrevious, "Delete the Previous Rows"}};
      // Single-row insert and delete are offered on row 1 or with user-entered steps; InsertRow
      // with a fixed step always inserts before row 1.
      if (request.row == 1 || request.userEnteredSteps) {
        v.buttons.push_back({EditButton::InsertRow, "Insert 1 Row"});
        v.buttons.push_back({EditButton::DeleteRow, "Delete Row"});
      }
      v.help =
          "Click 'Delete Previous Rows' to erase this row and all rows above this row.  Click 'Delete Remaining Rows' "
          "to erase this row and all rows below this row.";
      if (!request.userEnteredSteps) v.help += "  You can NOT delete individual rows.";
      break;
  }
  return v;
}

}  // namespace lobrix
