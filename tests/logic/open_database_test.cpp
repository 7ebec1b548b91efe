// The main window's first activation: the settings row, the record database of
// the stored folder with its record sets, the set-up panel's fill, and what
// happens with files that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/settings_store.h"
#include "logic/opening_fixture.h"
#include "records/open_database.h"

namespace wb::testing {
namespace {

// A single slash always joins the folder and the file name, with no check for one already there:
// "/" gives "//KORRIN.MDB" and an empty folder gives a name rooted at "/".
TEST(RecordDatabasePath, OneSlashAlwaysGoesBetween) {
    EXPECT_EQ(recordDatabasePath("/data/shop"), "/data/shop/KORRIN.MDB");
    EXPECT_EQ(recordDatabasePath("/"), "//KORRIN.MDB");
    EXPECT_EQ(recordDatabasePath(""), "/KORRIN.MDB");
}

TEST(DatabaseProblemTitle, NamesTheProblemAndTheFile) {
    // A missing folder is named by the folder part alone, here "/gone" from "/gone/KORRIN.MDB";
    // every other title below names the whole file.
    EXPECT_EQ(databaseProblemTitle(dberr::kInvalidPath, "/gone/KORRIN.MDB"), "Data folder not found: /gone");
    EXPECT_EQ(databaseProblemTitle(dberr::kNotOurs, "/d/KORRIN.MDB"), "Not a weight and balance database: /d/KORRIN.MDB");
    EXPECT_EQ(databaseProblemTitle(dberr::kReadOnly, "/d/KORRIN.MDB"), "Cannot write to /d/KORRIN.MDB");
    EXPECT_EQ(databaseProblemTitle(dberr::kFileInUse, "/d/KORRIN.MDB"), "In use by another program: /d/KORRIN.MDB");
    EXPECT_EQ(databaseProblemTitle(dberr::kCannotOpen, "/d/KORRIN.MDB"), "Cannot open /d/KORRIN.MDB");
    EXPECT_EQ(databaseProblemTitle(dberr::kTooMuchWork, "/d/KORRIN.MDB"),
              "A query ran too long and was stopped: /d/KORRIN.MDB");
}

// Each cause the engine reports has its own title, naming the file; the
// settings database is named as such.
TEST(DatabaseProblemTitle, EachCauseOfTheEngineHasItsOwn) {
    // The path is passed separately from each error, so every title's file name comes from this
    // argument unless the error carries a path of its own.
    const std::string path = "/d/KORRIN.MDB";
    const std::pair<int, const char*> causes[] = {
        {dberr::kDamaged, "The record database is damaged: /d/KORRIN.MDB"},
        {dberr::kFileNotFound, "The record database is missing: /d/KORRIN.MDB"},
        {dberr::kNewerFormat, "The record database is of a newer format than this program knows: /d/KORRIN.MDB"},
        {dberr::kNoPermission, "This user may not read the record database: /d/KORRIN.MDB"},
        {dberr::kLocked, "In use by another program: /d/KORRIN.MDB"},
        {dberr::kDiskFull, "The disk is full: /d/KORRIN.MDB"},
        {dberr::kDiskError, "Disk or network error: /d/KORRIN.MDB"},
    };
    // Each pair is checked on its own, so one wrong title does not hide the others.
    for (const auto& [number, title] : causes) EXPECT_EQ(databaseProblemTitle(number, path), title);
    // Given the settings file's name instead of the record database's, the damaged title speaks of
    // the settings database.
    EXPECT_EQ(databaseProblemTitle(dberr::kDamaged, "SetupVASK.MDB"), "The settings database is damaged: SetupVASK.MDB");
    // A FileRefusal carries its own path and a description: the title names the refused journal
    // file rather than the path argument, followed by "is" and the description.
    EXPECT_EQ(databaseProblemTitle(FileRefusal(dberr::kNotAFile, "", "/d/KORRIN.MDB-journal", "a socket"), path),
              "Not a database file: /d/KORRIN.MDB-journal is a socket");
    // A link whose target is gone counts as a missing record database, with the link's description
    // after the file name.
    EXPECT_EQ(databaseProblemTitle(FileRefusal(dberr::kBrokenLink, "", path, "a link to /m/K, which is not there"), path),
              "The record database is missing: /d/KORRIN.MDB is a link to /m/K, which is not there");
    // With no refused file and no copies, the text is only the closing instruction.
    EXPECT_EQ(databaseProblemText(RuntimeError(dberr::kDamaged, "")), "Press OK to continue");
    // The two copy paths are joined with " and " inside one sentence of the longer text.
    const std::string text =
        databaseProblemText(FileRefusal(dberr::kDamaged, "", path, "", {"/d/K.copy", "/d/J.copy"}));
    EXPECT_NE(text.find("Copies of both: /d/K.copy and /d/J.copy."), std::string::npos) << text;
}

// The disk's message is for a full or failing disk only; a refusal by a rule
// stored in the file says so.
TEST(NotStoredTitle, TheDiskIsNamedOnlyForTheDisk) {
    const std::string path = "/d/KORRIN.MDB";
    const std::pair<int, const char*> causes[] = {
        {dberr::kDiskFull, "Not saved: the disk is full or failing: /d/KORRIN.MDB"},
        {dberr::kDiskError, "Not saved: the disk is full or failing: /d/KORRIN.MDB"},
        {dberr::kRefusedByRule, "Not saved: a rule stored in the file refused it: /d/KORRIN.MDB"},
        {dberr::kDamaged, "Not saved: the file is damaged: /d/KORRIN.MDB"},
        {dberr::kNewerFormat, "Not saved: the file is of a newer format than this program knows: /d/KORRIN.MDB"},
        {dberr::kEngineFailure, "Not saved: the database failed: /d/KORRIN.MDB"},
    };
    // notStoredTitle puts the given prefix before a cause-specific phrase and the file; a full
    // disk and a disk error share one phrase.
    for (const auto& [number, title] : causes) EXPECT_EQ(notStoredTitle("Not saved", RuntimeError(number, ""), path), title);
}

// Checks that neither the record database nor any of its four record sets was opened.
void expectNothingOpened(Form1& f) {
    EXPECT_EQ(f.dbRecords, nullptr);
    EXPECT_EQ(f.rsAircraft, nullptr);
    EXPECT_EQ(f.rsFound, nullptr);
    EXPECT_EQ(f.rsCompanyInfo, nullptr);
    EXPECT_EQ(f.rsEquipment, nullptr);
}

// With no settings file and no stored folder, no box is shown, only the data-path panel appears,
// the set-up panel stays hidden and no record database is made.
TEST(FirstStart, CreatesTheSettingsRowAndOpensTheDataPathPanel) {
    OpeningFixture w;
    Form1& f = w.start();
    EXPECT_TRUE(w.dialogs.shown.empty());
    EXPECT_TRUE(f.Panel3D11.visible());
    EXPECT_FALSE(f.Panel3D7.visible());
    expectNothingOpened(f);
    // The date box is filled from the fixture's clock in month-day-year form with dashes.
    EXPECT_EQ(f.Text7.text(), "03-09-2004");
    for (TextBox* box : {&f.Text20, &f.Text17, &f.Text25, &f.Text26, &f.Text6, &f.Text22})
        EXPECT_EQ(box->text(), "") << box->name();
    EXPECT_FALSE(fs::exists(w.folder.file(kRecordDatabaseName)));

    // The new settings file holds one row without a folder.
    w.stop();
    auto db = openSettingsDatabase(*w.engine, w.folder.file(SettingsStore::kFileName));
    auto rs = db->CreateDynaset("Company");
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->field("DataPath").isNull());
    EXPECT_TRUE(rs->field("CompanyPhone").isNull());
}

// With a phone but no folder, Text20 still gets the phone, so the phone is filled even though the
// folder test then stops the opening.
TEST(FirstStart, ThePhoneIsFilledBeforeThePathTest) {
    OpeningFixture w;
    w.settings(std::nullopt, "555-0100");
    Form1& f = w.start();
    EXPECT_EQ(f.Text20.text(), "555-0100");
    EXPECT_TRUE(f.Panel3D11.visible());
    expectNothingOpened(f);
    EXPECT_TRUE(w.dialogs.shown.empty());
}

TEST(FirstStart, ASettingsTableWithoutRowGetsOne) {
    OpeningFixture w;
    {
        // The inner block ends the handle's scope before the window starts, leaving a settings
        // file whose Company table has no rows.
        auto db = createSettingsDatabase(*w.engine, SettingsStore::kFileName);
        db->DeleteRows("Company", Criteria());
    }
    Form1& f = w.start();
    EXPECT_TRUE(w.dialogs.shown.empty());
    EXPECT_TRUE(f.Panel3D11.visible());
    // Data1 has a row again, added by the program, whose folder is still null.
    EXPECT_TRUE(f.Data1.row().field("DataPath").isNull());
}

TEST(Opening, AFolderWithoutRecordDatabaseGetsANewOneAndTheSetUpPanel) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    // The single "No record database" box is answered Yes, which is what makes the program create
    // the file.
    w.dialogs.answers.push_back(msgbox::kYes);
    Form1& f = w.start();
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, "No record database");
    // The new file opens with every print box ticked, one company row, and aircraft and found sets
    // that are both at BOF and EOF, that is empty.
    ASSERT_NE(f.dbRecords, nullptr);
    EXPECT_TRUE(fs::exists(data + "/KORRIN.MDB"));
    EXPECT_TRUE(f.Panel3D7.visible());
    EXPECT_FALSE(f.Panel3D11.visible());
    EXPECT_EQ(w.focus(), "Text17");
    // Each of the four print boxes holds 1 on the new company row.
    for (CheckBox* c : {&f.Check3D1, &f.Check3D2, &f.Check3D3, &f.Check3D4}) EXPECT_EQ(c->value(), 1) << c->name();
    EXPECT_TRUE(f.rsAircraft->IsBOF() && f.rsAircraft->IsEOF());
    EXPECT_TRUE(f.rsFound->IsBOF() && f.rsFound->IsEOF());
    EXPECT_EQ(f.rsCompanyInfo->RecordCount(), 1);
}

TEST(Opening, FillsTheSetUpPanelAndTheWorksheetDefaults) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data, "555-0100");
    w.recordDatabase(data, OpeningFixture::fullShop());
    Form1& f = w.start();
    EXPECT_TRUE(w.dialogs.shown.empty());
    EXPECT_FALSE(f.Panel3D7.visible());
    EXPECT_FALSE(f.Panel3D11.visible());
    EXPECT_EQ(f.Text17.text(), "Korrin Aviation");
    EXPECT_EQ(f.Text18.text(), "1 Field Rd");
    EXPECT_EQ(f.Text19.text(), "Hays, KS 67601");
    EXPECT_EQ(f.Text20.text(), "555-0100");
    EXPECT_EQ(f.Text21.text(), "Weight and Balance");
    EXPECT_EQ(f.Text29.text(), "Equipment List");
    EXPECT_EQ(f.Text25.text(), "J. Smith");
    EXPECT_EQ(f.Text26.text(), "A1234");
    EXPECT_EQ(f.Text6.text(), "J. Smith");
    EXPECT_EQ(f.Text22.text(), "A1234");
    EXPECT_EQ(f.Text7.text(), "03-09-2004");
    // -1 and 1 both tick; 0 leaves the box clear.
    EXPECT_EQ(f.Check3D1.value(), 1);
    EXPECT_EQ(f.Check3D2.value(), 1);
    EXPECT_EQ(f.Check3D3.value(), 0);
    EXPECT_EQ(f.Check3D4.value(), 1);
    EXPECT_EQ(f.rsCompanyInfo->field("CompName").toText(), "Korrin Aviation");
    // After a full opening the worksheet waits for a new record and counts as not saved.
    EXPECT_EQ(f.ws.NewRecordMode, 1);
    EXPECT_EQ(f.ws.SavedState, 0);
}

TEST(Opening, TheFirstMissingRequiredFieldDecidesTheFocus) {
    // nulls names the fields set to null, extra overrides fields with other values, and focus is
    // the expected control, or nullptr when the set-up panel must stay hidden.
    struct Case { std::vector<const char*> nulls; std::map<std::string, Value> extra; const char* focus; };
    // The first case shows order: with CompName and CompAddress both null, the focus goes to
    // Text17, the box of the earlier field; the fourth shows that CompCSZ, EquipTitle, Mechanic
    // and Cert are not required.
    const Case cases[] = {
        {{"CompName", "CompAddress"}, {}, "Text17"},
        {{"CompAddress", "FormTitle"}, {}, "Text18"},
        {{"FormTitle"}, {}, "Text21"},
        {{"CompCSZ", "EquipTitle", "Mechanic", "Cert"}, {}, nullptr},
        {{}, {{"CompName", Value("")}}, nullptr},  // an empty text is a value
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so no file or box count carries over.
        OpeningFixture w;
        const std::string data = w.subFolder("data");
        w.settings(data);
        auto shop = OpeningFixture::fullShop();
        for (const char* name : c.nulls) shop[name] = Value::null();
        for (const auto& [name, value] : c.extra) shop[name] = value;
        w.recordDatabase(data, shop);
        Form1& f = w.start();
        const std::string label = c.focus ? c.focus : "none";
        // The set-up panel is visible exactly when a required field is missing.
        EXPECT_EQ(f.Panel3D7.visible(), c.focus != nullptr) << label;
        if (c.focus) {
            EXPECT_EQ(w.focus(), c.focus);
        }
        // A null Mechanic clears both the set-up box and the worksheet copy; a null Cert clears
        // the worksheet's certificate box.
        for (const char* name : c.nulls) {
            if (std::string(name) == "Mechanic") {
                EXPECT_EQ(f.Text25.text(), "");
                EXPECT_EQ(f.Text6.text(), "");
            }
            if (std::string(name) == "Cert") {
                EXPECT_EQ(f.Text22.text(), "");
            }
        }
    }
}

TEST(Opening, APrintFlagWithoutValueLeavesItsBoxClear) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    auto shop = OpeningFixture::fullShop();
    shop["PrintCo"] = Value::null();
    w.recordDatabase(data, shop);
    Form1& f = w.start();
    // A null PrintCo reads as a clear box, not as a failure the form has to contain.
    EXPECT_EQ(f.Check3D1.value(), 0);
    EXPECT_EQ(f.Check3D2.value(), 1);
    EXPECT_EQ(f.containedFailures(), 0);
}

TEST(Opening, ACompanyTableWithoutRowsGetsTheShopRow) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    // The shop's CompanyInfo row is deleted, so the program must add one at opening.
    w.recordDatabase(data)->DeleteRows("CompanyInfo", Criteria());
    Form1& f = w.start();
    EXPECT_TRUE(w.dialogs.shown.empty());
    EXPECT_EQ(f.rsCompanyInfo->RecordCount(), 1);
    // The added row gets 1 in PrintNotes, and since it has no company name the set-up panel opens
    // on Text17.
    EXPECT_EQ(f.rsCompanyInfo->field("PrintNotes").toNumber(), 1);
    EXPECT_TRUE(f.Panel3D7.visible());
    EXPECT_EQ(w.focus(), "Text17");
}

TEST(Opening, TheSetsStandOnTheirFirstRowsInDateOrder) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    {
        auto db = w.recordDatabase(data, OpeningFixture::fullShop());
        auto rs = db->CreateDynaset("Aircraft");
        // Rows are inserted in the order N2, N1, N3; by date N1 (2001) comes first and N3 (2004)
        // last.
        for (auto [tail, date] : {std::pair{"N2", "05-01-2003"}, std::pair{"N1", "01-02-2001"},
                                  std::pair{"N3", "12-31-2004"}}) {
            rs->AddNew();
            rs->setField("Tail", tail);
            rs->setField("Date", date);
            rs->Update();
        }
    }
    Form1& f = w.start();
    EXPECT_EQ(f.rsAircraft->field("Tail").toText(), "N1");
    EXPECT_EQ(f.rsFound->field("Tail").toText(), "N1");
    f.rsAircraft->MoveLast();
    EXPECT_EQ(f.rsAircraft->field("Tail").toText(), "N3");
    // The browse set and the found set are separate objects, so moving one leaves the other on N1.
    EXPECT_NE(f.rsAircraft, f.rsFound);
}

TEST(Opening, RunsOnTheFirstActivationOnly) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    w.recordDatabase(data, OpeningFixture::fullShop());
    Form1& f = w.start();
    // Kept to compare after a second activation.
    auto browse = f.rsAircraft;
    f.Text6.setText("Other");
    // A second Activate neither reopens the sets nor refills Text6, which keeps the user's text.
    f.dispatch([&] { f.Activate(); });
    EXPECT_EQ(f.rsAircraft, browse);
    EXPECT_EQ(f.Text6.text(), "Other");
}

// Files that cannot be used are left as they are: a message box names the
// problem, the data-path panel opens and no record set exists.
struct Refusal {
    const char* name;
    // Each refusal builds its case inside the fixture's folder and returns the folder to store as
    // the data path.
    std::function<std::string(OpeningFixture&)> prepare;  // returns the stored folder
    std::string titleStart;
};

TEST(Opening, FilesThatCannotBeUsedAreNeverModified) {
    const Refusal refusals[] = {
        {"missing folder", [](OpeningFixture& w) { return w.folder.file("gone"); }, "Data folder not found: "},
        {"foreign file",
         [](OpeningFixture& w) {
             const std::string data = w.subFolder("data");
             // The explicit length keeps the embedded zero byte and what follows it in the written
             // file.
             writeFile(data + "/KORRIN.MDB", std::string("Standard Jet DB\0\x01\x02 not ours", 28));
             return data;
         },
         "Not a weight and balance database: "},
        {"a database of this program with other tables",
         [](OpeningFixture& w) {
             const std::string data = w.subFolder("data");
             // A settings database written under the record database's name: a file of this
             // program, but with the wrong tables.
             createSettingsDatabase(*w.engine, data + "/KORRIN.MDB")->Close();
             return data;
         },
         "Not a weight and balance database: "},
        {"a folder of that name",
         [](OpeningFixture& w) {
             const std::string data = w.subFolder("data");
             // A directory stands where the file should be, so there are no bytes to compare.
             fs::create_directories(data + "/KORRIN.MDB");
             return data;
         },
         "Not a database file: "},
    };
    for (const Refusal& r : refusals) {
        OpeningFixture w;
        const std::string data = r.prepare(w);
        w.settings(data);
        const std::string file = data + "/KORRIN.MDB";
        const bool existed = fs::exists(file);
        // Bytes are kept only for a regular file; a missing file or a directory compares by
        // existence alone.
        const std::string before = existed && fs::is_regular_file(file) ? fileBytes(file) : "";
        Form1& f = w.start();
        ASSERT_EQ(w.dialogs.shown.size(), 1u) << r.name;
        EXPECT_EQ(w.dialogs.shown[0].text, "Press OK to continue") << r.name;
        EXPECT_EQ(w.dialogs.shown[0].style, 64) << r.name;
        // An rfind at position 0 returns 0 only when the title starts with the expected prefix.
        EXPECT_EQ(w.dialogs.shown[0].title.rfind(r.titleStart, 0), 0u) << r.name << ": " << w.dialogs.shown[0].title;
        EXPECT_TRUE(f.Panel3D11.visible()) << r.name;
        EXPECT_FALSE(f.Panel3D7.visible()) << r.name;
        expectNothingOpened(f);
        // A missing file must not be created and an existing one must not be removed.
        EXPECT_EQ(fs::exists(file), existed) << r.name;
        if (existed && fs::is_regular_file(file)) {
            EXPECT_EQ(fileBytes(file), before) << r.name;
        }
        EXPECT_EQ(f.containedFailures(), 0) << r.name;
    }
}

TEST(Opening, AFolderThatCannotBeWrittenIsReported) {
    // The superuser ignores the folder's permission bits, so the refusal could not happen.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes everywhere";
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    // Read and execute only: the folder can be listed, but no file can be created in it.
    chmod(data.c_str(), 0555);
    Form1& f = w.start();
    // Write access is given back before any ASSERT, so a failing check cannot leave the folder
    // unwritable.
    chmod(data.c_str(), 0755);
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, "Cannot write to " + data + "/KORRIN.MDB");
    EXPECT_TRUE(f.Panel3D11.visible());
    EXPECT_FALSE(fs::exists(data + "/KORRIN.MDB"));
}

TEST(Opening, AForeignSettingsFileIsReportedAndLeftAlone) {
    OpeningFixture w;
    const std::string foreign("not a settings database at all", 30);
    // The explicit length writes the whole text, which is not a database file.
    writeFile(SettingsStore::kFileName, foreign);
    Form1& f = w.start();
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, "Not a weight and balance database: SetupVASK.MDB");
    EXPECT_EQ(w.dialogs.shown[0].text, "Press OK to continue");
    EXPECT_TRUE(f.Panel3D11.visible());
    expectNothingOpened(f);
    // Save on the panel cannot store into it either; nothing ends, nothing is
    // written, and the user is told that the folder was not stored.
    f.userClick(f.Command3D39);
    // Save on the panel left the foreign settings file byte for byte as it was.
    EXPECT_EQ(fileBytes(SettingsStore::kFileName), foreign);
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    EXPECT_EQ(w.dialogs.shown[1].title, "Not saved: the settings file SetupVASK.MDB cannot be used");
    // The folder can be written: the file itself is what to move away.
    EXPECT_NE(w.dialogs.shown[1].text.find("is not a settings database of this program: move it out of that folder"),
              std::string::npos);
}

TEST(Opening, TheStoreClosedAtLoadIsUsableAgain) {
    OpeningFixture w;
    w.settings(std::nullopt, "555-0100");
    Form1& f = w.start();
    // Closing Data1 by hand; reading its row must open the store again and return the stored
    // phone.
    f.Data1.close();
    EXPECT_EQ(f.Data1.row().field("CompanyPhone").toText(), "555-0100");
    EXPECT_TRUE(f.Data1.isOpen());
}

// NewRecord's record-set steps on an open database.
TEST(NewRecordSets, ReCreatesTheBrowseAndEquipmentSetsWithNewRows) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    {
        auto db = w.recordDatabase(data, OpeningFixture::fullShop());
        auto rs = db->CreateDynaset("Equipment");
        // Row numbers 0, 1 and 2 are stored in that order with dates in 2003, 2001 and 2004, so
        // table order is 0, 1, 2 while date order is 1, 0, 2.
        for (auto [row, date] : {std::pair{0, "05-01-2003"}, std::pair{1, "01-02-2001"}, std::pair{2, "12-31-2004"}}) {
            rs->AddNew();
            rs->setField("Tail", "N1");
            rs->setField("Date", date);
            rs->setField("RowNum", row);
            rs->Update();
        }
    }
    Form1& f = w.start();
    auto browse = f.rsAircraft, equipment = f.rsEquipment, found = f.rsFound;
    // The set opened at activation is the table in its own order.
    EXPECT_EQ(equipment->field("RowNum").toNumber(), 0);

    // NewRecord replaces the browse and equipment sets and keeps the found set.
    f.NewRecord();
    EXPECT_NE(f.rsAircraft, browse);
    EXPECT_NE(f.rsEquipment, equipment);
    EXPECT_EQ(f.rsFound, found);
    // Both new sets have a new row in progress.
    EXPECT_NO_THROW(f.rsAircraft->setField("Tail", "N9"));
    EXPECT_NO_THROW(f.rsEquipment->setField("Tail", "N9"));
    // The equipment set is in date order now.
    f.rsEquipment->MoveFirst();
    std::vector<double> rows;
    for (; !f.rsEquipment->IsEOF(); f.rsEquipment->MoveNext()) rows.push_back(f.rsEquipment->field("RowNum").toNumber());
    // The date order traced above: 2001 gives row 1, then 2003 gives row 0, then 2004 gives row 2.
    EXPECT_EQ(rows, (std::vector<double>{1, 0, 2}));
    EXPECT_EQ(f.ws.NewRecordMode, 1);
    EXPECT_EQ(f.Text6.text(), "J. Smith");
    EXPECT_EQ(f.Text22.text(), "A1234");
    // Mechanic and certificate are filled again from the shop row, and the focus moves to the
    // first worksheet box.
    EXPECT_EQ(w.focus(), "Text1");
}

TEST(NewRecordSets, AFailedReCreationLeavesThePreviousSetForTheNewRow) {
    OpeningFixture w;
    const std::string data = w.subFolder("data");
    w.settings(data);
    w.recordDatabase(data, OpeningFixture::fullShop());
    Form1& f = w.start();
    auto browse = f.rsAircraft, equipment = f.rsEquipment;
    // Without a database handle, creating the new sets cannot succeed.
    f.dbRecords.reset();  // re-creation fails
    f.Text1.setText("N1");
    f.NewRecord();
    EXPECT_EQ(f.rsAircraft, browse);
    EXPECT_EQ(f.rsEquipment, equipment);
    // The old browse set still takes the new row, so setting a field works.
    EXPECT_NO_THROW(f.rsAircraft->setField("Tail", "N9"));  // AddNew acted on the old set
    // The worksheet is cleared and its date is set back to today's date anyway.
    EXPECT_EQ(f.Text1.text(), "");
    EXPECT_EQ(f.Text7.text(), "03-09-2004");
}

}  // namespace
}  // namespace wb::testing
