// Bulk changes to the readings of one lobe: erasing a column, moving the
// degree readings, copying and pasting lifts, deleting and inserting rows,
// scaling, rounding and mirroring the lifts, copying and swapping lobes.
// Pure functions on a lobe; the questions around them are the shell's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cam_test.h"

namespace lobrix {

enum class ReadingColumn { Degree, Lift };

// Every point 1 to pointCount of the column gets an empty text.
void EraseColumn(LobeData& lobe, ReadingColumn column);

// Adds `degrees` to every degree reading (advance is a negative shift),
// written "####0.0". Blank readings stay blank.
void ShiftDegrees(LobeData& lobe, double degrees);

// Grows the lobe to `count` points; each new row starts blank, and follows
// the row above by `step` degrees when that row has a reading and the step
// is fixed (step 0: "User Entered", the reading is left to the user).
void GrowLobe(LobeData& lobe, int count, double step);

// The lift clipboard: entry 0 is the empty slot before point 1.
std::vector<std::string> CopyLifts(const LobeData& lobe);
// Lifts 1 to k become the clipboard's entries 1 to k; a longer clipboard
// grows the lobe by `step` rows. Never past the point limit.
void PasteLifts(LobeData& lobe, const std::vector<std::string>& clipboard, double step);

// Lifts 1 to pointCount are cleared and lifts 1 to the values' count set
// from them; values past the last point grow the lobe as PasteLifts does.
void ReplaceLifts(LobeData& lobe, const std::vector<std::string>& values, double step);

// Rows `from` to `to` (within 1..pointCount) whose lift is above 0.
int CountLiftRows(const LobeData& lobe, int from, int to);

// Row r and every row after it go; the lobe keeps r - 1 points.
void DeleteRemainingRows(LobeData& lobe, int row);
// Rows 1 to r go and the rest move up; the lobe keeps pointCount - r points.
void DeletePreviousRows(LobeData& lobe, int row);
// Row r goes and the rows after it move up one place.
void DeleteRow(LobeData& lobe, int row);

enum class InsertResult { Inserted, AtLimit, TooFewPoints };
enum class StepKind { Fixed, UserEntered };
// Inserts a blank row before row r. With a fixed step the row goes first
// and takes the reading one step before the old first one, which takes two
// readings to know; with "User Entered" steps its reading is left blank.
InsertResult InsertRow(LobeData& lobe, int row, StepKind step);

// Every lift 1 to pointCount becomes factor x lift + amount written with
// `pattern`. Blank lifts stay blank.
void TransformLifts(LobeData& lobe, double factor, double amount, std::string_view pattern);

// Reverses the order of lifts 1 to pointCount; degree readings stay.
void MirrorLifts(LobeData& lobe);

// `to` receives the points of `from` with each reading moved by
// `shiftDegrees` and written "####0"; its count becomes that of `from`.
void CopyLobe(const LobeData& from, LobeData& to, double shiftDegrees);
// Both at once: `b` receives a's points with the readings moved by
// `shiftDegrees`, `a` receives b's former points moved back by as much, and
// the counts are exchanged.
void SwapLobes(LobeData& a, LobeData& b, double shiftDegrees);

}  // namespace lobrix
