// The data-path panel: its layout, ShowDataPathPanel's presets, Save and Exit,
// and the stored folder taking effect at the next start.
#include <gtest/gtest.h>

#include "app/settings_store.h"
#include "logic/opening_fixture.h"
#include "setup/data_path_panel.h"

namespace wb::testing {
namespace {

// A Null DataPath field reads as "<Null>", so a failed expectation prints that rather than a path.
std::string storedPath(Form1& f) {
    const Value v = f.Data1.row().field("DataPath");
    return v.isNull() ? "<Null>" : v.toText();
}

TEST(DataPathPanel, ContentsLieInThePanelAtTheirPlaces) {
    OpeningFixture w;
    Form1& f = w.start();
    // `tab` is an offset from Drive1's tab index, so Dir1 must be Drive1 + 1 and Save Drive1 + 3;
    // -1 skips the tab check for the label.
    struct Place { Control& c; int left, top, width, height, tab; };
    const Place places[] = {
        {f.Label28, 690, 465, 2760, 285, -1},    {f.Drive1, 675, 765, 3135, 315, 0},
        {f.Dir1, 660, 1440, 3135, 1605, 1},      {f.Command3D31, 3615, 3375, 1180, 495, 2},
        {f.Command3D39, 150, 3405, 1180, 495, 3},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.c.container(), &f.Panel3D11) << p.c.name();
        EXPECT_EQ(p.c.left(), p.left) << p.c.name();
        EXPECT_EQ(p.c.top(), p.top) << p.c.name();
        EXPECT_EQ(p.c.width(), p.width) << p.c.name();
        EXPECT_EQ(p.c.height(), p.height) << p.c.name();
        if (p.tab >= 0) {
            EXPECT_EQ(p.c.tabIndex(), f.Drive1.tabIndex() + p.tab) << p.c.name();
        }
    }
    EXPECT_EQ(f.Label28.caption(), "Select path to data, press SAVE");
    EXPECT_EQ(f.Command3D31.caption(), "Exit");
    EXPECT_EQ(f.Command3D39.caption(), "Save");
    EXPECT_EQ(f.Command3D39.font(), (Font{"MS Sans Serif", 13.5, true, false}));
    EXPECT_EQ(f.Command3D31.font(), (Font{"MS Sans Serif", 13.5, true, false}));
}

TEST(DataPathPanel, WithoutAStoredFolderTheListsShowTheWorkingFolder) {
    OpeningFixture w;
    Form1& f = w.start();
    const std::string before = w.focus();
    // The hourglass is set first, so the test shows that ShowDataPathPanel puts the default
    // pointer back.
    f.setMousePointer(pointer::kHourglass);
    f.ShowDataPathPanel();
    EXPECT_TRUE(f.Panel3D11.visible());
    EXPECT_EQ(f.mousePointer(), pointer::kDefault);
    // Dir1 reports the resolved path, so the fixture's folder is passed through fs::canonical
    // before the comparison.
    EXPECT_EQ(f.Dir1.path(), fs::canonical(w.folder.path()).string());
    EXPECT_EQ(f.Drive1.drive(), f.Drive1.driveOf(w.folder.path()));
    EXPECT_EQ(w.focus(), before);  // no control receives the focus
}

TEST(DataPathPanel, SaveStoresTheOpenFolderAndKeepsThePanel) {
    OpeningFixture w;
    const std::string a = w.subFolder("a"), b = w.subFolder("b");
    Form1& f = w.start();
    f.dispatch([&] { f.Dir1.setPath(a); });  // a double click opens it
    f.userClick(f.Command3D39);
    EXPECT_EQ(storedPath(f), a);
    EXPECT_TRUE(f.Panel3D11.visible());
    // Save twice: the second folder replaces the first.
    f.dispatch([&] { f.Dir1.setPath(b); });
    f.userClick(f.Command3D39);
    EXPECT_EQ(storedPath(f), b);
    EXPECT_TRUE(w.dialogs.shown.empty());
    // dbRecords is still null after both saves: the stored folder does not open a database in this
    // run.
    EXPECT_EQ(f.dbRecords, nullptr);  // used from the next start
    EXPECT_EQ(f.containedFailures(), 0);
}

TEST(DataPathPanel, SaveReopensTheStoreWhenItWasClosed) {
    OpeningFixture w;
    Form1& f = w.start();
    // With the store closed, Save reopens it and stores Dir1's current path, which is the preset
    // working folder.
    f.Data1.close();
    f.userClick(f.Command3D39);
    EXPECT_EQ(storedPath(f), f.Dir1.path());
}

TEST(DataPathPanel, ExitHidesAndStoresNothing) {
    OpeningFixture w;
    const std::string a = w.subFolder("a");
    // The settings point at `a` before the start. The queued Yes answers the missing-database
    // prompt, so a record database is made and opened in `a`.
    w.settings(a);
    w.dialogs.answers.push_back(msgbox::kYes);  // make one there
    Form1& f = w.start();  // a new record database opens in a
    ASSERT_NE(f.dbRecords, nullptr);
    f.ShowDataPathPanel();
    f.dispatch([&] { f.Dir1.setPath(w.folder.path()); });
    f.userClick(f.Command3D31);
    EXPECT_FALSE(f.Panel3D11.visible());
    // Exit leaves the stored folder at `a` even though Dir1 was moved elsewhere.
    EXPECT_EQ(storedPath(f), a);
    EXPECT_TRUE(f.dbRecords->isOpen());
    // Opening the panel again presets the lists from the stored folder.
    f.ShowDataPathPanel();
    EXPECT_EQ(f.Dir1.path(), a);
}

TEST(DataPathPanel, AStoredFolderThatIsGoneLeavesTheLists) {
    OpeningFixture w;
    // The stored folder names a path under the fixture folder that does not exist.
    w.settings(w.folder.file("gone"));
    Form1& f = w.start();
    const std::string sub = w.subFolder("sub");
    f.dispatch([&] { f.Dir1.setPath(sub); });
    f.dispatch([&] { f.Dir1.setPath(w.folder.path()); });
    // The count is read after Dir1's two moves, so the check after the panel opens covers only
    // ShowDataPathPanel.
    const int failures = f.containedFailures();
    f.ShowDataPathPanel();
    EXPECT_TRUE(f.Panel3D11.visible());
    EXPECT_EQ(f.Dir1.path(), fs::canonical(w.folder.path()).string());
    EXPECT_EQ(f.containedFailures(), failures);
}

TEST(DataPathPanel, AChosenVolumeOpensAtItsTopFolder) {
    OpeningFixture w;
    Form1& f = w.start();
    // The test depends on "/" being the first drive. Drive1_Change is called directly, and Dir1
    // must then equal the drive text.
    ASSERT_EQ(f.Drive1.drives().front(), "/");
    f.subsystem<DataPathPanel>().Drive1_Change();
    EXPECT_EQ(f.Dir1.path(), f.Drive1.drive());
}

TEST(DataPathPanel, TheSavedFolderIsUsedFromTheNextStart) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    {
        Form1& f = w.start();
        // With no folder stored, the first start shows the data-path panel.
        EXPECT_TRUE(f.Panel3D11.visible());
        f.dispatch([&] { f.Dir1.setPath(data); });
        f.userClick(f.Command3D39);
        f.userClick(f.Command3D31);
        EXPECT_EQ(f.dbRecords, nullptr);  // not in this run
        // The first run is stopped, so the second start has to read the folder that was saved.
        w.stop();
    }
    w.dialogs.answers.push_back(msgbox::kYes);  // make one there
    Form1& f = w.start();
    ASSERT_NE(f.dbRecords, nullptr);
    EXPECT_EQ(w.dialogs.shown.back().title, "No record database");
    // The new record database is made as KORRIN.MDB inside the saved folder.
    EXPECT_EQ(f.dbRecords->path(), data + "/KORRIN.MDB");
    EXPECT_TRUE(f.Panel3D7.visible());
    EXPECT_EQ(w.focus(), "Text17");
    EXPECT_FALSE(f.Panel3D11.visible());
}

}  // namespace
}  // namespace wb::testing
