#pragma once
// The worksheet as it stands, kept to be put back: the module state `ws`, the
// text of every box the worksheet clears and the four grids. A press that
// meets a failure after it began to change the worksheet puts it back so.
#include <array>
#include <string>

#include "platform/controls/grid.h"
#include "worksheet/worksheet_state.h"

namespace wb {

class Form1;

class WorksheetSnapshot {
public:
    // Keeps the worksheet as it is now, in the storage of the one kept last,
    // for a press that empties it next (ClearWorksheet), before anything
    // reads the grids: the grid cells that the clearing empties are moved
    // here rather than copied, and left empty.
    void takeBeforeClearing(Form1& f);
    // Puts the worksheet back as kept: the boxes (their change handling
    // runs), the grids, then `ws` with its flags.
    void putBack(Form1& f) const;

    static constexpr std::size_t kBoxes = 20;

private:
    WorksheetState ws_;
    std::array<std::string, kBoxes> texts_;
    std::array<Grid::State, 4> grids_;
};

}  // namespace wb
