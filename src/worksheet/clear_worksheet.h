#pragma once
// What ClearWorksheet empties of the grids, for those that keep the worksheet
// from before it.
#include <array>

#include "platform/controls/grid.h"

namespace wb {

class Form1;

// The cells of a grid that ClearWorksheet empties: rows 0 to lastRow,
// columns 0 to lastCol.
struct ClearedGrid {
    Grid Form1::*grid;
    int lastRow;
    int lastCol;
};

// In the order ClearWorksheet empties them.
extern const std::array<ClearedGrid, 4> kClearedGrids;

}  // namespace wb
