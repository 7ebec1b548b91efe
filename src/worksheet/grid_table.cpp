/*
 * Describes each of the four worksheet grids as one row of kGridTables: its column kinds, its row
 * count, the columns that Enter, clicks and lost focus move to, and its commit, redraw and delete
 * rules. It also supplies the per-table helpers that GridEditing calls. These answer questions
 * about columns and lock the Moment column and the row-0 marks. They check typed numbers, turn
 * mark entries into the mark or an empty text, and compute a committed row's moment and redrawn
 * text. Each arrays function must list its arrays in the same order as the table's columns.
 */
#include "worksheet/grid_table.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/form1.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "worksheet/recalculation_math.h"

namespace wb {

namespace {

using K = ColumnKind;

// Weights and arms are redrawn with two decimals, moments with one.
constexpr const char* kNumberMask = "#####0.00";
constexpr const char* kMomentMask = "#####.0";

// Indexing is arrays[column][row], so this order must match Grid1's seven columns exactly.
RowArrays changeArrays(WorksheetState& ws) {
    return {ws.ChangeDesc, ws.ChangeSerial, ws.ChangeWeight, ws.ChangeArm,
            ws.ChangeMoment, ws.ChangeInstalled, ws.ChangeRemoved};
}
RowArrays jackArrays(WorksheetState& ws) {
    return {ws.JackDesc, ws.JackTare, ws.JackWeight, ws.JackArm, ws.JackMoment};
}
RowArrays listArrays(WorksheetState& ws) {
    return {ws.ListDesc, ws.ListSerial, ws.ListWeight, ws.ListArm, ws.ListMoment};
}
RowArrays fluidArrays(WorksheetState& ws) {
    return {ws.FluidDesc, ws.FluidWeight, ws.FluidArm, ws.FluidMoment};
}

}  // namespace

// clang-format off
const GridTable kGridTables[4] = {
    {.name = "Grid1", .grid = &Form1::Grid1,
     .editRow = &WorksheetState::Grid1EditRow, .editCol = &WorksheetState::Grid1EditCol, .arrays = changeArrays,
     .columns = {K::Text, K::Text, K::Weight, K::Arm, K::Moment, K::Mark, K::Mark},
     .rows = 30, .colAfterMomentKey = 5, .colAfterMomentClick = 5, .enterLastCol = 6, .enterFirstCol = 0,
     .rowsInView = 18, .redrawByValue = false, .recalcAfterCommit = true,
     .firstDeletableRow = 1, .recalcAfterDelete = true, .lostFocusCol = 1, .descriptionLength = kDescriptionLength},
    {.name = "Grid2", .grid = &Form1::Grid2,
     .editRow = &WorksheetState::Grid2EditRow, .editCol = &WorksheetState::Grid2EditCol, .arrays = jackArrays,
     .columns = {K::Text, K::Tare, K::Weight, K::Arm, K::Moment},
     .rows = 5, .colAfterMomentKey = 0, .colAfterMomentClick = 3, .enterLastCol = 3, .enterFirstCol = 1,
     .rowsInView = 0, .redrawByValue = false, .recalcAfterCommit = true,
     .firstDeletableRow = 0, .recalcAfterDelete = true, .lostFocusCol = 1, .descriptionLength = 0},
    {.name = "Grid3", .grid = &Form1::Grid3,
     .editRow = &WorksheetState::Grid3EditRow, .editCol = &WorksheetState::Grid3EditCol, .arrays = listArrays,
     .columns = {K::Text, K::Text, K::Weight, K::Arm, K::Moment},
     .rows = 100, .colAfterMomentKey = 0, .colAfterMomentClick = 3, .enterLastCol = 3, .enterFirstCol = 0,
     .rowsInView = 5, .redrawByValue = true, .recalcAfterCommit = false,
     .firstDeletableRow = 0, .recalcAfterDelete = false, .lostFocusCol = 0, .descriptionLength = kDescriptionLength},
    {.name = "Grid4", .grid = &Form1::Grid4,
     .editRow = &WorksheetState::Grid4EditRow, .editCol = &WorksheetState::Grid4EditCol, .arrays = fluidArrays,
     .columns = {K::Text, K::Weight, K::Arm, K::Moment},
     .rows = 5, .colAfterMomentKey = 0, .colAfterMomentClick = 1, .enterLastCol = 2, .enterFirstCol = 1,
     .rowsInView = 0, .redrawByValue = false, .recalcAfterCommit = true,
     .firstDeletableRow = 0, .recalcAfterDelete = true, .lostFocusCol = 1, .descriptionLength = 0},
};
// clang-format on

int GridTable::colOf(ColumnKind kind) const {
    // Returns the first column of the kind, or -1 when there is none; for Grid1, with marks in
    // columns 5 and 6, colOf(Mark) gives 5.
    const auto it = std::find(columns.begin(), columns.end(), kind);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

// The Moment column is 4 in Grid1 to Grid3 and 3 in Grid4.
int GridTable::momentCol() const { return colOf(K::Moment); }

bool GridTable::isNumberCol(int col) const {
    if (col < 0 || col >= static_cast<int>(columns.size())) return false;
    const K k = columns[col];
    return k == K::Tare || k == K::Weight || k == K::Arm;
}

// RowColChange calls this with the stored edit column, which it resets to 0 after a commit; column
// 0 is Text in every table, so 0 means nothing is pending.
bool GridTable::commits(int col) const {
    if (col < 0 || col >= static_cast<int>(columns.size())) return false;
    return columns[col] == K::Tare || columns[col] == K::Weight || columns[col] == K::Arm;
}

bool GridTable::isTextCol(int col) const {
    return col >= 0 && col < static_cast<int>(columns.size()) && columns[col] == K::Text;
}

// Only column 0 of Grid1 and Grid3 has its own limit; Grid2 and Grid4 have descriptionLength 0, so
// every text column there falls back to kCellTextLength.
std::size_t GridTable::pastedTextLength(int col) const {
    return col == 0 && descriptionLength > 0 ? static_cast<std::size_t>(descriptionLength) : kCellTextLength;
}

// The Moment column is locked on every row; a mark column is locked on row 0 only.
bool GridTable::cellLocked(int row, int col) const {
    if (col == momentCol()) return true;
    return row == 0 && col >= 0 && col < static_cast<int>(columns.size()) && columns[col] == K::Mark;
}

NumericRefusal NumericCheck(const std::string& cellText) {
    // A lone blank or minus sign passes as an entry still being typed; takeCellText stores the
    // blank as 0.
    if (cellText == " " || cellText == "-") return NumericRefusal::None;
    if (!isNumericText(cellText)) return NumericRefusal::NotNumeric;
    try {
        // Magnitudes above single precision's FLT_MAX (about 3.4e38) are refused, as is any text
        // whose parse throws.
        if (std::fabs(parseLeadingNumber(cellText)) <= FLT_MAX) return NumericRefusal::None;
    } catch (const RuntimeError&) {
        // Beyond even a double's range.
    }
    return NumericRefusal::OutOfRange;
}

std::string MarkText(const std::string& cellText) {
    // Only a single x or y, in either case, sets the mark; "xx" or "yes" empties it.
    const bool mark = cellText == "x" || cellText == "X" || cellText == "y" || cellText == "Y";
    return mark ? kChangeMark : "";
}

// The moment is (weight − tare) × arm. For example, a Grid2 row with weight 1050, tare 50 and arm
// 80 gives 1000 × 80 = 80000; tables without a Tare column use the weight alone.
double CommitMoment(const GridTable& t, const RowArrays& arrays, int row) {
    const int tare = t.colOf(K::Tare);
    double weight = NumberOf(arrays[t.colOf(K::Weight)][row]);
    if (tare >= 0) weight -= NumberOf(arrays[tare][row]);
    return weight * NumberOf(arrays[t.colOf(K::Arm)][row]);
}

// Builds the tab-separated line that setRowText puts back into the grid, one field per column in
// table order.
std::string CommitRowText(const GridTable& t, const RowArrays& arrays, int row) {
    std::string text;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const Value& v = arrays[c][row];
        if (c > 0) text += '\t';
        switch (t.columns[c]) {
        case K::Weight:
        case K::Arm:
            // Grid3 alone formats the number the entry yields; the others mask the stored value as
            // it is.
            text += t.redrawByValue ? formatMask(NumberOf(v), kNumberMask) : masked(v, kNumberMask);
            break;
        case K::Moment: text += masked(v, kMomentMask); break;
        case K::Text:
        case K::Tare:
        case K::Mark: text += v.displayText(); break;
        }
    }
    return text;
}

}  // namespace wb
