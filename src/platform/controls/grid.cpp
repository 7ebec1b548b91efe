/*
 * Models a grid of text cells, held as rows of exactly cols_ strings. Alongside the cells it keeps
 * the current cell, a selection rectangle and the top row shown. Property setters check their
 * indexes and fail with RuntimeErrors. Any shrink clamps every position back into the grid and
 * fires RowColChange if the current cell had to move. User moves and keys go through userMoveTo
 * and userKeyDown. Edit commands other than Copy are handed to the CellEdit handler, and the
 * grid's state can be saved with some cells emptied and restored later.
 */
#include "platform/controls/grid.h"

#include <algorithm>
#include <stdexcept>

#include "platform/controls/text_units.h"
#include "platform/failure.h"
#include "platform/form.h"

namespace wb {

namespace {
constexpr int kDefaultColWidth = 960;

// A static empty string, so that cell() can return a reference even for cells outside the grid.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}
}  // namespace

// A new grid has 2 rows and 2 columns of empty cells, all left-aligned at the default width.
Grid::Grid(Form& form, std::string name)
    : Control(form, std::move(name)),
      cells_(2, std::vector<std::string>(2)),
      colWidths_(2, kDefaultColWidth),
      colAlignments_(2, Alignment::Left) {}

void Grid::checkRow(int r) const {
    if (r < 0 || r >= rows()) throw RuntimeError(kInvalidRow, "Invalid row value");
}

void Grid::checkCol(int c) const {
    if (c < 0 || c >= cols_) throw RuntimeError(kInvalidCol, "Invalid column value");
}

void Grid::moveCurrentCell(int r, int c) {
    // Observers hear of every call, but RowColChange fires only when the row or the column
    // differs.
    const bool moved = r != row_ || c != col_;
    row_ = r;
    col_ = c;
    changed();
    if (moved && RowColChange) RowColChange();
}

// For example, with 5 rows, the current row at 4 and setRows(3), the row becomes 2 and
// RowColChange fires. Selection and top row are clamped the same way.
void Grid::clampAfterShrink() {
    const int lastRow = rows() - 1, lastCol = cols_ - 1;
    selStartRow_ = std::min(selStartRow_, lastRow);
    selEndRow_ = std::min(selEndRow_, lastRow);
    selStartCol_ = std::min(selStartCol_, lastCol);
    selEndCol_ = std::min(selEndCol_, lastCol);
    topRow_ = std::min(topRow_, lastRow);
    moveCurrentCell(std::min(row_, lastRow), std::min(col_, lastCol));
}

void Grid::setRows(int n) {
    if (n < 1) throw RuntimeError(kInvalidRow, "Invalid row value");
    // New rows get cols_ empty cells; shrinking drops rows from the end.
    cells_.resize(n, std::vector<std::string>(cols_));
    clampAfterShrink();
}

void Grid::setCols(int n) {
    if (n < 1) throw RuntimeError(kInvalidCol, "Invalid column value");
    cols_ = n;
    // cols_ is set before the clamp so that the clamp uses the new last column; new columns get
    // the default width and left alignment.
    for (auto& r : cells_) r.resize(n);
    colWidths_.resize(n, kDefaultColWidth);
    colAlignments_.resize(n, Alignment::Left);
    clampAfterShrink();
}

void Grid::setRow(int r) {
    checkRow(r);
    moveCurrentCell(r, col_);
}

void Grid::setCol(int c) {
    checkCol(c);
    moveCurrentCell(row_, c);
}

void Grid::saveStateEmptying(State& state, int lastRow, int lastCol) {
    // The swap hands the current cells to state without copying them. cells_ is then rebuilt with
    // the same shape: cells inside rows 0..lastRow and columns 0..lastCol are emptied, and all
    // others are copied back. For example, on a 3x3 grid with lastRow 0 and lastCol 1, row 0 loses
    // its first two cells and keeps its third, while rows 1 and 2 stay whole.
    std::swap(state.cells, cells_);
    cells_.resize(state.cells.size());
    for (std::size_t r = 0; r < cells_.size(); ++r) {
        std::vector<std::string>& row = cells_[r];
        const std::vector<std::string>& kept = state.cells[r];
        row.resize(kept.size());
        const std::size_t emptied =
            static_cast<int>(r) <= lastRow ? std::min(row.size(), static_cast<std::size_t>(lastCol + 1)) : 0;
        for (std::size_t c = 0; c < emptied; ++c) row[c].clear();
        for (std::size_t c = emptied; c < row.size(); ++c) row[c] = kept[c];
    }
    // Positions are saved unchanged; the grid keeps its own current cell and selection.
    state.row = row_;
    state.col = col_;
    state.selStartRow = selStartRow_;
    state.selEndRow = selEndRow_;
    state.selStartCol = selStartCol_;
    state.selEndCol = selEndCol_;
    state.topRow = topRow_;
    state.fillStyle = fillStyle_;
    state.highLight = highLight_;
    changed();
}

void Grid::restoreState(const State& state) {
    // A state that was never saved holds no cells and changes nothing.
    if (state.cells.empty()) return;
    cells_ = state.cells;
    // The columns may have changed since saving, so rows are fitted to the current column count
    // and every position is clamped.
    for (auto& r : cells_) r.resize(cols_);
    const int lastRow = rows() - 1, lastCol = cols_ - 1;
    row_ = std::min(state.row, lastRow);
    col_ = std::min(state.col, lastCol);
    selStartRow_ = std::min(state.selStartRow, lastRow);
    selEndRow_ = std::min(state.selEndRow, lastRow);
    selStartCol_ = std::min(state.selStartCol, lastCol);
    selEndCol_ = std::min(state.selEndCol, lastCol);
    topRow_ = std::min(state.topRow, lastRow);
    fillStyle_ = state.fillStyle;
    highLight_ = state.highLight;
    changed();
}

const std::string& Grid::text() const { return cell(row_, col_); }

void Grid::setText(const std::string& t) {
    // With FillStyle 1 the text goes into every selected cell, whichever corner the selection
    // starts from. For example, selStartRow 3 and selEndRow 1 fill rows 1 to 3. Otherwise only the
    // current cell is written.
    if (fillStyle_ == 1) {
        const int r0 = std::min(selStartRow_, selEndRow_), r1 = std::max(selStartRow_, selEndRow_);
        const int c0 = std::min(selStartCol_, selEndCol_), c1 = std::max(selStartCol_, selEndCol_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells_[r][c] = t;
    } else {
        cells_[row_][col_] = t;
    }
    changed();
}

void Grid::setSelStartRow(int r) {
    checkRow(r);
    selStartRow_ = r;
    changed();
}

void Grid::setSelEndRow(int r) {
    checkRow(r);
    selEndRow_ = r;
    changed();
}

void Grid::setSelStartCol(int c) {
    checkCol(c);
    selStartCol_ = c;
    changed();
}

void Grid::setSelEndCol(int c) {
    checkCol(c);
    selEndCol_ = c;
    changed();
}

void Grid::setTopRow(int r) {
    // Unlike the other setters, this one clamps instead of failing.
    topRow_ = std::clamp(r, 0, rows() - 1);
    changed();
}

// At least one row counts as shown, even when the grid is less than one row high.
int Grid::visibleRows() const { return std::max(1, height() / kRowHeight); }

// Fields beyond the last column are dropped and missing ones stay empty. With 2 columns, "a\tb\tc"
// gives "a" and "b", and "a" gives "a" and "".
std::vector<std::string> Grid::splitRow(const std::string& rowText) const {
    std::vector<std::string> row(cols_);
    std::size_t start = 0;
    for (int c = 0; c < cols_ && start <= rowText.size(); ++c) {
        const std::size_t tab = rowText.find('\t', start);
        const std::size_t end = tab == std::string::npos ? rowText.size() : tab;
        row[c] = rowText.substr(start, end - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return row;
}

void Grid::AddItem(const std::string& rowText, int index) { insertRow(splitRow(rowText), index); }

// A TAB in any cell re-splits the whole row. With 3 columns, {"a\tb", "c"} gives "a", "b", "c".
// Without one, the cells are padded or cut to cols_.
std::vector<std::string> Grid::rowOfCells(std::vector<std::string> cells) const {
    for (const std::string& cell : cells) {
        if (cell.find('\t') == std::string::npos) continue;
        // A TAB inside a cell separates cells as it does in row text.
        std::string rowText;
        for (std::size_t c = 0; c < cells.size(); ++c) rowText += (c ? "\t" : "") + cells[c];
        return splitRow(rowText);
    }
    cells.resize(static_cast<std::size_t>(cols_));
    return cells;
}

void Grid::AddItem(std::vector<std::string> cells, int index) { insertRow(rowOfCells(std::move(cells)), index); }

void Grid::insertRow(std::vector<std::string> row, int index) {
    // -1 appends; any other index must lie in 0..rows().
    if (index == -1) index = rows();
    if (index < 0 || index > rows()) throw RuntimeError(kInvalidRow, "Invalid row value");
    cells_.insert(cells_.begin() + index, std::move(row));
    changed();
}

void Grid::AddItems(std::vector<std::pair<int, std::vector<std::string>>> items) {
    // Each new row ends where it is put, as every later one goes below it;
    // the rows there before keep their order around them.
    std::vector<std::vector<std::string>> merged;
    // Each index is a position in the final grid, and the merge runs in one pass. For example, old
    // rows A and B with items (0, X) and (2, Y) give X, A, Y, B.
    merged.reserve(cells_.size() + items.size());
    std::size_t old = 0;
    auto finish = [&] {
        while (old < cells_.size()) merged.push_back(std::move(cells_[old++]));
        cells_ = std::move(merged);
        changed();
    };
    for (auto& [index, cells] : items) {
        // Indexes must rise strictly: (0, X) then (0, Y) fails, while (0, X) then (1, Y) gives X,
        // Y, A, B.
        if (index < static_cast<int>(merged.size())) {
            // finish runs before throwing so that the rows added so far and all old rows stay in
            // the grid and cells_ is never left moved-from.
            finish();
            throw std::invalid_argument("Grid::AddItems: indexes must rise");
        }
        // An index past the merged rows plus the old rows still waiting is out of range.
        if (index > static_cast<int>(merged.size() + cells_.size() - old)) {
            finish();
            throw RuntimeError(kInvalidRow, "Invalid row value");
        }
        while (static_cast<int>(merged.size()) < index) merged.push_back(std::move(cells_[old++]));
        merged.push_back(rowOfCells(std::move(cells)));
    }
    finish();
}

void Grid::setRowText(int r, const std::string& rowText) {
    checkRow(r);
    cells_[r] = splitRow(rowText);
    changed();
}

void Grid::RemoveItem(int index) {
    checkRow(index);
    // The last remaining row cannot be removed.
    if (rows() == 1) throw RuntimeError(kCannotRemoveLastRow, "Cannot remove last non-fixed row");
    cells_.erase(cells_.begin() + index);
    clampAfterShrink();
}

int Grid::colWidth(int c) const {
    checkCol(c);
    return colWidths_[c];
}

void Grid::setColWidth(int c, int twips) {
    checkCol(c);
    colWidths_[c] = twips;
    changed();
}

Alignment Grid::colAlignment(int c) const {
    checkCol(c);
    return colAlignments_[c];
}

void Grid::setColAlignment(int c, Alignment a) {
    checkCol(c);
    colAlignments_[c] = a;
    changed();
}

const std::string& Grid::cell(int r, int c) const {
    // Out-of-range positions read as empty instead of failing, so text() and rowText() never fail.
    if (r < 0 || r >= rows() || c < 0 || c >= cols_) return emptyText();
    return cells_[r][c];
}

std::string Grid::rowText(int r) const {
    std::string joined;
    for (int c = 0; c < cols_; ++c) {
        if (c > 0) joined += '\t';
        joined += cell(r, c);
    }
    return joined;
}

void Grid::scrollIntoView(int r) {
    const int shown = visibleRows();
    // Scrolls as little as needed. For example, with top row 0, 5 rows shown and r = 7, the top
    // row becomes 3.
    if (r < topRow_) topRow_ = r;
    else if (r >= topRow_ + shown) topRow_ = r - shown + 1;
}

void Grid::userMoveTo(int r, int c) {
    // Moves past an edge stop at the edge, and the selection collapses to the new cell.
    r = std::clamp(r, 0, rows() - 1);
    c = std::clamp(c, 0, cols_ - 1);
    selStartRow_ = selEndRow_ = r;
    selStartCol_ = selEndCol_ = c;
    scrollIntoView(r);
    moveCurrentCell(r, c);
}

std::string Grid::pastedText() const {
    const std::string line = text_units::pastable(form().clipboard().text(), false, -1);
    // Only the text before the first TAB is pasted, so a multi-cell clipboard fills one cell.
    return line.substr(0, line.find('\t'));
}

// What a command works on, whether or not the cell takes it.
bool Grid::hasTextFor(EditCommand c) const {
    switch (c) {
    case EditCommand::Copy:
    case EditCommand::Cut:
    case EditCommand::Delete: return !text().empty();
    case EditCommand::Paste: return !pastedText().empty();
    case EditCommand::Undo:
    case EditCommand::SelectAll: break;
    }
    return false;
}

bool Grid::commandEnabled(EditCommand c) const {
    if (!hasTextFor(c)) return false;
    // Copy stays enabled in a disabled grid or a locked cell; any other command also needs the
    // grid usable and CellLocked not returning true. Undo and SelectAll are never enabled.
    return c == EditCommand::Copy || (usable() && !(CellLocked && CellLocked()));
}

void Grid::userCommand(EditCommand c) {
    if (commandEnabled(c)) runCommand(c);
}

void Grid::runCommand(EditCommand c) {
    // Only Copy is handled by the grid itself; every other command goes to CellEdit, which gets
    // the pasted text for Paste and "" otherwise. Without a CellEdit handler nothing happens.
    if (c == EditCommand::Copy)
        form().clipboard().setText(text());
    else if (CellEdit)
        CellEdit(c, c == EditCommand::Paste ? pastedText() : std::string());
}

void Grid::userKeyDown(int keyCode, int shift) {
    // The KeyDown handlers run first and may replace the key or discard it; 0 matches no case
    // below.
    const int key = raiseKeyDown(keyCode, shift);
    // Delete, with any modifier, is the row deletion of the grid's KeyDown handler.
    if (const std::optional<EditCommand> command = key == keys::kDelete ? std::nullopt : editChord(key, shift)) {
        // A chord checks only that there is text for its command, and it consumes the key, so no
        // move follows.
        if (hasTextFor(*command)) runCommand(*command);
        return;
    }
    const bool ctrl = (shift & keys::kCtrlMask) != 0;
    switch (key) {
    case keys::kUp: userMoveTo(row_ - 1, col_); break;
    case keys::kDown: userMoveTo(row_ + 1, col_); break;
    case keys::kLeft: userMoveTo(row_, col_ - 1); break;
    case keys::kRight: userMoveTo(row_, col_ + 1); break;
    // With Ctrl held, Home and End also go to the first or last row.
    case keys::kHome: userMoveTo(ctrl ? 0 : row_, 0); break;
    case keys::kEnd: userMoveTo(ctrl ? rows() - 1 : row_, cols_ - 1); break;
    // Page keys move by one screenful; userMoveTo stops them at the first or last row.
    case keys::kPageUp: userMoveTo(row_ - visibleRows(), col_); break;
    case keys::kPageDown: userMoveTo(row_ + visibleRows(), col_); break;
    default: break;
    }
}

}  // namespace wb
