// The form: focus moves and their events, tab order, user input through the
// dispatcher, containers that hide or disable their contents.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/controls/check_box.h"
#include "platform/controls/command_button.h"
#include "platform/controls/grid.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/text_box.h"
#include "platform/failure.h"
#include "platform/form.h"

namespace wb {
namespace {

class FormTest : public ::testing::Test {
protected:
    // The four controls with handlers log each event as "got", "lost" or "click" followed by the
    // control's name, so tests compare event order as plain strings; the label and the panel get
    // no handlers and no tab index.
    FormTest() {
        form.setVisible(true);
        for (Control* c : std::initializer_list<Control*>{&text1, &text2, &button, &grid}) {
            c->GotFocus = [this, c] { log.push_back("got " + c->name()); };
            c->LostFocus = [this, c] { log.push_back("lost " + c->name()); };
            c->Click = [this, c] { log.push_back("click " + c->name()); };
        }
        // Text2 sits inside the panel, so hiding or disabling the panel reaches it in the later
        // tests; the other controls sit on the form directly.
        text2.setContainer(&panel);
        text1.setTabIndex(0);
        text2.setTabIndex(1);
        button.setTabIndex(2);
        grid.setTabIndex(3);
    }
    // Members are built in declaration order, the form first, because each control registers with
    // the form it is given; destruction runs in reverse, so the controls leave before the form
    // does.
    Form form{"Form1"};
    Panel panel{form, "Panel3D1"};
    TextBox text1{form, "Text1"};
    TextBox text2{form, "Text2"};
    CommandButton button{form, "Command3D13"};
    Grid grid{form, "Grid1"};
    Label label{form, "Label1"};
    std::vector<std::string> log;
};

TEST_F(FormTest, ControlsRegisterByNameAndLeaveWhenDestroyed) {
    EXPECT_EQ(form.find("Text2"), &text2);
    EXPECT_EQ(form.find("Nothing"), nullptr);
    {
        TextBox temporary(form, "Text99");
        // The temporary box takes the focus, so its destruction must also clear the form's focused
        // control, which the check after the block relies on.
        temporary.SetFocus();
        EXPECT_EQ(form.find("Text99"), &temporary);
    }
    EXPECT_EQ(form.find("Text99"), nullptr);
    EXPECT_EQ(form.focused(), nullptr);
    // Only Text2 was put in the panel; the temporary box never was, and it has left the form's
    // registry by now.
    EXPECT_EQ(panel.children(), (std::vector<Control*>{&text2}));
}

// A second SetFocus on the control that already holds the focus raises nothing, so the log holds
// three entries, not five.
TEST_F(FormTest, SetFocusRaisesLostFocusThenGotFocus) {
    text1.SetFocus();
    text1.SetFocus();  // already there: nothing
    button.SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"got Text1", "lost Text1", "got Command3D13"}));
    EXPECT_TRUE(button.hasFocus());
    EXPECT_EQ(form.focused(), &button);
}

TEST_F(FormTest, SetFocusFailsWhereTheControlCannotTakeIt) {
    // This yields true only when SetFocus throws a RuntimeError numbered kInvalidCall; no throw,
    // or any other number, yields false.
    auto fails = [](Control& c) {
        try {
            c.SetFocus();
        } catch (const RuntimeError& e) {
            return e.number() == kInvalidCall;
        }
        return false;
    };
    EXPECT_TRUE(fails(label));  // never takes the focus
    // Each blocking cause is undone before the next one is tried, so every check fails for one
    // reason alone: a hidden container, a disabled container, the control itself disabled, a
    // hidden form, a disabled form.
    panel.setVisible(false);
    EXPECT_TRUE(fails(text2));
    panel.setVisible(true);
    panel.setEnabled(false);
    EXPECT_TRUE(fails(text2));
    panel.setEnabled(true);
    text2.setEnabled(false);
    EXPECT_TRUE(fails(text2));
    text2.setEnabled(true);
    form.setVisible(false);
    EXPECT_TRUE(fails(text1));
    form.setVisible(true);
    form.setEnabled(false);
    EXPECT_TRUE(fails(text1));
    form.setEnabled(true);
    EXPECT_FALSE(fails(text2));
    // The failed SetFocus calls raised no events; the final call that succeeded is the only one in
    // the log.
    EXPECT_TRUE(log == std::vector<std::string>{"got Text2"});
}

TEST_F(FormTest, NestedContainersAreChecked) {
    Panel inner(form, "Panel3D2");
    inner.setContainer(&panel);
    TextBox deep(form, "Text3");
    deep.setContainer(&inner);
    // The check walks up two levels of containers: hiding the outer panel hides the box, while
    // disabling it leaves the box on screen but not usable, so the two properties are checked
    // separately.
    EXPECT_TRUE(deep.shownOnScreen());
    panel.setVisible(false);
    EXPECT_FALSE(deep.shownOnScreen());
    panel.setVisible(true);
    panel.setEnabled(false);
    EXPECT_FALSE(deep.usable());
    EXPECT_TRUE(deep.shownOnScreen());
}

TEST_F(FormTest, LostFocusHandlerThatMovesTheFocusWins) {
    text1.SetFocus();
    // The replacement handler logs the lost event itself, because assigning it drops the fixture's
    // logging handler for Text1.
    text1.LostFocus = [this] {
        log.push_back("lost Text1");
        text2.SetFocus();
    };
    log.clear();
    button.SetFocus();
    // The button never receives GotFocus: the move made inside the handler replaces the requested
    // one.
    EXPECT_EQ(form.focused(), &text2);
    // Text1's LostFocus is not raised again by its own move.
    EXPECT_EQ(log, (std::vector<std::string>{"lost Text1", "got Text2"}));
}

TEST_F(FormTest, LostFocusHandlerThatKeepsTheFocusWins) {
    text1.SetFocus();
    // The handler takes the focus back without logging; an empty log shows that the button got no
    // GotFocus and that refocusing Text1 raised nothing.
    text1.LostFocus = [this] { text1.SetFocus(); };
    log.clear();
    button.SetFocus();
    EXPECT_EQ(form.focused(), &text1);
    EXPECT_TRUE(log.empty());
}

TEST_F(FormTest, FailingLostFocusStillMovesTheFocusAndIsContained) {
    text1.SetFocus();
    text1.LostFocus = [] { throw RuntimeError(13, "Type mismatch"); };
    // Error 13 thrown from the handler inside userClick is caught by the form; the focus still
    // reaches the button, the failure is counted once, and its text is kept.
    form.userClick(button);
    EXPECT_EQ(form.focused(), &button);
    EXPECT_EQ(form.containedFailures(), 1);
    EXPECT_NE(form.lastFailure().find("Type mismatch"), std::string::npos);
}

TEST_F(FormTest, ClickMovesTheFocusFirstThenClicks) {
    text1.SetFocus();
    log.clear();
    // The second click on the button raises only Click, with no focus events. Clicking the label
    // logs nothing, since the label has no handler, and the focus stays on the button.
    form.userClick(button);
    form.userClick(button);
    form.userClick(label);  // a label clicks without taking the focus
    EXPECT_EQ(log, (std::vector<std::string>{"lost Text1", "got Command3D13", "click Command3D13",
                                             "click Command3D13"}));
    EXPECT_EQ(form.focused(), &button);
}

TEST_F(FormTest, ClickAfterALostFocusThatMovedTheFocusStillClicks) {
    text1.SetFocus();
    text1.LostFocus = [this] { text2.SetFocus(); };
    log.clear();
    // Text1's handler here does not log, so the log starts at Text2's GotFocus; the button gets no
    // focus but still receives its Click.
    form.userClick(button);
    EXPECT_EQ(log, (std::vector<std::string>{"got Text2", "click Command3D13"}));
    EXPECT_EQ(form.focused(), &text2);
}

TEST_F(FormTest, DisabledOrHiddenControlsIgnoreInput) {
    text1.SetFocus();
    log.clear();
    // With the panel disabled, Text2 ignores clicks, focus moves and keys; the hidden button
    // ignores clicks. None of this is counted as a failure.
    panel.setEnabled(false);
    form.userClick(text2);
    form.userFocus(text2);
    form.userKeyPress(text2, 'a');
    panel.setEnabled(true);
    button.setVisible(false);
    form.userClick(button);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(text2.text(), "");
    EXPECT_EQ(form.focused(), &text1);
    EXPECT_EQ(form.containedFailures(), 0);
}

TEST_F(FormTest, UserFocusMovesWithoutClick) {
    // Nothing held the focus before, so no lost event precedes the got event.
    form.userFocus(button);
    EXPECT_EQ(log, (std::vector<std::string>{"got Command3D13"}));
}

TEST_F(FormTest, KeyInputReachesTheControlThroughTheDispatcher) {
    text1.KeyPress = [](int& k) {
        if (k == '!') throw RuntimeError(5, "Invalid procedure call or argument");
    };
    // The '!' key is lost with its failed handler and counted once, so the text is "ab"; Home then
    // puts the caret at the start and Delete removes the 'a'.
    form.userKeyPress(text1, 'a');
    form.userKeyPress(text1, '!');
    form.userKeyPress(text1, 'b');
    EXPECT_EQ(text1.text(), "ab");
    EXPECT_EQ(form.containedFailures(), 1);
    form.userKeyDown(text1, keys::kHome, 0);
    form.userKeyDown(text1, keys::kDelete, 0);
    EXPECT_EQ(text1.text(), "b");
}

TEST_F(FormTest, TabFollowsTabIndexSkipsUnusableAndWraps) {
    // Equal tab indexes go by creation order.
    TextBox late(form, "Text9");
    // Text9 shares tab index 1 with Text2 but was created later, so it comes right after Text2;
    // five Tabs from Text1 wrap back to Text1.
    late.setTabIndex(1);
    text1.SetFocus();
    std::vector<std::string> visited;
    for (int i = 0; i < 5; ++i) {
        form.userKeyDown(*form.focused(), keys::kTab, 0);
        visited.push_back(form.focused()->name());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Text2", "Text9", "Command3D13", "Grid1", "Text1"}));
    // With the panel hidden, Text2 is skipped: forward from Text1 reaches Text9, and Shift+Tab
    // from Text9 returns to Text1. tabForward(true) moves backward, wrapping from Text1 to the
    // last stop, Grid1.
    panel.setVisible(false);
    form.tabForward();
    EXPECT_EQ(form.focused(), &late);
    form.userKeyDown(late, keys::kTab, keys::kShiftMask);
    EXPECT_EQ(form.focused(), &text1);
    form.tabForward(true);
    EXPECT_EQ(form.focused(), &grid);
}

// A control that is no Tab stop is passed over either way, but a click still
// focuses it, and Tab goes on from where it stands. From a grid, Tab passes
// over buttons too, to the next control that takes typing; a locked box takes
// none.
TEST_F(FormTest, TabPassesControlsThatAreNoTabStopsAndFromAGridButtons) {
    text2.setTabStop(false);
    text1.SetFocus();
    form.userKeyDown(text1, keys::kTab, 0);
    EXPECT_EQ(form.focused(), &button);
    form.userKeyDown(button, keys::kTab, keys::kShiftMask);
    EXPECT_EQ(form.focused(), &text1);
    form.userClick(text2);
    EXPECT_EQ(form.focused(), &text2);
    form.userKeyDown(text2, keys::kTab, 0);
    EXPECT_EQ(form.focused(), &button);

    // The locked box at index 4 is passed over only by a Tab made from the grid; the last
    // Shift+Tab, made from an ordinary box, does land on it.
    TextBox locked(form, "Text28");
    locked.setTabIndex(4);
    locked.setLocked(true);
    TextBox after(form, "Text29");
    after.setTabIndex(5);
    grid.SetFocus();
    // From the grid, Shift+Tab passes the button and Text2, which is no tab stop, and reaches
    // Text1; Shift+Tab from Text1 wraps to the highest index, Text29.
    form.userKeyDown(grid, keys::kTab, 0);
    EXPECT_EQ(form.focused(), &after);
    grid.SetFocus();
    form.userKeyDown(grid, keys::kTab, keys::kShiftMask);
    EXPECT_EQ(form.focused(), &text1);
    form.userKeyDown(text1, keys::kTab, keys::kShiftMask);
    EXPECT_EQ(form.focused(), &after);
    form.userKeyDown(after, keys::kTab, keys::kShiftMask);
    EXPECT_EQ(form.focused(), &locked);
}

TEST_F(FormTest, TabRaisesNoKeyEvents) {
    int keys = 0;
    text1.KeyDown = [&](int&, int) { ++keys; };
    text1.KeyPress = [&](int&) { ++keys; };
    text1.SetFocus();
    // The form consumes Tab as a focus move, so the box's KeyDown and KeyPress handlers never see
    // it.
    form.userKeyDown(text1, keys::kTab, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(form.focused(), &text2);
}

TEST_F(FormTest, CellClickFocusesMovesThenClicks) {
    grid.setRows(5);
    grid.RowColChange = [this] { log.push_back("move " + std::to_string(grid.row())); };
    text1.SetFocus();
    log.clear();
    // A cell click on an unfocused grid gives the order lost, got, move, click. The second click
    // on the same cell raises Click only, because the cell does not change.
    form.userCellClick(grid, 3, 1);
    form.userCellClick(grid, 3, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"lost Text1", "got Grid1", "move 3", "click Grid1",
                                             "click Grid1"}));
    EXPECT_EQ(grid.col(), 1);
    grid.setEnabled(false);
    // The disabled grid ignores the click, so the row stays 3.
    form.userCellClick(grid, 0, 0);
    EXPECT_EQ(grid.row(), 3);
}

TEST_F(FormTest, GridLostFocusMovingTheRowRunsInsideTheFocusMove) {
    grid.setRows(5);
    grid.SetFocus();
    grid.setRow(2);
    grid.RowColChange = [this] { log.push_back("commit"); };
    grid.LostFocus = [this] {
        log.push_back("lost Grid1");
        // Moving the row from inside the grid's LostFocus raises RowColChange at once, before the
        // button's GotFocus and Click.
        grid.setRow(0);
    };
    log.clear();
    form.userClick(button);
    EXPECT_EQ(log, (std::vector<std::string>{"lost Grid1", "commit", "got Command3D13",
                                             "click Command3D13"}));
}

TEST_F(FormTest, DispatchContainsEveryFailure) {
    form.dispatch([] { throw RuntimeError(3021, "No current record"); });
    // A RuntimeError is reported as "Run-time error 'n': text", while a standard exception gives
    // its own message. The thrown int is counted too, and the lambda that returns normally adds no
    // count, which gives three.
    EXPECT_EQ(form.lastFailure(), "Run-time error '3021': No current record");
    form.dispatch([] { throw std::out_of_range("index"); });
    EXPECT_EQ(form.lastFailure(), "index");
    form.dispatch([] { throw 42; });
    form.dispatch([] {});
    EXPECT_EQ(form.containedFailures(), 3);
    button.Click = [] { throw RuntimeError(91, "Object variable not set"); };
    // userClick runs the Click handler through the same containment, so the error does not escape
    // and the count rises to four.
    EXPECT_NO_THROW(form.userClick(button));
    EXPECT_EQ(form.containedFailures(), 4);
}

TEST_F(FormTest, FormPropertiesNotifyObservers) {
    int notified = 0;
    // Each property change notifies the observer once: the pointer, the caption and the focus move
    // make three.
    form.observe([&] { ++notified; });
    form.setMousePointer(pointer::kHourglass);
    form.setCaption("Weight and Balance");
    text1.SetFocus();
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(form.mousePointer(), pointer::kHourglass);
}

}  // namespace
}  // namespace wb
