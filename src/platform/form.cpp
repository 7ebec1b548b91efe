/*
 * Routes user input to a form's controls. Each user entry checks that the control is usable and
 * shown, moves the focus where it is taken, then raises the event, all inside dispatch, which
 * catches every exception and records its count and text. Key entries pass through keyInput, whose
 * depth counter lets a control reached by focus hear focusedByKeyboard. moveFocus counts moves in
 * focusMoves_ and tracks running LostFocus handlers in leaving_, so that a move made inside
 * LostFocus wins over the outer one.
 */
#include "platform/form.h"

#include <algorithm>
#include <exception>

#include "platform/controls/grid.h"
#include "platform/failure.h"

namespace wb {

Form::Form(std::string name) : name_(std::move(name)) {}

void Form::changed() {
    for (const auto& o : observers_) o();
}

void Form::add(Control* c) {
    controls_.push_back(c);
    // emplace keeps the first control of a name; a later one with the same name is listed in
    // controls_ but not found by name.
    byName_.emplace(c->name(), c);
}

void Form::remove(Control* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    auto it = byName_.find(c->name());
    // The name entry goes only if it points at this control, so removing a duplicate-named control
    // keeps the first one findable.
    if (it != byName_.end() && it->second == c) byName_.erase(it);
    leaving_.erase(std::remove(leaving_.begin(), leaving_.end(), c), leaving_.end());
    if (focused_ == c) focused_ = nullptr;
}

Control* Form::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void Form::moveFocus(Control* target) {
    // Example: focus on A, move to B makes the count 1; A's LostFocus moves to C, making it 2;
    // back here 2 differs from 1, so the focus stays on C.
    const unsigned move = ++focusMoves_;  // a move made inside LostFocus wins
    if (target == focused_) return;
    Control* previous = focused_;
    std::exception_ptr failure;
    // Being in leaving_ means this call runs inside previous's own LostFocus, which is then not
    // raised again.
    const bool leaving = std::find(leaving_.begin(), leaving_.end(), previous) != leaving_.end();
    if (previous && previous->LostFocus && !leaving) {
        leaving_.push_back(previous);
        try {
            previous->LostFocus();
        } catch (...) {
            failure = std::current_exception();
        }
        leaving_.erase(std::find(leaving_.begin(), leaving_.end(), previous));
        if (focusMoves_ != move) {
            if (failure) std::rethrow_exception(failure);
            return;
        }
    }
    // The focus moves even when LostFocus failed; the failure is reported after.
    focused_ = target;
    changed();
    // keyInputDepth_ is above zero only while keyInput runs an action.
    if (target && keyInputDepth_ > 0) target->focusedByKeyboard();
    if (target && target->GotFocus) target->GotFocus();
    if (failure) std::rethrow_exception(failure);
}

void Form::tabForward(bool backwards) {
    // From a grid, Tab goes on to a control that takes typing, never to a button.
    const bool fromGrid = dynamic_cast<const Grid*>(focused_) != nullptr;
    std::vector<Control*> order;
    for (Control* c : controls_) {
        const bool stop = c->takesFocus() && c->tabStop() && c->shownOnScreen() && c->usable() &&
                          (!fromGrid || c->takesTyping());
        // The focused control is kept even when it is no Tab stop, so that the next one can be
        // found from its place.
        if (stop || c == focused_) order.push_back(c);
    }
    if (order.empty()) return;
    // stable_sort keeps form order among controls of equal tabIndex.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
    auto at = std::find(order.begin(), order.end(), focused_);
    Control* next;
    if (at == order.end()) {
        // With no focus in the order, Tab starts at the first stop and Shift+Tab at the last.
        next = backwards ? order.back() : order.front();
    } else if (backwards) {
        next = at == order.begin() ? order.back() : *(at - 1);
    } else {
        next = at + 1 == order.end() ? order.front() : *(at + 1);
    }
    moveFocus(next);
}

namespace {
bool takesInput(const Control& c) { return c.usable() && c.shownOnScreen(); }
}  // namespace

void Form::userClick(Control& c) {
    dispatch([&] {
        if (!takesInput(c)) return;
        if (c.takesFocus()) moveFocus(&c);
        c.userClick();
    });
}

void Form::userDblClick(Control& c) {
    dispatch([&] {
        if (!takesInput(c)) return;
        if (c.takesFocus()) moveFocus(&c);
        if (c.DblClick) c.DblClick();
    });
}

void Form::userFocus(Control& c) {
    dispatch([&] {
        if (takesInput(c) && c.takesFocus()) moveFocus(&c);
    });
}

void Form::keyInput(const std::function<void()>& action) {
    ++keyInputDepth_;
    // dispatch never rethrows, so the depth always comes back down.
    dispatch(action);
    --keyInputDepth_;
}

void Form::userKeyPress(Control& c, int keyAscii) {
    keyInput([&] {
        if (takesInput(c)) c.userKeyPress(keyAscii);
    });
}

void Form::userKeyDown(Control& c, int keyCode, int shift) {
    keyInput([&] {
        if (!takesInput(c)) return;
        if (keyCode == keys::kTab) {
            tabForward((shift & keys::kShiftMask) != 0);
            return;
        }
        c.userKeyDown(keyCode, shift);
    });
}

void Form::userTab(bool backwards) {
    keyInput([&] { tabForward(backwards); });
}

void Form::userCellClick(Grid& g, int row, int col) {
    dispatch([&] {
        if (!takesInput(g)) return;
        // The grid takes the focus before its cell moves, with no takesFocus check.
        moveFocus(&g);
        g.userMoveTo(row, col);
        g.userClick();
    });
}

void Form::dispatch(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& e) {
        ++containedFailures_;
        lastFailure_ = "Run-time error '" + std::to_string(e.number()) + "': " + e.what();
    } catch (const std::exception& e) {
        ++containedFailures_;
        lastFailure_ = e.what();
    } catch (...) {
        ++containedFailures_;
        lastFailure_ = "Unknown failure";
    }
}

}  // namespace wb
