// The grid model: current cell and its RowColChange, selection and fill style,
// AddItem/RemoveItem, scrolling and the user's moves.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "platform/controls/grid.h"
#include "platform/failure.h"
#include "platform/form.h"

namespace wb {
namespace {

class GridTest : public ::testing::Test {
protected:
    // The fixture grid has 3 columns and 6 rows, with a height that shows three rows. Every
    // RowColChange records the (row, col) pair that holds at that moment.
    GridTest() {
        grid.setCols(3);
        grid.setRows(6);
        // The scroll tests rely on this three-row view; for example, moving to row 4 scrolls the
        // top row to 2.
        grid.move(0, 0, 3000, 3 * Grid::kRowHeight + 100);  // three rows in view
        grid.RowColChange = [this] { moves.push_back({grid.row(), grid.col()}); };
    }
    // Each row r becomes "ra", "rb", "rc" by removing it and adding it back at the same index, so
    // the row count stays at 6. Afterwards the moves are cleared, so no event raised while filling
    // reaches a test's checks.
    void fill() {
        for (int r = 0; r < grid.rows(); ++r) {
            grid.RemoveItem(r);
            grid.AddItem(std::to_string(r) + "a\t" + std::to_string(r) + "b\t" + std::to_string(r) + "c", r);
        }
        moves.clear();
    }
    Form form{"Form1"};
    Grid grid{form, "Grid1"};
    std::vector<std::pair<int, int>> moves;
};

TEST_F(GridTest, RowAndColSettersRaiseRowColChangeOnlyWhenTheCellChanges) {
    // Only an actual change of cell raises the event, so the five setter calls record three moves.
    grid.setRow(2);
    grid.setRow(2);
    grid.setCol(1);
    grid.setCol(1);
    grid.setRow(0);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {0, 1}}));
}

TEST_F(GridTest, BadIndexesFailWithTheGridsErrors) {
    // This returns the RuntimeError's number, or 0 when the step throws nothing.
    auto number = [](auto&& step) {
        try {
            step();
        } catch (const RuntimeError& e) {
            return e.number();
        }
        return 0;
    };
    // A bad row fails with 30009 and a bad column with 30010. AddItem at 7 fails while 6 would
    // append, since index rows() is the append position. No failing call moves the cell or raises
    // an event.
    EXPECT_EQ(number([&] { grid.setRow(6); }), 30009);
    EXPECT_EQ(number([&] { grid.setRow(-1); }), 30009);
    EXPECT_EQ(number([&] { grid.setCol(3); }), 30010);
    EXPECT_EQ(number([&] { grid.setSelEndRow(6); }), 30009);
    EXPECT_EQ(number([&] { grid.setSelStartCol(-1); }), 30010);
    EXPECT_EQ(number([&] { grid.RemoveItem(6); }), 30009);
    EXPECT_EQ(number([&] { grid.AddItem("x", 7); }), 30009);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(grid.row(), 0);
}

TEST_F(GridTest, RowColChangeIsRaisedFromInsideHandlers) {
    // A handler that moves the cell again sees the nested event before it returns.
    std::vector<std::string> log;
    grid.RowColChange = [&] {
        log.push_back("enter " + std::to_string(grid.row()));
        // The nested setRow raises the event again before the outer handler logs its leave, so
        // both leaves see row 0.
        if (grid.row() == 3) grid.setRow(0);
        log.push_back("leave " + std::to_string(grid.row()));
    };
    grid.setRow(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 3", "enter 0", "leave 0", "leave 0"}));
    EXPECT_EQ(grid.row(), 0);
}

TEST_F(GridTest, TextWritesTheCurrentCellWithFillStyle0) {
    grid.setRow(1);
    grid.setCol(2);
    // With fill style 0 only the current cell (1,2) is written; rowText joins the cells with TABs,
    // which gives "\t\tx".
    grid.setText("x");
    EXPECT_EQ(grid.text(), "x");
    EXPECT_EQ(grid.rowText(1), "\t\tx");
    EXPECT_EQ(grid.cell(0, 2), "");
}

TEST_F(GridTest, FillStyle1WritesEverySelectedCellWhicheverWayItWasSelected) {
    // The selection is given end before start in both directions, and it still covers rows 1 to 4
    // and columns 1 to 2; column 0 is untouched, hence "\t#\t#".
    grid.setSelStartRow(4);
    grid.setSelEndRow(1);
    grid.setSelStartCol(2);
    grid.setSelEndCol(1);
    grid.setFillStyle(1);
    grid.setText("#");
    for (int r = 0; r < grid.rows(); ++r)
        EXPECT_EQ(grid.rowText(r), r >= 1 && r <= 4 ? "\t#\t#" : "\t\t") << r;
    EXPECT_EQ(grid.row(), 0);  // the selection does not move the current cell
    EXPECT_TRUE(moves.empty());
}

TEST_F(GridTest, ClearingEveryCellThroughTheSelection) {
    fill();
    grid.setHighLight(false);
    grid.setSelStartRow(0);
    grid.setSelEndRow(grid.rows() - 1);
    grid.setSelStartCol(0);
    grid.setSelEndCol(grid.cols() - 1);
    grid.setFillStyle(1);
    // Selecting the whole grid, then writing "" with fill style 1, clears every cell but removes
    // no rows; fill style 0 is restored so later writes touch one cell.
    grid.setText("");
    grid.setFillStyle(0);
    for (int r = 0; r < grid.rows(); ++r) EXPECT_EQ(grid.rowText(r), "\t\t");
    EXPECT_EQ(grid.rows(), 6);
}

// A grid saved before it is emptied gives its cells to the state: the cells
// of the range are empty, those outside it, the current cell, the selection,
// the first visible row and the look are as they were, whatever shape of
// storage the state held before; put back, the grid is as it was.
TEST_F(GridTest, SavingBeforeEmptyingEmptiesOnlyTheRangeAndPutsBackWhatWasThere) {
    // The fixed seed makes the 60 trials repeat. The state object outlives the trials, so each
    // save starts from whatever storage the previous trial left in it.
    std::mt19937 random(29);
    Grid::State state;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Grid g{form, "Saved"};
        // Each trial uses 1 to 5 columns and 1 to 12 rows.
        const int cols = 1 + static_cast<int>(random() % 5), rows = 1 + static_cast<int>(random() % 12);
        g.setCols(cols);
        g.setRows(rows);
        for (int r = 0; r < rows; ++r) {
            std::string text;
            for (int c = 0; c < cols; ++c) {
                // Short texts and texts longer than a string holds in place.
                if (random() % 3) text += (random() % 2 ? "r" : "a long cell text of row ") + std::to_string(r);
                // TABs separate cells but never trail the last, so a row holds cols - 1 TABs; a
                // cell the coin skipped stays empty.
                if (c + 1 < cols) text += '\t';
            }
            g.setRowText(r, text);
        }
        // The current cell, the selection, the top row and the highlight are set at random, so the
        // checks below show that emptying keeps them.
        g.setRow(static_cast<int>(random() % rows));
        g.setCol(static_cast<int>(random() % cols));
        g.setSelStartRow(static_cast<int>(random() % rows));
        g.setSelEndCol(static_cast<int>(random() % cols));
        g.setTopRow(static_cast<int>(random() % rows));
        g.setHighLight(random() % 2);
        std::vector<std::vector<std::string>> before(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) before[static_cast<std::size_t>(r)].push_back(g.cell(r, c));
        // The range is the rectangle from (0,0) to (lastRow, lastCol); for example, lastRow 1 and
        // lastCol 0 empty cells (0,0) and (1,0) only.
        const int lastRow = static_cast<int>(random() % rows), lastCol = static_cast<int>(random() % cols);

        g.saveStateEmptying(state, lastRow, lastCol);
        ASSERT_EQ(g.rows(), rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const bool emptied = r <= lastRow && c <= lastCol;
                EXPECT_EQ(g.cell(r, c), emptied ? "" : before[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                    << r << "," << c;
            }
        // The saved state and the grid must agree on these fields after emptying, so emptying did
        // not move them.
        EXPECT_EQ(state.row, g.row());
        EXPECT_EQ(state.col, g.col());
        EXPECT_EQ(state.selStartRow, g.selStartRow());
        EXPECT_EQ(state.selEndCol, g.selEndCol());
        EXPECT_EQ(state.topRow, g.topRow());
        EXPECT_EQ(state.highLight, g.highLight());

        // Restoring must bring back the text of every cell, emptied or not.
        g.restoreState(state);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) EXPECT_EQ(g.cell(r, c), before[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
}

TEST_F(GridTest, AddItemSplitsAtTabs) {
    // Without an index the row is appended as row 6; with index 0 it is inserted and everything
    // shifts down. Then 0, 2 and the append give 9 rows, and the first appended row ends at index
    // 8.
    grid.AddItem("a\tb");            // missing cell empty, appended
    grid.AddItem("p\tq\tr\ts\tt", 0);  // extra fields ignored
    grid.AddItem("", 2);
    ASSERT_EQ(grid.rows(), 9);
    EXPECT_EQ(grid.rowText(0), "p\tq\tr");
    EXPECT_EQ(grid.rowText(2), "\t\t");
    EXPECT_EQ(grid.rowText(8), "a\tb\t");
    // An index equal to rows() appends, here at 9.
    grid.AddItem("end", grid.rows());
    EXPECT_EQ(grid.rowText(9), "end\t\t");
}

TEST_F(GridTest, AddingCellsIsAddingTheirTabJoinedText) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {""}, {"a"}, {"a", "b"}, {"a", "b", "c"}, {"p", "q", "r", "s", "t"}, {"a\tb", "c"}, {"\t", "x", "y"},
        {"a", "b", "c\td"}, {"", "", ""},
    };
    // Each case compares AddItem of the TAB-joined text with AddItem of the cell vector. Cells
    // that hold TABs therefore split further, so {"a\tb","c"} fills a, b, c, and the empty vector
    // gives a blank row.
    for (const std::vector<std::string>& cells : cases) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
        Grid byText{form, "ByText"}, byCells{form, "ByCells"};
        for (Grid* g : {&byText, &byCells}) {
            g->setCols(3);
            g->setRows(2);
        }
        byText.AddItem(text, 1);
        byCells.AddItem(cells, 1);
        ASSERT_EQ(byCells.rows(), byText.rows()) << text;
        for (int r = 0; r < byText.rows(); ++r) EXPECT_EQ(byCells.rowText(r), byText.rowText(r)) << text;
    }
    try {
        // The vector form fails past the end with the same 30009 as the text form.
        grid.AddItem(std::vector<std::string>{"x"}, 7);
        ADD_FAILURE() << "a row past the end was added";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 30009);
    }
}

// Rows added at rising indexes in one pass, against adding each in turn:
// into blank and filled rows, at the ends, past the end (the rows before it
// are added, then it fails as AddItem does), with TABs inside cells.
TEST_F(GridTest, AddingRowsInOnePassIsAddingEachInTurn) {
    // The fixed seed makes the 300 trials repeat. Indexes start at 0 to 2 and rise by 1 to 3, with
    // 0 to 5 items, so later items may fall past the end.
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        Grid inTurn{form, "InTurn"}, onePass{form, "OnePass"};
        const int startRows = 1 + static_cast<int>(random() % 8);
        for (Grid* g : {&inTurn, &onePass}) {
            g->setCols(3);
            g->setRows(startRows);
            for (int r = 0; r < startRows; ++r)
                if (random() % 2) g->setRowText(r, "old" + std::to_string(r) + "\t\tx");
        }
        // Same old rows in both.
        for (int r = 0; r < startRows; ++r) onePass.setRowText(r, inTurn.rowText(r));
        std::vector<std::pair<int, std::vector<std::string>>> items;
        int index = static_cast<int>(random() % 3);
        for (int k = static_cast<int>(random() % 6); k > 0; --k) {
            std::vector<std::string> cells = {"n" + std::to_string(index), random() % 4 ? "s" : "a\tb"};
            if (random() % 3 == 0) cells.push_back("w");
            items.emplace_back(index, cells);
            index += 1 + static_cast<int>(random() % 3);
        }
        // Adding in turn stops at the first failure; the single pass must then throw the same
        // number and leave the same rows, including those it added before the failing item.
        int failedInTurn = 0, failedOnePass = 0;
        for (const auto& [at, cells] : items) {
            try {
                inTurn.AddItem(cells, at);
            } catch (const RuntimeError& e) {
                failedInTurn = e.number();
                break;
            }
        }
        try {
            onePass.AddItems(items);
        } catch (const RuntimeError& e) {
            failedOnePass = e.number();
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_EQ(failedOnePass, failedInTurn);
        ASSERT_EQ(onePass.rows(), inTurn.rows());
        for (int r = 0; r < inTurn.rows(); ++r) EXPECT_EQ(onePass.rowText(r), inTurn.rowText(r));
    }
    // Two equal indexes are not rising, and the call throws std::invalid_argument rather than the
    // grid's RuntimeError.
    EXPECT_THROW(grid.AddItems({{2, {"a"}}, {2, {"b"}}}), std::invalid_argument);
}

TEST_F(GridTest, ReplacingARowKeepsTheRowCountAndTheCurrentCell) {
    fill();
    grid.setRow(2);
    moves.clear();
    // Removing row 2 and adding a row at 2 leaves 6 rows, with the old row 3 still below it; the
    // current row stays 2 and no event is raised.
    grid.RemoveItem(2);
    grid.AddItem("new\t\t", 2);
    EXPECT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.rowText(2), "new\t\t");
    EXPECT_EQ(grid.rowText(3), "3a\t3b\t3c");
    EXPECT_EQ(grid.row(), 2);
    EXPECT_TRUE(moves.empty());
}

TEST_F(GridTest, SetRowTextReplacesTheLastRowWithoutMovingTheCell) {
    fill();
    grid.setRow(5);
    grid.setCol(2);
    grid.setSelStartRow(5);
    grid.setSelEndRow(5);
    moves.clear();
    // setRowText drops fields beyond the column count and pads short text with empty cells. It
    // moves neither the cell nor the selection, and index 6 is past the last row.
    grid.setRowText(5, "x\ty\tz\textra");
    grid.setRowText(4, "only");
    EXPECT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.rowText(5), "x\ty\tz");
    EXPECT_EQ(grid.rowText(4), "only\t\t");
    EXPECT_EQ(grid.row(), 5);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.selEndRow(), 5);
    EXPECT_TRUE(moves.empty());
    EXPECT_THROW(grid.setRowText(6, ""), RuntimeError);
}

TEST_F(GridTest, DeleteAndAppendMovesRowsUp) {
    fill();
    // Rows 2 to 5 shift up one place, and the appended blank row refills index 5.
    grid.RemoveItem(1);
    grid.AddItem("", grid.rows());
    EXPECT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.rowText(1), "2a\t2b\t2c");
    EXPECT_EQ(grid.rowText(4), "5a\t5b\t5c");
    EXPECT_EQ(grid.rowText(5), "\t\t");
}

TEST_F(GridTest, RemovingTheCurrentLastRowClampsAndRaisesRowColChange) {
    grid.setRow(5);
    grid.setSelStartRow(5);
    grid.setSelEndRow(5);
    grid.setTopRow(5);
    moves.clear();
    // Removing the current last row clamps the row, the selection end and the top row to 4, and
    // raises one RowColChange, (4,0).
    grid.RemoveItem(5);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.selEndRow(), 4);
    EXPECT_EQ(grid.topRow(), 4);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{4, 0}}));
    // Appending a row afterwards leaves the row at 4 and raises nothing.
    grid.AddItem("", 5);  // the row index stays where the clamp put it
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(GridTest, TheLastRowCannotBeRemoved) {
    // A grid keeps at least one row, so removing its only row throws and the count stays 1.
    grid.setRows(1);
    EXPECT_THROW(grid.RemoveItem(0), RuntimeError);
    EXPECT_EQ(grid.rows(), 1);
}

TEST_F(GridTest, RowsGrowsWithEmptyRowsAndShrinksClampingTheCell) {
    fill();
    grid.setRow(5);
    grid.setCol(2);
    moves.clear();
    // Growing adds blank rows and keeps the filled ones. Shrinking to 3 rows clamps row 5 to 2
    // with the move (2,2); shrinking to 2 columns clamps column 2 to 1 with the move (2,1) and
    // drops the third cell of each row.
    grid.setRows(8);
    EXPECT_EQ(grid.rowText(7), "\t\t");
    EXPECT_EQ(grid.rowText(5), "5a\t5b\t5c");
    grid.setRows(3);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.row(), 2);
    grid.setCols(2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.rowText(2), "2a\t2b");
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 2}, {2, 1}}));
    EXPECT_THROW(grid.setRows(0), RuntimeError);
}

TEST_F(GridTest, VisibleRowsFollowTheHeight) {
    struct Case {
        int height, rows;
    } cases[] = {{4350, 18}, {1230, 5}, {100, 1}, {0, 1}};
    for (const auto& c : cases) {
        grid.move(0, 0, 1000, c.height);
        EXPECT_EQ(grid.visibleRows(), c.rows) << c.height;
    }
}

TEST_F(GridTest, TopRowIsClamped) {
    // The top row is clamped to the range 0 to rows - 1, so 99 becomes 5 and -3 becomes 0.
    grid.setTopRow(4);
    EXPECT_EQ(grid.topRow(), 4);
    grid.setTopRow(99);
    EXPECT_EQ(grid.topRow(), 5);
    grid.setTopRow(-3);
    EXPECT_EQ(grid.topRow(), 0);
    grid.setRow(5);  // the program's moves do not scroll
    EXPECT_EQ(grid.topRow(), 0);
}

TEST_F(GridTest, UserMoveCollapsesTheSelectionScrollsAndRaisesOnce) {
    grid.setSelStartRow(0);
    grid.setSelEndRow(3);
    // A user move collapses the selection to the new cell and scrolls just enough to show it; row
    // 4 becomes the last of the three rows in view.
    grid.userMoveTo(4, 2);
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.selStartRow(), 4);
    EXPECT_EQ(grid.selEndRow(), 4);
    EXPECT_EQ(grid.selStartCol(), 2);
    EXPECT_EQ(grid.selEndCol(), 2);
    EXPECT_EQ(grid.topRow(), 2);  // row 4 is the last of three in view
    // Repeating the same move raises nothing, so the record holds a single move; moving to row 0
    // scrolls back to the top.
    grid.userMoveTo(4, 2);
    EXPECT_EQ(moves.size(), 1u);
    grid.userMoveTo(0, 2);
    EXPECT_EQ(grid.topRow(), 0);
}

TEST_F(GridTest, NavigationKeysMoveTheCellAfterKeyDown) {
    struct Case {
        int key, shift, row, col;
    } cases[] = {
        {keys::kDown, 0, 3, 1},  {keys::kUp, 0, 1, 1},          {keys::kRight, 0, 2, 2},
        {keys::kLeft, 0, 2, 0},  {keys::kHome, 0, 2, 0},        {keys::kEnd, 0, 2, 2},
        {keys::kHome, keys::kCtrlMask, 0, 0}, {keys::kEnd, keys::kCtrlMask, 5, 2},
        {keys::kPageDown, 0, 5, 1}, {keys::kPageUp, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from (2,1). Home and End stay in the row, while Ctrl with them goes to
        // a corner; from row 2 in the three-row view, PageDown and PageUp reach rows 5 and 0.
        grid.userMoveTo(2, 1);
        grid.userKeyDown(c.key, c.shift);
        EXPECT_EQ(grid.row(), c.row) << c.key;
        EXPECT_EQ(grid.col(), c.col) << c.key;
    }
    grid.userMoveTo(5, 2);  // at the edge nothing moves
    moves.clear();
    grid.userKeyDown(keys::kDown, 0);
    grid.userKeyDown(keys::kRight, 0);
    EXPECT_TRUE(moves.empty());
}

TEST_F(GridTest, KeyDownHandlerCanSwallowTheKeyAndNeverEditsCells) {
    int seen = 0;
    // Setting the key to 0 in the handler swallows it, so the Down key moves nothing.
    grid.KeyDown = [&](int& k, int) {
        seen = k;
        k = 0;
    };
    grid.userKeyDown(keys::kDown, 0);
    EXPECT_EQ(seen, keys::kDown);
    EXPECT_EQ(grid.row(), 0);
    grid.KeyDown = nullptr;
    // With no handler set, a typed key and Delete still change no cell and remove no row.
    grid.userKeyPress('7');
    grid.userKeyDown(keys::kDelete, 0);
    EXPECT_EQ(grid.text(), "");
    EXPECT_EQ(grid.rows(), 6);
}

// The clipboard keys and menu commands: Copy is the grid's own, the edits are
// the handler's (the grid never edits a cell); a locked cell greys out the
// menu's edits, while its keys still reach the handler, which refuses them.
TEST_F(GridTest, ClipboardCommandsCopyOrRaiseCellEdit) {
    fill();
    std::vector<std::pair<EditCommand, std::string>> edits;
    // The CellEdit handler only records each request and edits nothing, which the later text
    // checks rely on.
    grid.CellEdit = [&](EditCommand c, const std::string& pasted) { edits.push_back({c, pasted}); };
    bool locked = false;
    grid.CellLocked = [&] { return locked; };
    grid.userMoveTo(2, 1);
    const int ctrl = keys::kCtrlMask, shift = keys::kShiftMask;

    // Ctrl+C and Ctrl+Insert copy the current cell, (2,1), which holds "2b", by themselves,
    // without raising CellEdit.
    form.clipboard().setText("");
    grid.userKeyDown('C', ctrl);
    EXPECT_EQ(form.clipboard().text(), "2b");
    form.clipboard().setText("");
    grid.userKeyDown(keys::kInsert, ctrl);
    EXPECT_EQ(form.clipboard().text(), "2b");

    // Ctrl+X raises Cut; Ctrl+V and Shift+Insert raise Paste with "12", the first field of the
    // first line. Shift+Delete, Ctrl+Alt+V, Ctrl+Z and Ctrl+A raise nothing.
    form.clipboard().setText("12\t34\nmore");
    grid.userKeyDown('X', ctrl);
    grid.userKeyDown(keys::kDelete, shift);  // the row deletion, no chord
    grid.userKeyDown('V', ctrl);
    grid.userKeyDown(keys::kInsert, shift);
    grid.userKeyDown('V', ctrl | keys::kAltMask);  // no chord with Alt
    grid.userKeyDown('Z', ctrl);                    // no undo in a grid
    grid.userKeyDown('A', ctrl);
    using C = EditCommand;
    const std::vector<std::pair<C, std::string>> expected = {
        {C::Cut, ""}, {C::Paste, "12"}, {C::Paste, "12"}};
    EXPECT_EQ(edits, expected);
    EXPECT_EQ(grid.text(), "2b");  // the handler did nothing: nothing changed
    EXPECT_EQ(form.clipboard().text(), "12\t34\nmore");

    // The menu's states: Undo, Cut, Copy, Paste, Delete, Select All.
    const auto states = [&] {
        std::string s;
        for (C c : {C::Undo, C::Cut, C::Copy, C::Paste, C::Delete, C::SelectAll}) s += grid.commandEnabled(c) ? '1' : '0';
        return s;
    };
    // Undo and Select All are never offered. Locking the cell leaves Copy alone, and the menu's
    // Cut and Paste then raise no CellEdit, while the Ctrl+X key still does.
    EXPECT_EQ(states(), "011110");
    locked = true;
    EXPECT_EQ(states(), "001000");
    edits.clear();
    grid.userCommand(C::Cut);
    grid.userCommand(C::Paste);
    EXPECT_TRUE(edits.empty());
    grid.userKeyDown('X', ctrl);  // the key still reaches the handler, which refuses
    EXPECT_EQ(edits.size(), 1u);
    locked = false;

    // Nothing to work on: an empty cell has nothing to copy, cut or delete;
    // a clipboard that starts with a line break or a TAB has nothing to paste.
    grid.setText("");
    // A clipboard that starts with a TAB has an empty first field, so there is nothing to paste;
    // the empty cell has nothing to copy, cut or delete, and Ctrl+C leaves the clipboard as it
    // was.
    form.clipboard().setText("\tx");
    EXPECT_EQ(states(), "000000");
    edits.clear();
    grid.userKeyDown('X', ctrl);
    grid.userKeyDown('V', ctrl);
    grid.userKeyDown('C', ctrl);
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(form.clipboard().text(), "\tx");

    // A disabled grid offers Copy only.
    form.clipboard().setText("5");
    // With a cell to copy and text to paste, the disabled grid still offers Copy only.
    grid.setText("2b");
    grid.setEnabled(false);
    EXPECT_EQ(states(), "001000");
}

TEST_F(GridTest, PastedTextIsTheFirstFieldOfTheFirstLine) {
    // Only the first field of the first line is kept, and control characters such as \x01, \x1b
    // and \x7f are dropped. A clipboard starting with a line break gives "", and multibyte text is
    // kept as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.5"},         {"12\t34", "12"},          {"Seat\r\nBelt", "Seat"},
        {"a\x01" "b\x1b\x7f" "c", "abc"}, {"\nx", ""},               {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},
    };
    for (const auto& [clip, cell] : cases) {
        form.clipboard().setText(clip);
        EXPECT_EQ(grid.pastedText(), cell) << clip;
    }
}

TEST_F(GridTest, ColumnLayout) {
    grid.setColWidth(2, 1080);
    grid.setColAlignment(2, Alignment::Right);
    EXPECT_EQ(grid.colWidth(2), 1080);
    EXPECT_EQ(grid.colAlignment(2), Alignment::Right);
    // Column 3 does not exist in three columns, so the setter throws; reading a cell outside the
    // grid, by contrast, gives "" without failing.
    EXPECT_THROW(grid.setColWidth(3, 10), RuntimeError);
    EXPECT_EQ(grid.cell(99, 0), "");
}

}  // namespace
}  // namespace wb
