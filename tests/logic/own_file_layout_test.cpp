// A file that carries this program's mark but not exactly the schema the
// program makes is refused like a foreign file: the message, the data-path
// panel, and not a byte written, whatever the user does next. That covers
// tables of another layout and a schema that holds anything more: a trigger,
// a view, a constraint or conflict clause, a default, a collation, a
// generated column, a key, an index of another shape. Each of those would
// change what the program's own statements do to the stored weighings. Files
// made by the program's earlier versions open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>

#include "logic/opening_fixture.h"
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/work_limit.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::FakeDialogs;
using testing::OpeningFixture;

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << "\n" << sql;
    sqlite3_close(db);
}

std::string rawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* v = sqlite3_column_text(st, c);
            out += (c ? "|" : "") + std::string(v ? reinterpret_cast<const char*>(v) : "NULL");
        }
        out += "\n";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::string tableSql(const std::string& path, const std::string& table) {
    std::string sql = rawQuery(path, "SELECT sql FROM sqlite_master WHERE name = '" + table + "'");
    return sql.empty() ? sql : sql.substr(0, sql.size() - 1);
}

using Edit = std::function<std::string(const std::string&)>;

// The table made anew from its own statement edited by `edit`, rows kept.
std::string rebuilt(const std::string& path, const std::string& table, const Edit& edit) {
    return "ALTER TABLE \"" + table + "\" RENAME TO old_table; " + edit(tableSql(path, table)) +
           "; INSERT INTO \"" + table + "\" SELECT * FROM old_table; DROP TABLE old_table;";
}

// The column's declaration in the table's statement given another type.
Edit retyped(const std::string& column, const std::string& type) {
    return [=](const std::string& sql) {
        return std::regex_replace(sql, std::regex("(\"" + column + "\" )[A-Z]+(\\([0-9]+\\))?"), "$1" + type);
    };
}

// The column's declaration followed by `clause`.
Edit declaredWith(const std::string& column, const std::string& clause) {
    return [=](const std::string& sql) {
        return std::regex_replace(sql, std::regex("(\"" + column + "\" [A-Z]+(\\([0-9]+\\))?( COLLATE NOCASE)?)"),
                                  "$1 " + clause);
    };
}

// A table constraint after the columns; `after` follows the closing bracket.
Edit withConstraint(const std::string& constraint, const std::string& after = "") {
    return [=](const std::string& sql) { return sql.substr(0, sql.size() - 1) + ", " + constraint + ")" + after; };
}

// An index of the program replaced by one of another shape under its name.
std::string reshapedIndex(const std::string& index, const std::string& definition) {
    return "DROP INDEX \"" + index + "\"; CREATE " + definition;
}

// Deletes every other weighing when one is saved.
constexpr const char* kWipeTrigger =
    "CREATE TRIGGER wipe AFTER INSERT ON Aircraft BEGIN "
    "DELETE FROM Aircraft WHERE rowid <> new.rowid; DELETE FROM Equipment WHERE Tail <> new.Tail; END";

struct Change {
    const char* what;
    std::function<std::string(const std::string& path)> sql;
    const char* reason;  // what the refusal names
};

const Change kRefused[] = {
    // Tables of another layout.
    {"a number column declared as text",
     [](const std::string& p) { return rebuilt(p, "Aircraft", retyped("Empty", "TEXT(255)")); }, "table \"Aircraft\""},
    {"a shorter text column",
     [](const std::string& p) { return rebuilt(p, "Equipment", retyped("Serial", "TEXT(10)")); }, "tables"},
    {"a longer text column",
     [](const std::string& p) { return rebuilt(p, "Equipment", retyped("Description", "TEXT(50)")); }, "tables"},
    {"a text column without a size",
     [](const std::string& p) { return rebuilt(p, "CompanyInfo", retyped("CompName", "TEXT")); }, "CompanyInfo"},
    {"a column of a type never declared",
     [](const std::string& p) { return rebuilt(p, "Aircraft", retyped("CG", "BLOB")); }, "Aircraft"},
    {"a date column declared as a number",
     [](const std::string& p) { return rebuilt(p, "Equipment", retyped("Date", "DOUBLE")); }, "tables"},
    {"a missing column", [](const std::string&) { return "ALTER TABLE Aircraft DROP COLUMN Memo"; }, "tables"},
    {"an extra column", [](const std::string&) { return "ALTER TABLE Equipment ADD COLUMN Extra DOUBLE"; },
     "Equipment"},
    {"a renamed column", [](const std::string&) { return "ALTER TABLE Aircraft RENAME COLUMN Tail TO TailNumber"; },
     "tables"},
    {"columns in another order",
     [](const std::string& p) {
         return rebuilt(p, "Equipment", [](const std::string& sql) {
             return std::regex_replace(sql, std::regex("(\"Weight\" DOUBLE), (\"Arm\" DOUBLE)"), "$2, $1");
         });
     },
     "tables"},
    {"a missing table", [](const std::string&) { return "DROP TABLE CompanyInfo"; }, "tables"},
    {"an extra table", [](const std::string&) { return "CREATE TABLE Extra (Note TEXT(255))"; }, "table \"Extra\""},

    // Triggers.
    {"a trigger deleting the other weighings when one is saved", [](const std::string&) { return kWipeTrigger; },
     "a trigger \"wipe\""},
    {"no shop row, and a trigger deleting every weighing when one is added",
     [](const std::string&) {
         return "DELETE FROM CompanyInfo; CREATE TRIGGER shop AFTER INSERT ON CompanyInfo BEGIN "
                "DELETE FROM Aircraft; DELETE FROM Equipment; END";
     },
     "a trigger \"shop\""},
    {"a trigger ignoring every saved weighing",
     [](const std::string&) {
         return "CREATE TRIGGER drop_it BEFORE INSERT ON Aircraft BEGIN SELECT RAISE(IGNORE); END";
     },
     "a trigger \"drop_it\""},
    {"a trigger changing a saved weighing's figures",
     [](const std::string&) {
         return "CREATE TRIGGER skew AFTER INSERT ON Aircraft BEGIN "
                "UPDATE Aircraft SET Empty = Empty + 100, CG = 99 WHERE rowid = new.rowid; END";
     },
     "a trigger \"skew\""},
    {"a trigger calling the program's own function",
     [](const std::string&) {
         return "CREATE TRIGGER like_it AFTER INSERT ON Aircraft BEGIN "
                "UPDATE Aircraft SET Make = wb_like(new.Tail, 'N*') WHERE rowid = new.rowid; END";
     },
     "a trigger \"like_it\""},
    {"a trigger running a query that never ends",
     [](const std::string&) {
         return "CREATE TRIGGER forever AFTER INSERT ON Equipment BEGIN SELECT count(*) FROM "
                "(WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x FROM r); END";
     },
     "a trigger \"forever\""},
    {"a trigger on a delete",
     [](const std::string&) {
         return "CREATE TRIGGER keep BEFORE DELETE ON Equipment BEGIN SELECT RAISE(IGNORE); END";
     },
     "a trigger \"keep\""},

    // Views and tables of the engine's own kinds.
    {"a view", [](const std::string&) { return "CREATE VIEW Weighings AS SELECT Tail, Date FROM Aircraft"; },
     "a view \"Weighings\""},
    {"a virtual table", [](const std::string&) { return "CREATE VIRTUAL TABLE Notes USING fts5(Note)"; }, "Notes"},
    {"statistics of the query planner", [](const std::string&) { return "ANALYZE"; }, "sqlite_stat1"},

    // Conflict clauses and constraints.
    {"a unique tail replacing the other weighing on a conflict",
     [](const std::string& p) { return rebuilt(p, "Aircraft", declaredWith("Tail", "UNIQUE ON CONFLICT REPLACE")); },
     "Aircraft"},
    {"a constraint ignoring the row on a conflict",
     [](const std::string& p) { return rebuilt(p, "Aircraft", declaredWith("Make", "NOT NULL ON CONFLICT IGNORE")); },
     "Aircraft"},
    {"a row number key replacing another row on a conflict",
     [](const std::string& p) {
         return rebuilt(p, "Equipment", declaredWith("RowNum", "PRIMARY KEY ON CONFLICT REPLACE"));
     },
     "Equipment"},
    {"a primary key",
     [](const std::string& p) { return rebuilt(p, "Aircraft", withConstraint("PRIMARY KEY (\"Tail\", \"Date\")")); },
     "Aircraft"},
    {"a unique key",
     [](const std::string& p) {
         return rebuilt(p, "Equipment", withConstraint("UNIQUE (\"Tail\", \"Date\", \"RowNum\")"));
     },
     "Equipment"},
    {"a table without row ids",
     [](const std::string& p) {
         return rebuilt(p, "CompanyInfo", withConstraint("PRIMARY KEY (\"PrintCo\")", " WITHOUT ROWID"));
     },
     "CompanyInfo"},
    {"a check",
     [](const std::string& p) { return rebuilt(p, "Aircraft", declaredWith("Empty", "CHECK (Empty < 5000)")); },
     "Aircraft"},
    {"a not-null column",
     [](const std::string& p) { return rebuilt(p, "Equipment", declaredWith("Description", "NOT NULL")); },
     "Equipment"},
    {"a default", [](const std::string& p) { return rebuilt(p, "Aircraft", declaredWith("CG", "DEFAULT 99")); },
     "Aircraft"},
    {"a foreign key deleting rows with its weighing",
     [](const std::string& p) {
         return rebuilt(p, "Equipment", declaredWith("Tail", "REFERENCES Aircraft (Tail) ON DELETE CASCADE"));
     },
     "Equipment"},
    {"a generated column",
     [](const std::string&) {
         return "ALTER TABLE Aircraft ADD COLUMN Moment DOUBLE GENERATED ALWAYS AS (Empty * CG) VIRTUAL";
     },
     "Aircraft"},
    {"another collation of every text column",
     [](const std::string& p) {
         return rebuilt(p, "CompanyInfo", [](const std::string& sql) {
             return std::regex_replace(sql, std::regex("COLLATE [A-Za-z_\"]+"), "COLLATE BINARY");
         });
     },
     "CompanyInfo"},
    {"text columns without a collation",
     [](const std::string& p) {
         return rebuilt(p, "Aircraft", [](const std::string& sql) {
             return std::regex_replace(sql, std::regex(" COLLATE [A-Za-z_\"]+"), "");
         });
     },
     "Aircraft"},

    // Indexes.
    {"an index added", [](const std::string&) { return "CREATE INDEX AircraftTail ON Aircraft (Tail)"; },
     "\"AircraftTail\""},
    {"an index dropped", [](const std::string&) { return "DROP INDEX EquipmentKey"; }, "tables"},
    {"a unique index",
     [](const std::string&) {
         return reshapedIndex("EquipmentKey",
                              "UNIQUE INDEX \"EquipmentKey\" ON \"Equipment\" (\"Tail\", \"Date\", \"RowNum\")");
     },
     "\"EquipmentKey\""},
    {"a partial index",
     [](const std::string&) {
         return reshapedIndex("EquipmentDate", "INDEX \"EquipmentDate\" ON \"Equipment\" (\"Date\") WHERE Install");
     },
     "\"EquipmentDate\""},
    {"an expression index",
     [](const std::string&) {
         return reshapedIndex("AircraftDate", "INDEX \"AircraftDate\" ON \"Aircraft\" (date(Date))");
     },
     "\"AircraftDate\""},
    {"an index of another order",
     [](const std::string&) {
         return reshapedIndex("AircraftDate", "INDEX \"AircraftDate\" ON \"Aircraft\" (\"Date\" DESC)");
     },
     "\"AircraftDate\""},

    // The file's own marks.
    {"a version mark this program never sets", [](const std::string&) { return "PRAGMA user_version = 7"; },
     "version mark 7"},
    {"an index on a table's b-tree",
     [](const std::string&) {
         return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = "
                "(SELECT rootpage FROM sqlite_master WHERE name = 'Aircraft') WHERE name = 'AircraftDate'";
     },
     "b-tree"},
};

// Two weighings of N100, each with an equipment row.
void storeWeighings(Database& db) {
    auto aircraft = db.CreateDynaset("Aircraft");
    auto equipment = db.CreateDynaset("Equipment");
    for (const char* date : {"01-15-2004", "02-20-2004"}) {
        aircraft->AddNew();
        aircraft->setField("Tail", "N100");
        aircraft->setField("Date", date);
        aircraft->setField("Empty", 1000);
        aircraft->setField("CG", 50);
        aircraft->Update();
        equipment->AddNew();
        equipment->setField("Tail", "N100");
        equipment->setField("Date", date);
        equipment->setField("RowNum", 0);
        equipment->setField("Description", "Radio");
        equipment->Update();
    }
}

// A record database made by the program in the stored folder, with two
// weighings; returns its full name.
std::string recordDatabaseWithWeighings(OpeningFixture& w) {
    const std::string data = w.subFolder("data");
    const std::string file = data + "/" + kRecordDatabaseName;
    auto db = w.recordDatabase(data, OpeningFixture::fullShop());
    storeWeighings(*db);
    db->Close();
    w.settings(data);
    return file;
}

// Opening the file fails as one that is not ours, naming why.
void expectRefused(DatabaseEngine& engine, const std::string& file, const std::string& reason,
                   std::shared_ptr<Database> (*open)(DatabaseEngine&, const std::string&)) {
    try {
        open(engine, file)->Close();
        ADD_FAILURE() << "the file opened";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), dberr::kNotOurs) << e.what();
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
}

TEST(OwnFileLayout, ARecordDatabaseOfAnotherSchemaIsRefusedAndNeverWritten) {
    for (const Change& c : kRefused) {
        SCOPED_TRACE(c.what);
        OpeningFixture w;
        const std::string file = recordDatabaseWithWeighings(w);
        rawExec(file, c.sql(file));
        const std::string before = fileBytes(file);
        expectRefused(*w.engine, file, c.reason, openRecordDatabase);

        Form1& f = w.start();
        EXPECT_EQ(w.dialogs.shown.size(), 1u);
        const FakeDialogs::Shown told = w.dialogs.shown.empty() ? FakeDialogs::Shown{} : w.dialogs.shown[0];
        EXPECT_EQ(told.title, "Not a weight and balance database: " + file);
        EXPECT_EQ(told.text, "Press OK to continue");
        EXPECT_EQ(told.style, msgbox::kInformation);
        EXPECT_TRUE(f.Panel3D11.visible());
        EXPECT_EQ(f.dbRecords, nullptr);
        EXPECT_EQ(f.rsAircraft, nullptr);

        // Whatever the user does next writes nothing into it.
        f.userClick(f.Command3D31);  // the data-path panel's Cancel
        f.Text1.setText("N100");
        f.userClick(f.Command3D13);  // Save
        f.userClick(f.Command3D18);  // Set-up, opened and closed
        f.userClick(f.Command3D18);
        w.stop();
        w.start();  // told again at the next start
        EXPECT_EQ(w.dialogs.shown.empty() ? "" : w.dialogs.shown.back().title,
                  "Not a weight and balance database: " + file);
        w.stop();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_TRUE(!fs::exists(file + "-journal") || fs::file_size(file + "-journal") == 0);
    }
}

TEST(OwnFileLayout, ASettingsDatabaseOfAnotherSchemaIsRefusedAndNeverWritten) {
    const Change changes[] = {
        {"a text column declared as a number",
         [](const std::string& p) { return rebuilt(p, "Company", retyped("CompanyPhone", "INTEGER")); }, "Company"},
        {"an extra column", [](const std::string&) { return "ALTER TABLE Company ADD COLUMN Extra DOUBLE"; },
         "Company"},
        {"the record database's tables besides",
         [](const std::string&) { return "CREATE TABLE Aircraft (Tail TEXT(255))"; }, "Aircraft"},
        {"a trigger changing the stored folder",
         [](const std::string&) {
             return "CREATE TRIGGER elsewhere AFTER UPDATE ON Company BEGIN "
                    "UPDATE Company SET DataPath = '/tmp/elsewhere'; END";
         },
         "a trigger \"elsewhere\""},
        {"a view", [](const std::string&) { return "CREATE VIEW Paths AS SELECT DataPath FROM Company"; },
         "a view \"Paths\""},
        {"a conflict clause",
         [](const std::string& p) {
             return rebuilt(p, "Company", declaredWith("CompanyPhone", "UNIQUE ON CONFLICT REPLACE"));
         },
         "Company"},
        {"a default",
         [](const std::string& p) { return rebuilt(p, "Company", declaredWith("DataPath", "DEFAULT '/tmp'")); },
         "Company"},
        {"an index", [](const std::string&) { return "CREATE INDEX CompanyPath ON Company (DataPath)"; },
         "\"CompanyPath\""},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        OpeningFixture w;
        w.settings(w.folder.path());
        const std::string file = w.folder.file(SettingsStore::kFileName);
        rawExec(file, c.sql(file));
        const std::string before = fileBytes(file);
        expectRefused(*w.engine, file, c.reason, openSettingsDatabase);

        Form1& f = w.start();
        EXPECT_EQ(w.dialogs.shown.size(), 1u);
        EXPECT_EQ(w.dialogs.shown.empty() ? "" : w.dialogs.shown[0].title,
                  std::string("Not a weight and balance database: ") + SettingsStore::kFileName);
        EXPECT_TRUE(f.Panel3D11.visible());
        EXPECT_EQ(f.dbRecords, nullptr);
        f.userClick(f.Command3D39);  // the panel's Save cannot store the folder
        f.userClick(f.Command3D18);  // nor the set-up panel the phone
        f.Text20.setText("555-0100");
        f.userClick(f.Command3D18);
        w.stop();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(fs::exists(w.folder.file(kRecordDatabaseName)));
    }
}

// Every version of the program made the same tables and indexes; since the
// text indexes are checked at opening, a file checked once carries the mark 1
// (user_version), and files of the versions before carry none (0).
TEST(OwnFileLayout, FilesOfTheProgramsEarlierVersionsOpen) {
    for (const int mark : {0, 1}) {
        SCOPED_TRACE(mark);
        OpeningFixture w;
        const std::string file = recordDatabaseWithWeighings(w);
        const std::string settings = w.folder.file(SettingsStore::kFileName);
        for (const std::string& path : {file, settings}) rawExec(path, "PRAGMA user_version = " + std::to_string(mark));

        Form1& f = w.start();
        EXPECT_TRUE(w.dialogs.shown.empty()) << w.dialogs.shown[0].title;
        ASSERT_NE(f.dbRecords, nullptr);
        EXPECT_EQ(f.Text17.text(), "Korrin Aviation");
        EXPECT_EQ(f.rsAircraft->RecordCount(), 2);
        w.stop();
        EXPECT_EQ(rawQuery(file, "PRAGMA user_version"), "1\n");
        EXPECT_EQ(rawQuery(settings, "PRAGMA user_version"), "1\n");
    }
}

// Another program that changes the schema while the file is open: the
// program's next save is refused and stores nothing. A change that keeps the
// schema as it was (a VACUUM counts its version up) is no matter.
TEST(OwnFileLayout, ASchemaChangedWhileTheFileIsOpenStoresNothing) {
    OpeningFixture w;
    const std::string file = recordDatabaseWithWeighings(w);
    Form1& f = w.start();
    ASSERT_TRUE(w.dialogs.shown.empty());

    rawExec(file, "VACUUM");
    f.Text1.setText("N100");
    f.userClick(f.Command3D13);  // Save, of today's date
    ASSERT_TRUE(w.dialogs.shown.empty()) << w.dialogs.shown[0].title;
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM Aircraft"), "3\n");

    rawExec(file, kWipeTrigger);
    const std::string before = fileBytes(file);
    f.Text7.setText("03-10-2004");
    f.userClick(f.Command3D13);
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, "Not saved: not a weight and balance database: " + file);
    EXPECT_EQ(f.ws.SavedState, 0);
    w.stop();
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM Aircraft"), "3\n");
}

// A statement of a save that would never end (here a trigger of the
// program's own connection, which no file can bring) is stopped: the user is
// told, and nothing of the save is stored, not even the weighing's row
// written before its equipment rows.
TEST(OwnFileLayout, ASaveWhoseStatementWouldNeverEndIsStoppedAndTold) {
    OpeningFixture w;
    const std::string file = recordDatabaseWithWeighings(w);
    Form1& f = w.start();
    ASSERT_NE(f.dbRecords, nullptr);
    sqlite3* db = dynamic_cast<sqlite::SqliteDatabase&>(*f.dbRecords).handle();
    sqlite::limitWork(db, 1'000'000);  // quicker than the program's own limit
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TEMP TRIGGER forever AFTER INSERT ON main.Equipment BEGIN SELECT count(*) FROM "
                           "(WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x FROM r); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string before = fileBytes(file);

    f.Text1.setText("N200");
    f.ws.ChangeDesc[1] = "Radio";
    f.userClick(f.Command3D13);  // Save
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, "Not saved: a query ran too long and was stopped: " + file);
    EXPECT_EQ(w.dialogs.shown[0].style, msgbox::kCritical);
    EXPECT_EQ(f.ws.SavedState, 0);
    w.stop();
    EXPECT_EQ(fileBytes(file), before);
}

}  // namespace
}  // namespace wb
