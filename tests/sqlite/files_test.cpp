// Opening and creating files: foreign files untouched, clear failures.
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "db_fixture.h"
#include "platform/sqlite/sqlite_support.h"

namespace wb::test {
namespace {

// contents() reads a whole file as bytes. It is used to prove that a file was left unchanged, and
// later to edit pages in place.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A genuine SQLite file made by another program (no mark of ours).
void writeForeignDatabase(const std::string& path)
{
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw, "CREATE TABLE Weighing (Tail TEXT); INSERT INTO Weighing VALUES ('X');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(raw);
}

// Files has only a temporary folder and an engine, with no database opened, so each test makes and
// opens its own files.
class Files : public ::testing::Test {
protected:
    TempFolder folder;
    std::unique_ptr<DatabaseEngine> engine = makeSqliteEngine();
};

TEST_F(Files, ForeignFilesAreRefusedAndLeftUntouched)
{
    const std::string sqliteFile = folder.file("other.db");
    writeForeignDatabase(sqliteFile);
    const std::string textFile = folder.file("notes.txt");
    // A text file whose first line reads like a database header, though the file is no SQLite
    // file.
    std::ofstream(textFile) << "Standard Jet DB\nnot a database of ours";
    const std::string emptyFile = folder.file("empty.db");
    // A file of zero bytes.
    std::ofstream{emptyFile};

    // Each of the three files is refused by opening for writing, by opening read-only and by
    // creating over it. Its bytes afterwards must equal those before, so a refusal never writes to
    // the file.
    for (const std::string& path : {sqliteFile, textFile, emptyFile}) {
        std::string before = contents(path);
        EXPECT_DB_ERROR(engine->OpenDatabase(path), dberr::kNotOurs);
        EXPECT_DB_ERROR(engine->OpenDatabase(path, OpenMode::ReadOnly), dberr::kNotOurs);
        EXPECT_DB_ERROR(engine->CreateDatabase(path, weighingTables()), dberr::kDatabaseExists);
        EXPECT_EQ(contents(path), before) << path;
    }
}

TEST_F(Files, MissingFileAndFolderAreToldApart)
{
    EXPECT_DB_ERROR(engine->OpenDatabase(folder.file("none.db")), dberr::kFileNotFound);
    // A file missing in an existing folder gives kFileNotFound, while a path through folders that
    // do not exist gives kInvalidPath. A folder given in place of a file gives kNotAFile.
    EXPECT_DB_ERROR(engine->OpenDatabase(folder.file("no/such/none.db")), dberr::kInvalidPath);
    EXPECT_DB_ERROR(engine->CreateDatabase(folder.file("no/such/new.db"), weighingTables()), dberr::kInvalidPath);
    EXPECT_DB_ERROR(engine->OpenDatabase(folder.path()), dberr::kNotAFile);
}

// Each failure of the engine names its cause: a rule stored in the file (a
// constraint, a trigger) is not a disk that failed, nor is a damaged page.
TEST_F(Files, AnEngineFailureNamesItsCause)
{
    // Each SQLite result code is paired with the error number that fail must raise. Both
    // constraint codes, a trigger's and a unique index's, map to kRefusedByRule.
    const std::pair<int, int> causes[] = {
        {SQLITE_CONSTRAINT_TRIGGER, dberr::kRefusedByRule}, {SQLITE_CONSTRAINT_UNIQUE, dberr::kRefusedByRule},
        {SQLITE_FULL, dberr::kDiskFull},                    {SQLITE_IOERR_WRITE, dberr::kDiskError},
        {SQLITE_CORRUPT, dberr::kDamaged},                  {SQLITE_NOTADB, dberr::kDamaged},
        {SQLITE_BUSY, dberr::kLocked},                      {SQLITE_READONLY, dberr::kReadOnly},
        {SQLITE_ERROR, dberr::kEngineFailure},
    };
    for (const auto& [rc, number] : causes) EXPECT_DB_ERROR(wb::sqlite::fail(nullptr, rc, "step"), number);

    const std::string path = folder.file("damaged.db");
    engine->CreateDatabase(path, weighingTables())->Close();
    // Every leaf of the table but its root, damaged: reading the rows meets one.
    auto fill = engine->OpenDatabase(path);
    auto rows = fill->CreateDynaset("Weighing");
    fill->BeginTrans();
    // 100 rows with 500-character notes, in one transaction, spread the table over many pages
    // besides its root.
    for (int i = 0; i < 100; ++i) {
        rows->AddNew();
        rows->setField("Tail", "N" + std::to_string(i));
        rows->setField("Note", std::string(500, 'n'));
        rows->Update();
    }
    fill->CommitTrans();
    fill->Close();
    std::string bytes = contents(path);
    int root = 0;
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_stmt* s = nullptr;
    // The table's root page number is read from the schema, so that page can be spared below.
    sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE name = 'Weighing'", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) root = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(raw);
    const std::size_t pageSize = 4096;
    // Pages are taken as 4096 bytes, and the loop starts at page 2. In the SQLite file format a
    // first page byte of 0x0d marks a table leaf; only those get their first byte overwritten.
    for (std::size_t page = 2; page * pageSize <= bytes.size(); ++page) {
        if (static_cast<int>(page) == root || bytes[(page - 1) * pageSize] != '\x0d') continue;  // table leaves
        bytes[(page - 1) * pageSize] = '\x7f';
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    auto damaged = engine->OpenDatabase(path);
    // Opening the damaged file meets no damaged page, because the leaves are only reached when
    // rows are read.
    EXPECT_EQ(damaged->damagedPagesMet(), 0u);
    auto readAll = [&] {
        for (auto set = damaged->CreateDynaset("Weighing"); !set->IsEOF(); set->MoveNext()) set->field("Note");
    };
    EXPECT_DB_ERROR(readAll(), dberr::kDamaged);
    EXPECT_EQ(damaged->damagedPagesMet(), 1u);
}

TEST_F(Files, CreatedFileReopensWithItsLayout)
{
    const std::string path = folder.file("new.db");
    engine->CreateDatabase(path, weighingTables())->Close();
    auto db = engine->OpenDatabase(path);
    std::vector<TableDef> tables = db->TableDefs();
    ASSERT_EQ(tables.size(), 1u);
    // The created layout has six fields: Tail is text of size 6, and the memo is last. The file
    // also has two indexes.
    ASSERT_EQ(tables[0].fields.size(), 6u);
    EXPECT_EQ(tables[0].fields[0].name, "Tail");
    EXPECT_EQ(tables[0].fields[0].type, FieldType::Text);
    EXPECT_EQ(tables[0].fields[0].size, 6);
    EXPECT_EQ(tables[0].fields[1].type, FieldType::Date);
    EXPECT_EQ(tables[0].fields[3].type, FieldType::Long);
    EXPECT_EQ(tables[0].fields[4].type, FieldType::Boolean);
    EXPECT_EQ(tables[0].fields[5].type, FieldType::Memo);
    EXPECT_EQ(tables[0].indexes.size(), 2u);
    EXPECT_FALSE(db->readOnly());
}

TEST_F(Files, ReadOnlyFileOpensOnlyForReading)
{
    const std::string path = folder.file("ro.db");
    {
        auto db = engine->CreateDatabase(path, weighingTables());
        auto rs = db->CreateDynaset("Weighing");
        rs->AddNew();
        rs->setField("Tail", "N1");
        rs->Update();
    }
    // 0444 lets every user read the file and none write it.
    chmod(path.c_str(), 0444);
    if (geteuid() != 0) {  // root may write any file
        // Opening a read-only file for writing fails with kReadOnly; it does not quietly open for
        // reading.
        EXPECT_DB_ERROR(engine->OpenDatabase(path), dberr::kReadOnly);
    }
    auto db = engine->OpenDatabase(path, OpenMode::ReadOnly);
    EXPECT_TRUE(db->readOnly());
    auto rs = db->CreateDynaset("Weighing");
    EXPECT_EQ(rs->field("Tail").toText(), "N1");
    // Every write through a read-only database fails with kReadOnly, and the row still reads the
    // same afterwards.
    EXPECT_DB_ERROR(rs->AddNew(), dberr::kReadOnly);
    EXPECT_DB_ERROR(rs->Edit(), dberr::kReadOnly);
    EXPECT_DB_ERROR(rs->Delete(), dberr::kReadOnly);
    EXPECT_DB_ERROR(db->DeleteRows("Weighing", Criteria()), dberr::kReadOnly);
    EXPECT_EQ(rs->field("Tail").toText(), "N1");
}

// A lock another program holds is waited for as long as the engine is told
// (the program's own engine waits kLockWait), then the call fails.
TEST_F(Files, LockedFileFailsAfterTheLockWaitInsteadOfHanging)
{
    // The engine is given a one-second lock wait, so the elapsed time below can be checked against
    // it.
    const std::chrono::milliseconds wait(1000);
    auto waiting = makeSqliteEngine(wait);
    const std::string path = folder.file("locked.db");
    auto db = waiting->CreateDatabase(path, weighingTables());
    auto rs = db->CreateDynaset("Weighing");

    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    // The other connection holds an exclusive lock until its ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto start = std::chrono::steady_clock::now();
    rs->AddNew();
    rs->setField("Tail", "N1");
    EXPECT_DB_ERROR(rs->Update(), dberr::kLocked);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The failed Update must have waited at least the full second and less than four seconds in
    // all.
    EXPECT_GE(waited, wait);
    EXPECT_LT(waited, wait + std::chrono::seconds(3));
    // Opening the locked file anew is told apart from a write that timed out: it fails with
    // kFileInUse rather than kLocked.
    EXPECT_DB_ERROR(waiting->OpenDatabase(path), dberr::kFileInUse);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No second AddNew is needed: the failed Update kept the row pending, so once the lock is gone
    // it stores the one row.
    rs->Update();  // the new row was still pending
    EXPECT_EQ(db->CreateDynaset("Weighing")->RecordCount(), 1);
}

}  // namespace
}  // namespace wb::test
