// Typed work: every edit of the user in a box or cell that the worksheet
// clears counts, in the search boxes or elsewhere; the program's writes,
// refused edits, the set-up panel and the meter caption do not; ClearWorksheet
// forgets what it empties.
#include <gtest/gtest.h>

#include <functional>

#include "logic/main_window_fixture.h"
#include "worksheet/grid_table.h"

namespace wb {
namespace {

struct Typed : testing::MainWindowFixture {
    // The panels of the CG ranges, grids 2 to 4, the notes and the set-up boxes.
    Typed() {
        for (Panel* p : {&f().Panel3D6, &f().Panel3D5, &f().Panel3D7}) p->setVisible(true);
    }
    void keyDown(Control& c, int code, int shift = 0) { form->userKeyDown(c, code, shift); }
    void forget() { f().ws.typedWork = {}; }
    bool searchBoxes() { return f().ws.typedWork.searchBoxes; }
    bool elsewhere() { return f().ws.typedWork.elsewhere; }
};

struct Edit {
    const char* what;
    std::function<void(Typed&, TextBox&)> run;
    const char* leaves;
};

// Each on a box holding "12", its caret at the start.
const Edit kBoxEdits[] = {
    {"typing", [](Typed& w, TextBox& b) { w.type(b, "5"); }, "512"},
    {"Backspace", [](Typed& w, TextBox& b) { w.form->userFocus(b); b.setSelStart(1); w.form->userKeyPress(b, 8); }, "2"},
    {"Delete", [](Typed& w, TextBox& b) { w.form->userFocus(b); w.keyDown(b, keys::kDelete); }, "2"},
    {"cut", [](Typed& w, TextBox& b) { w.form->userFocus(b); b.select(0, 1); w.keyDown(b, 'X', keys::kCtrlMask); }, "2"},
    {"paste", [](Typed& w, TextBox& b) { w.paste(b, "7"); }, "712"},
    {"undo", [](Typed& w, TextBox& b) {
         w.type(b, "5");
         w.forget();  // as a save would
         w.keyDown(b, 'Z', keys::kCtrlMask);
     }, "12"},
};

TEST(TypedWork, EveryEditOfTheUserInAWorksheetBoxCountsInItsGroup) {
    Typed w;
    Form1& f = w.f();
    const std::vector<TextBox*> search = {&f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5,
                                          &f.Text6, &f.Text22, &f.Text12, &f.Text7};
    const std::vector<TextBox*> other = {&f.Text8, &f.Text9, &f.Text10, &f.Text11,
                                         &f.Text13, &f.Text14, &f.Text15, &f.Text16};
    for (const auto* group : {&search, &other}) {
        for (TextBox* box : *group) {
            for (const Edit& edit : kBoxEdits) {
                box->setText("12");
                w.forget();
                edit.run(w, *box);
                ASSERT_EQ(box->text(), edit.leaves) << box->name() << " " << edit.what;
                EXPECT_EQ(w.searchBoxes(), group == &search) << box->name() << " " << edit.what;
                EXPECT_EQ(w.elsewhere(), group == &other) << box->name() << " " << edit.what;
            }
        }
    }
    EXPECT_EQ(f.containedFailures(), 0) << f.lastFailure();
}

TEST(TypedWork, TheProgramsWritesAndWhatTheWorksheetKeepsDoNotCount) {
    Typed w;
    Form1& f = w.f();
    w.forget();
    std::vector<TextBox*> boxes;
    for (Control* c : f.controls())
        if (auto* t = dynamic_cast<TextBox*>(c)) boxes.push_back(t);
    for (TextBox* box : boxes) box->setText("1");  // every box, written by the program
    // Leaving the previous empty weight and C.G. recalculates.
    f.Text9.setText("1500");
    f.Text10.setText("40");
    w.form->userFocus(f.Text10);
    w.form->userFocus(f.Text11);
    ASSERT_EQ(f.Text23.text(), "1500.00");

    // Refused: a number cut short by a comma, an edit of a result box.
    w.paste(f.Text11, ",5");
    EXPECT_EQ(f.Text11.text(), "1");
    w.type(f.Text24, "9");
    EXPECT_EQ(f.Text24.text(), "40.00");
    // The set-up panel's boxes and check boxes, the meter caption: a move
    // keeps them.
    w.type(f.Text17, "Shop");
    w.type(f.Text25, "Ann");
    for (CheckBox* c : {&f.Check3D1, &f.Check3D2, &f.Check3D3, &f.Check3D4}) w.click(*c);
    w.click(f.Command3D20);
    ASSERT_EQ(f.Command3D20.caption(), "Hobbs");
    // Moving about: Enter, Tab, a click.
    w.enter(f.Text1);
    w.keyDown(f.Text2, keys::kTab);
    w.click(f.Text9);
    EXPECT_FALSE(w.searchBoxes());
    EXPECT_FALSE(w.elsewhere());
}

TEST(TypedWork, EveryEditOfTheUserInAGridCountsAndMovingAboutDoesNot) {
    for (const GridTable& t : kGridTables) {
        Typed w;
        Form1& f = w.f();
        Grid& g = f.*t.grid;
        const int weight = t.colOf(ColumnKind::Weight);
        struct Step {
            const char* what;
            std::function<void()> act;
            bool edits;
        };
        const std::vector<Step> steps = {
            {"click", [&] { w.form->userCellClick(g, 1, 0); }, false},
            {"key", [&] { w.form->userKeyPress(g, 'S'); }, true},
            {"Enter", [&] { w.enter(g); }, false},
            {"arrow", [&] { w.keyDown(g, keys::kDown); }, false},
            {"moment refused", [&] { f.dispatch([&] { g.setCol(t.momentCol()); }); w.form->userKeyPress(g, '5'); }, false},
            {"program", [&] { g.setRowText(2, "Old\t\t1\t2"); }, false},
            {"Backspace", [&] { w.form->userCellClick(g, 2, 0); w.form->userKeyPress(g, 8); }, true},
            {"paste", [&] { w.form->userCellClick(g, 1, weight); w.paste(g, "12"); }, true},
            {"cut", [&] { w.form->userCellClick(g, 1, weight); w.keyDown(g, 'X', keys::kCtrlMask); }, true},
            {"row deleted", [&] { w.form->userCellClick(g, 1, 0); w.keyDown(g, keys::kDelete); }, true},
        };
        for (const Step& step : steps) {
            w.forget();
            step.act();
            EXPECT_EQ(w.elsewhere(), step.edits) << t.name << " " << step.what;
            EXPECT_FALSE(w.searchBoxes()) << t.name << " " << step.what;
        }
        EXPECT_EQ(f.containedFailures(), 0) << t.name << ": " << f.lastFailure();
    }
}

TEST(TypedWork, ClearWorksheetForgetsWhatItEmpties) {
    Typed w;
    Form1& f = w.f();
    for (int16_t searchActive : {0, 1}) {
        f.ws.typedWork = {true, true};
        f.ws.SearchActive = searchActive;
        f.ClearWorksheet();
        EXPECT_EQ(w.searchBoxes(), searchActive == 1) << "the search boxes kept";
        EXPECT_FALSE(w.elsewhere());
    }
}

}  // namespace
}  // namespace wb
