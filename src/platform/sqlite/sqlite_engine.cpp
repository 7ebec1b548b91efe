#include "platform/sqlite/sqlite_engine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

#include "platform/sqlite/file_checks.h"
#include "platform/sqlite/hot_journal.h"
#include "platform/sqlite/own_schema.h"
#include "platform/sqlite/sql_criteria.h"
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/text_collation.h"
#include "platform/sqlite/work_limit.h"

namespace wb {

namespace {

using namespace wb::sqlite;

// The file is input like any other: its schema may hold what another program
// put there. The connection trusts none of it, and may not be made to damage
// the file by SQL.
void distrustSchema(sqlite3* db)
{
    const int settings[][2] = {
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},  // no function of the program's runs from the schema
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},  // this program makes neither triggers nor views
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& [option, value] : settings) {
        int now = -1;
        if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value) {
            throw RuntimeError(dberr::kCannotOpen, "Cannot set up the connection to the database");
        }
    }
}

// Opens the connection and checks, before anything may write to the file,
// that its schema is one this engine makes. `firstReading`, when given, runs
// before the connection reads the file.
sqlite3* openConnection(const std::string& path, int flags, std::chrono::milliseconds lockWait,
                        const std::function<void(sqlite3*)>& firstReading = {})
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "Cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw RuntimeError(dberr::kCannotOpen, message);
    }
    sqlite3_busy_timeout(db, static_cast<int>(lockWait.count()));
    sqlite3_extended_result_codes(db, 1);
    try {
        distrustSchema(db);
        limitWork(db);
        registerTextCollation(db);
        if (firstReading) firstReading(db);
        readOwnSchema(db, path);
    } catch (const RuntimeError& e) {
        sqlite3_close_v2(db);
        if (e.number() == dberr::kLocked) throw RuntimeError(dberr::kFileInUse, e.what());
        throw;
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

// A rollback journal, as a shared network folder needs (no shared memory).
// Every commit syncs the file; the journal is then cut to nothing and that
// synced too, so a power cut right after a commit cannot bring the old
// journal back (a deleted journal needs a synced folder for that, which not
// every network file system can give).
void useDurableJournal(sqlite3* db)
{
    exec(db, "PRAGMA synchronous = FULL");
    exec(db, "PRAGMA journal_mode = TRUNCATE");
}

class SqliteEngine : public DatabaseEngine {
public:
    explicit SqliteEngine(std::chrono::milliseconds lockWait) : lockWait_(lockWait) {}
    using DatabaseEngine::OpenDatabase;

    std::shared_ptr<Database> OpenDatabase(const std::string& path, OpenMode mode) override
    {
        const bool readOnly = mode == OpenMode::ReadOnly;
        requireRegularFile(path);
        const std::string journal = journalBeside(path);
        requireRegularOrNothing(journal);
        requireOurHeader(path, holdsBytes(journal));
        if (!readOnly && (::access(path.c_str(), W_OK) != 0 || ::access(folderOf(path).c_str(), W_OK) != 0)) {
            throw RuntimeError(dberr::kReadOnly, "'" + path + "' cannot be written");
        }
        if (!readOnly) {
            if (std::optional<FileRefusal> refused = refusedJournals_.find(path)) throw *refused;
        }
        sqlite3* db = openConnection(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, lockWait_,
                                     [&](sqlite3* opened) {
                                         if (!readOnly) rollBackHotJournal(opened, path);
                                     });
        try {
            registerLikeFunction(db);
            useDurableJournal(db);
            return std::make_shared<SqliteDatabase>(db, path, readOnly);
        } catch (const RuntimeError& e) {
            sqlite3_close_v2(db);
            if (e.number() == dberr::kLocked) throw RuntimeError(dberr::kFileInUse, e.what());
            throw;
        }
    }

    void CheckCreatable(const std::string& path) override
    {
        const std::string folder = folderOf(path);
        if (!isFolder(folder)) throw RuntimeError(dberr::kInvalidPath, "'" + path + "' is not a valid path");
        if (anythingAt(path)) throw RuntimeError(dberr::kDatabaseExists, "Database '" + path + "' already exists");
        if (::access(folder.c_str(), W_OK) != 0) throw RuntimeError(dberr::kReadOnly, "'" + folder + "' cannot be written");
    }

    std::shared_ptr<Database> CreateDatabase(const std::string& path, const std::vector<TableDef>& tables) override
    {
        CheckCreatable(path);
        const std::string folder = folderOf(path);

        // Built under a temporary name and linked into place whole, so that no
        // half-made file ever carries the name (and an existing one is kept).
        std::string temporary = path + ".new-" + std::to_string(::getpid());
        std::remove(temporary.c_str());
        sqlite3* db = nullptr;
        try {
            // Opening makes the file, and may fail after.
            db = openConnection(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, lockWait_);
            exec(db, "PRAGMA synchronous = FULL");
            exec(db, "PRAGMA journal_mode = MEMORY");  // a failure discards the whole file
            exec(db, "BEGIN");
            exec(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
            markTextIndexesFolded(db);
            for (const TableDef& t : tables) {
                exec(db, createTableSql(t));
                for (const IndexDef& index : t.indexes) exec(db, createIndexSql(t, index));
            }
            exec(db, "COMMIT");
        } catch (...) {
            if (db) sqlite3_close_v2(db);
            std::remove(temporary.c_str());
            throw;
        }
        sqlite3_close_v2(db);
        int linked = ::link(temporary.c_str(), path.c_str());
        int linkError = errno;
        std::remove(temporary.c_str());
        syncFolder(folder);
        if (linked != 0) {
            if (linkError == EEXIST) throw RuntimeError(dberr::kDatabaseExists, "Database '" + path + "' already exists");
            throw RuntimeError(dberr::kCannotOpen, "Cannot create '" + path + "'");
        }
        return OpenDatabase(path, OpenMode::ReadWrite);
    }

private:
    // A hot journal beside the file is rolled back only with the file and the
    // journal copied aside first, and kept only when the file then passes the
    // checks, its schema's included; else both are put back, and the file
    // refused while they stay so. The connection reads nothing after.
    void rollBackHotJournal(sqlite3* db, const std::string& path)
    {
        const std::optional<JournalCopies> copies = copyHotJournalAside(db, lockWait_);
        if (!copies) return;
        const std::optional<FileRefusal> refusal = checkRolledBack(db, *copies, [&] { readOwnSchema(db, path); });
        if (!refusal) return;
        try {
            putBack(*copies);
        } catch (const RuntimeError& e) {
            throw FileRefusal(e.number(), e.what(), copies->file, {}, refusal->copies);
        }
        refusedJournals_.remember(*refusal, *copies);
        throw *refusal;
    }

    std::chrono::milliseconds lockWait_;
    RefusedJournals refusedJournals_;
};

}  // namespace

std::unique_ptr<DatabaseEngine> makeSqliteEngine(std::chrono::milliseconds lockWait)
{
    return std::make_unique<SqliteEngine>(lockWait);
}

}  // namespace wb
