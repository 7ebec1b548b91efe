// Save asks before a worksheet replaces a stored weighing other than the one
// on screen: No stores nothing, Yes replaces; the weighing on screen saved
// under its own key is not asked about. A key that another program stored
// more than once is asked about with how many weighings go.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

#include "logic/save_fixture.h"
#include "platform/dates.h"

namespace wb {
namespace {

using testing::SaveFixture;
using Rows = std::vector<std::string>;

constexpr const char* kTitle = "Weighing already stored";

// Stores a weighing through a new record, without a question.
void storeNew(SaveFixture& s, const std::string& tail, const std::string& make,
              const std::string& date = "03-09-2004") {
    s.storeNew(tail, make, date);
    ASSERT_TRUE(s.w.dialogs.shown.empty());
}

// Clicks Save with `answer` ready; true when the question was asked.
bool saveAnswering(SaveFixture& s, int answer) {
    s.w.dialogs.shown.clear();
    s.w.dialogs.answers = {answer};
    // The question names the weighing of the typed key.
    const std::string name = s.f().Text1.text() + " of " + formatMmDdYyyy(*parseDate(s.f().Text7.text()));
    s.save();
    const bool asked = !s.w.dialogs.shown.empty() && s.w.dialogs.shown[0].title == kTitle;
    if (asked) {
        EXPECT_EQ(s.w.dialogs.shown[0].text, name + " is already stored. Replace it with the worksheet on screen?");
        EXPECT_EQ(s.w.dialogs.shown[0].style, 292);
    }
    s.w.dialogs.answers.clear();
    return asked;
}

TEST(SaveQuestion, ANewWorksheetUnderAStoredKeyIsAskedAboutAndNoStoresNothing) {
    SaveFixture s;
    Form1& f = s.f();
    storeNew(s, "N1", "Stored");
    const Rows equipmentBefore = s.equipment("N1");

    // The key as the database compares it: another case, the other date form.
    s.fillWorksheet("n1", "Typed", "3/9/2004");
    f.ws.ChangeDesc[1] = std::string(30, 'x');  // its notice would follow the question
    ASSERT_EQ(f.ws.SavedState, 0);
    EXPECT_TRUE(saveAnswering(s, msgbox::kNo));
    EXPECT_EQ(s.w.dialogs.shown.size(), 1u);  // nothing after No
    EXPECT_EQ(s.weighings(), Rows({"N1|2004-03-09|Stored"}));
    EXPECT_EQ(s.equipment("N1"), equipmentBefore);
    EXPECT_EQ(f.ws.SavedState, 0);
    EXPECT_EQ(f.ws.NewRecordMode, 1);
    EXPECT_EQ(f.mousePointer(), pointer::kDefault);
    s.w.form->userFocus(f.Text1);  // leaving the button does not mark it saved
    EXPECT_EQ(f.ws.SavedState, 0);

    // The unanswered question takes its default, No.
    s.w.dialogs.shown.clear();
    s.save();
    ASSERT_EQ(s.w.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.weighings(), Rows({"N1|2004-03-09|Stored"}));

    f.ws.ChangeDesc[1] = "Radio Typed";
    EXPECT_TRUE(saveAnswering(s, msgbox::kYes));
    EXPECT_EQ(s.w.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.weighings(), Rows({"n1|2004-03-09|Typed"}));
    EXPECT_EQ(s.equipment("N1")[1], "1|Radio Typed||3|0|True|False");
    EXPECT_EQ(f.ws.SavedState, 1);
    EXPECT_EQ(f.ws.NewRecordMode, 0);

    // Now the weighing on screen: saved again under its key without a question.
    f.Text3.setText("Again");
    EXPECT_FALSE(saveAnswering(s, msgbox::kNo));
    EXPECT_EQ(s.weighings(), Rows({"n1|2004-03-09|Again"}));
}

TEST(SaveQuestion, OnlyAKeyOfAnotherStoredWeighingIsAskedAbout) {
    struct Case {
        const char* what;
        bool searchMode;
        const char* tail;  // typed over the shown N1
        const char* date;
        bool asked;
    };
    const Case cases[] = {
        {"browsed, own key", false, "N1", "03-09-2004", false},
        {"browsed, own key in the other date form", false, "N1", "3/9/2004", false},
        {"browsed, tail of another", false, "N2", "03-09-2004", true},
        {"browsed, date of another", false, "N1", "03-10-2004", true},
        {"browsed, a free key", false, "N3", "03-09-2004", false},
        {"found, own key", true, "N1", "03-09-2004", false},
        {"found, tail of another", true, "N2", "03-09-2004", true},
        {"found, a free key", true, "N3", "03-09-2004", false},
        {"browsed, tail 0 deletes", false, "0", "03-09-2004", false},
        {"found, tail 0 deletes", true, "0", "03-09-2004", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFixture s;
        storeNew(s, "N1", "One");
        storeNew(s, "N1", "Later", "03-10-2004");
        storeNew(s, "N2", "Two");
        s.showStored(c.searchMode, "N1", "One");
        s.f().Text1.setText(c.tail);
        s.f().Text7.setText(c.date);
        const Rows before = s.weighings();
        EXPECT_EQ(saveAnswering(s, msgbox::kNo), c.asked);
        if (c.asked) {
            EXPECT_EQ(s.weighings(), before);
            EXPECT_EQ(s.w.dialogs.shown.size(), 1u);
        } else {
            EXPECT_TRUE(s.w.dialogs.shown.empty());
        }
    }
}

// After a save the worksheet is the weighing it stored: saving it again asks
// nothing, and typing back the key of the row it was shown from asks.
TEST(SaveQuestion, TheWeighingOnScreenIsTheOneTheLastSaveStored) {
    for (const bool searchMode : {false, true}) {
        SCOPED_TRACE(searchMode ? "found" : "browsed");
        SaveFixture s;
        Form1& f = s.f();
        storeNew(s, "N1", "One");
        s.showStored(searchMode, "N1", "One");
        f.Text7.setText("03-11-2004");  // a free key
        EXPECT_FALSE(saveAnswering(s, msgbox::kNo));
        f.Text3.setText("Moved");
        EXPECT_FALSE(saveAnswering(s, msgbox::kNo));
        const Rows stored = s.weighings();
        EXPECT_EQ(stored.back(), "N1|2004-03-11|Moved");

        // Normal mode kept the row it was shown from: its key now names another.
        f.Text7.setText("03-09-2004");
        EXPECT_EQ(saveAnswering(s, msgbox::kNo), !searchMode);
        if (!searchMode) {
            EXPECT_EQ(s.weighings(), stored);
        }
    }
}

// Another program stores the weighing `tail` once more, beside the first.
void storeAgain(SaveFixture& s, const std::string& tail) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(s.folder.file(kRecordDatabaseName).c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT INTO Aircraft SELECT * FROM Aircraft WHERE rowid = "
                            "(SELECT min(rowid) FROM Aircraft WHERE Tail = '" + tail + "')";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Clicks Save with `answer` ready; the question asked, or "" when none was.
std::string questionAnswering(SaveFixture& s, int answer) {
    s.w.dialogs.shown.clear();
    s.w.dialogs.answers = {answer};
    s.save();
    s.w.dialogs.answers.clear();
    if (s.w.dialogs.shown.empty()) return "";
    EXPECT_EQ(s.w.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.w.dialogs.shown[0].style, 292);
    return s.w.dialogs.shown[0].title + "|" + s.w.dialogs.shown[0].text;
}

TEST(SaveQuestion, AKeyStoredMoreThanOnceIsAskedAboutWithHowManyGo) {
    struct Case {
        const char* what;
        bool searchMode;
        int times;         // N1 stored so many times
        const char* tail;  // typed over the shown N1
        const char* question;
        Rows afterYes;     // in table order
    };
    const char* title = "Weighing stored more than once|";
    const Case cases[] = {
        {"browsed, own key", false, 2, "N1",
         "N1 of 03-09-2004 is stored 2 times. Replace both with the worksheet on screen?",
         {"N2|2004-03-09|Two", "N1|2004-03-09|Typed"}},
        {"found, own key", true, 3, "N1",
         "N1 of 03-09-2004 is stored 3 times. Replace all 3 with the worksheet on screen?",
         {"N2|2004-03-09|Two", "N1|2004-03-09|Typed"}},
        {"found, a free key: the found ones go", true, 2, "N3",
         "N1 of 03-09-2004 is stored 2 times. Replace both with the worksheet on screen?",
         {"N2|2004-03-09|Two", "N3|2004-03-09|Typed"}},
        {"found, tail 0", true, 2, "0", "N1 of 03-09-2004 is stored 2 times. Delete both?",
         {"N2|2004-03-09|Two"}},
        {"a new worksheet under the key", false, 2, "N1",
         "N1 of 03-09-2004 is stored 2 times. Replace both with the worksheet on screen?",
         {"N2|2004-03-09|Two", "N1|2004-03-09|Typed"}},
        {"browsed, another tail: N1 stays", false, 2, "N3", "", {}},
        {"browsed, tail 0 removes no weighing", false, 2, "0", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFixture s;
        Form1& f = s.f();
        storeNew(s, "N1", "One");
        storeNew(s, "N2", "Two");
        for (int i = 1; i < c.times; ++i) storeAgain(s, "N1");
        if (std::string(c.what).rfind("a new", 0) == 0)
            s.fillWorksheet("N1", "One");
        else
            s.showStored(c.searchMode, "N1", "One");
        f.Text1.setText(c.tail);
        f.Text3.setText("Typed");
        const Rows before = s.weighings();
        const Rows equipmentBefore = s.equipment("N1");
        const auto shownBefore = f.weighingOnScreen;
        const int savedState = f.ws.SavedState, newRecord = f.ws.NewRecordMode, searching = f.ws.SearchActive;

        const std::string asked = questionAnswering(s, msgbox::kNo);
        if (!*c.question) {
            EXPECT_EQ(asked, "");
            continue;
        }
        EXPECT_EQ(asked, title + std::string(c.question));
        // No: nothing stored or deleted, the worksheet and its flags as they were.
        EXPECT_EQ(s.weighings(), before);
        EXPECT_EQ(s.equipment("N1"), equipmentBefore);
        EXPECT_EQ(f.Text1.text(), c.tail);
        EXPECT_EQ(f.ws.SavedState, savedState);
        EXPECT_EQ(f.ws.NewRecordMode, newRecord);
        EXPECT_EQ(f.ws.SearchActive, searching);
        EXPECT_EQ(f.weighingOnScreen.has_value(), shownBefore.has_value());
        if (shownBefore && f.weighingOnScreen) EXPECT_EQ(f.weighingOnScreen->rows(), shownBefore->rows());
        EXPECT_EQ(f.mousePointer(), pointer::kDefault);

        EXPECT_EQ(questionAnswering(s, msgbox::kYes), title + std::string(c.question));
        EXPECT_EQ(s.weighings(), c.afterYes);
        EXPECT_EQ(s.equipment("N1").size(), std::string(c.tail) == "N1" ? 2u : 0u);
        // The key holds one weighing now: saved again, nothing is asked.
        if (std::string(c.tail) != "0") EXPECT_EQ(questionAnswering(s, msgbox::kNo), "");
    }
}

// The weighing on screen stored once more by another program after it was
// shown, or after the user said to replace both: asked (again), with the
// count the key holds now.
TEST(SaveQuestion, AWeighingStoredAgainMeanwhileIsAskedAbout) {
    SaveFixture s;
    Form1& f = s.f();
    storeNew(s, "N1", "One");
    s.showStored(false, "N1", "One");
    f.Text3.setText("Typed");
    storeAgain(s, "N1");
    const std::string title = "Weighing stored more than once|N1 of 03-09-2004 is stored ";
    EXPECT_EQ(questionAnswering(s, msgbox::kNo), title + "2 times. Replace both with the worksheet on screen?");
    EXPECT_EQ(s.weighings().size(), 2u);

    // Yes, and a third one is stored while the question is open.
    bool once = true;
    s.w.dialogs.whileShown = [&](const testing::FakeDialogs::Shown&) {
        if (std::exchange(once, false)) storeAgain(s, "N1");
    };
    s.w.dialogs.shown.clear();
    s.w.dialogs.answers = {msgbox::kYes, msgbox::kYes};
    s.save();
    ASSERT_EQ(s.w.dialogs.shown.size(), 2u);
    EXPECT_EQ(s.w.dialogs.shown[1].title + "|" + s.w.dialogs.shown[1].text,
              title + "3 times. Replace all 3 with the worksheet on screen?");
    EXPECT_EQ(s.weighings(), Rows({"N1|2004-03-09|Typed"}));
    EXPECT_EQ(f.ws.SavedState, 1);
}

}  // namespace
}  // namespace wb
