/*
 * Keeps the worksheet's state `ws`, the text of each of the 20 boxes in kWorksheetBoxes, and the
 * grid states, then writes them back. Index i of kWorksheetBoxes pairs with texts_[i], and index i
 * of kClearedGrids pairs with grids_[i], in both methods. The grid cells are emptied as they are
 * kept.
 */
#include "worksheet/worksheet_snapshot.h"

#include "app/form1.h"
#include "worksheet/clear_worksheet.h"

namespace wb {

namespace {

// The boxes that ClearWorksheet empties.
constexpr std::array<TextBox Form1::*, WorksheetSnapshot::kBoxes> kWorksheetBoxes = {
    &Form1::Text1,  &Form1::Text7,  &Form1::Text2,  &Form1::Text3,  &Form1::Text4,  &Form1::Text5,  &Form1::Text9,
    &Form1::Text10, &Form1::Text11, &Form1::Text8,  &Form1::Text6,  &Form1::Text22, &Form1::Text12, &Form1::Text14,
    &Form1::Text15, &Form1::Text16, &Form1::Text13, &Form1::Text23, &Form1::Text24, &Form1::Text27,
};

}  // namespace

void WorksheetSnapshot::takeBeforeClearing(Form1& f) {
    ws_ = f.ws;
    for (std::size_t i = 0; i < kWorksheetBoxes.size(); ++i) texts_[i] = (f.*kWorksheetBoxes[i]).text();
    for (std::size_t i = 0; i < kClearedGrids.size(); ++i) {
        const ClearedGrid& g = kClearedGrids[i];
        (f.*g.grid).saveStateEmptying(grids_[i], g.lastRow, g.lastCol);
    }
}

void WorksheetSnapshot::putBack(Form1& f) const {
    for (std::size_t i = 0; i < kWorksheetBoxes.size(); ++i) (f.*kWorksheetBoxes[i]).setText(texts_[i]);
    for (std::size_t i = 0; i < kClearedGrids.size(); ++i) (f.*kClearedGrids[i].grid).restoreState(grids_[i]);
    // `ws` is assigned last because setting a header box's text runs its Change handler, which
    // sets ws.SavedState to 0. The assignment then restores the kept flags.
    f.ws = ws_;
}

}  // namespace wb
