#pragma once
// What the user has typed on the worksheet since it was last saved, started
// or shown. Only the user's own edits count (typing, Backspace and Delete,
// cut, paste and undo in a box; an entry, a mark or a deleted row in a grid),
// never the program's writes: a record shown, a recalculation, the defaults
// of a new record. SavedState cannot tell these apart, as every write into a
// header box sets it to 0.
//
// Set where the user's edits arrive (worksheet/header_fields.cpp,
// worksheet/grid_editing.cpp); forgotten with what it stands for: by
// ClearWorksheet for what it empties, by showing a record, by Save, and for
// the search boxes by the search that reads them as its example.
namespace wb {

struct TypedWork {
    // In the nine boxes that a search by example reads (Text1 to Text5,
    // Text6, Text22, Text12, Text7).
    bool searchBoxes = false;
    // Anywhere else that ClearWorksheet empties: the other header boxes, the
    // notes, the CG ranges and the cells of the four grids.
    bool elsewhere = false;
};

}  // namespace wb
