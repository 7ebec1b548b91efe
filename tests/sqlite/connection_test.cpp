// What every connection of the engine keeps from the file: the program's own
// SQL functions run only from its own statements, and SQL cannot damage the
// file.
#include <sqlite3.h>

#include "db_fixture.h"
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_support.h"

namespace wb::test {
namespace {

using sqlite::Statement;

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

}  // namespace
}  // namespace wb::test
