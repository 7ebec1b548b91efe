#pragma once
// A press that reads what is stored (Next, Previous, the search by example
// and the record it shows) and meets a damaged page of the record database:
// as under another program's lock, the user is told once and the worksheet
// is left as it was.
#include <functional>

#include "worksheet/worksheet_snapshot.h"

namespace wb {

class Form1;

class DamageGuard {
public:
    explicit DamageGuard(Form1& form) : f(form) {}

    // Runs the press. When it meets a damaged page (a failure it lets
    // through, or one that a step it skips met), the worksheet, the search
    // set and the weighing on screen are put back as they were before it, and
    // the user is told once. Other failures reach the caller.
    void run(const std::function<void()>& press);
    // Called by the press before it first changes the worksheet, which it
    // then empties (ClearWorksheet) before anything reads the grids: keeps
    // the worksheet to put back.
    void keepWorksheet();

private:
    Form1& f;
    WorksheetSnapshot before_;  // kept, so that its storage serves every press
    bool kept_ = false;         // the press kept the worksheet in before_
};

}  // namespace wb
