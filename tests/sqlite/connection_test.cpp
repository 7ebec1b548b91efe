// What every connection of the engine keeps from the file: the program's own
// SQL functions run only from its own statements, SQL cannot damage the file,
// a statement that would never end is stopped, and a schema that another
// program changes while the file is open is noticed before the next write.
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "db_fixture.h"
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_support.h"
#include "platform/sqlite/work_limit.h"

namespace wb::test {
namespace {

using sqlite::Statement;

constexpr const char* kEndless =
    "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT count(*) FROM r";

class Connection : public DatabaseTest {
protected:
    sqlite3* handle() { return dynamic_cast<sqlite::SqliteDatabase&>(*db).handle(); }
    // The first column of the first row.
    std::string one(const std::string& sql)
    {
        Statement s(handle(), sql);
        return s.step() ? std::string(s.columnText(0)) : "no row";
    }
    std::string failureOf(const std::string& sql)
    {
        try {
            Statement(handle(), sql).run();
            return "none";
        } catch (const RuntimeError& e) {
            return e.what();
        }
    }
};

TEST_F(Connection, TrustsNothingOfTheSchema)
{
    for (const auto& [option, expected] : {std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                           std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                           std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                           std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}}) {
        int now = -1;
        sqlite3_db_config(handle(), option, -1, &now);
        EXPECT_EQ(now, expected) << option;
    }

    // The Like function answers the program's statements only: no object of
    // the schema calls it, not even one that another program put there.
    EXPECT_EQ(one("SELECT wb_like('N12AB', 'n1*')"), "1");
    const char* probe = "CREATE TABLE Probe (Tail TEXT, Matches AS (wb_like(Tail, 'n1*')))";
    EXPECT_NE(failureOf(probe).find("unsafe use of wb_like"), std::string::npos);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("test.db").c_str(), &other), SQLITE_OK);
    sqlite3_create_function(other, "wb_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 1); }, nullptr,
                            nullptr);
    ASSERT_EQ(sqlite3_exec(other, (std::string(probe) + "; INSERT INTO Probe (Tail) VALUES ('N12AB')").c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_NE(failureOf("SELECT Matches FROM Probe").find("unsafe use of wb_like"), std::string::npos);

    // SQL cannot write the schema.
    Statement(handle(), "PRAGMA writable_schema = ON").run();
    EXPECT_NE(failureOf("UPDATE sqlite_master SET sql = 'x'"), "none");
    EXPECT_EQ(one("SELECT count(*) FROM sqlite_master WHERE sql = 'x'"), "0");
}

TEST_F(Connection, AStatementThatWouldNeverEndIsStoppedAndStoresNothing)
{
    add("N1", "03-09-2004");
    EXPECT_DB_ERROR(Statement(handle(), kEndless).step(), dberr::kTooMuchWork);
    EXPECT_EQ(one("SELECT count(*) FROM Weighing"), "1");  // the connection goes on

    // Inside a transaction the engine undoes all of it, and the transaction
    // takes no more writes. (A lower limit, to be quick.)
    sqlite::limitWork(handle(), 1'000'000);
    db->BeginTrans();
    add("N2", "03-10-2004");
    EXPECT_DB_ERROR(Statement(handle(), "INSERT INTO Weighing (Tail) WITH RECURSIVE r(x) AS "
                                        "(SELECT 1 UNION ALL SELECT x + 1 FROM r) SELECT x FROM r")
                        .run(),
                    dberr::kTooMuchWork);
    EXPECT_THROW(add("N3", "03-11-2004"), RuntimeError);
    db->Rollback();
    EXPECT_EQ(db->CreateDynaset("Weighing")->RecordCount(), 1);
    add("N4", "03-12-2004");
    EXPECT_EQ(db->CreateDynaset("Weighing")->RecordCount(), 2);
}

// A wait for another program's lock is no work: with room for hardly any
// work, a statement that waits a second for the lock is not stopped.
TEST(WorkLimit, ALockWaitIsNotWork)
{
    TempFolder folder;
    const std::string path = folder.file("lock.db");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t (a); BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    sqlite::limitWork(db, 10000);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(Statement(db, "INSERT INTO t VALUES (1)").run());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    release.join();
    EXPECT_DB_ERROR(Statement(db, kEndless).step(), dberr::kTooMuchWork);  // the limit is in force
    sqlite3_close(db);
    sqlite3_close(other);
}

// Another program adds a trigger: the next transaction fails before any
// write, and reading goes on. A VACUUM changes the schema's version only.
TEST_F(Connection, ASchemaChangedByAnotherProgramIsNoticedAtTheNextTransaction)
{
    add("N1", "03-09-2004");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("test.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "VACUUM", nullptr, nullptr, nullptr), SQLITE_OK);
    add("N2", "03-10-2004");

    ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER wipe AFTER INSERT ON Weighing BEGIN DELETE FROM Weighing; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_DB_ERROR(db->BeginTrans(), dberr::kNotOurs);
    EXPECT_DB_ERROR(add("N3", "03-11-2004"), dberr::kNotOurs);
    EXPECT_EQ(db->CreateDynaset("Weighing")->RecordCount(), 2);
    EXPECT_DB_ERROR(engine->OpenDatabase(folder.file("test.db")), dberr::kNotOurs);
}

}  // namespace
}  // namespace wb::test
