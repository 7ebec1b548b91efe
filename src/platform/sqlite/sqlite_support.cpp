/*
 * Turns SQLite result codes into RuntimeError codes and wraps prepared statements: a Statement
 * owns its sqlite3_stmt from prepare to finalize, binds SqlValues by position, steps and converts
 * result columns back into SqlValues. startWork is called before preparing, stepping and exec,
 * where the engine does its work. Every failure goes through fail, so callers see only
 * RuntimeError.
 */
#include "platform/sqlite/sqlite_support.h"

#include "platform/database.h"
#include "platform/sqlite/work_limit.h"

namespace wb::sqlite {

void fail(sqlite3* db, int rc, const std::string& doing)
{
    // With a connection its own last error text is used; without one, only the generic text for
    // rc.
    std::string message = doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // This extended code's low byte is SQLITE_IOERR, so it must be tested before masking or it
    // would be reported as a disk error.
    if (rc == SQLITE_IOERR_NOMEM) throw RuntimeError(kOutOfMemory, message);
    // Masking keeps the primary code, so an extended code such as SQLITE_BUSY_SNAPSHOT lands on
    // SQLITE_BUSY and gives kLocked.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw RuntimeError(dberr::kLocked, message);
    case SQLITE_READONLY: throw RuntimeError(dberr::kReadOnly, message);
    case SQLITE_CANTOPEN: throw RuntimeError(dberr::kCannotOpen, message);
    case SQLITE_PERM:
    case SQLITE_AUTH: throw RuntimeError(dberr::kNoPermission, message);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: throw RuntimeError(dberr::kDamaged, message);
    case SQLITE_FULL: throw RuntimeError(dberr::kDiskFull, message);
    case SQLITE_IOERR: throw RuntimeError(dberr::kDiskError, message);
    case SQLITE_CONSTRAINT: throw RuntimeError(dberr::kRefusedByRule, message);
    case SQLITE_NOMEM: throw RuntimeError(kOutOfMemory, message);
    case SQLITE_INTERRUPT: throw RuntimeError(dberr::kTooMuchWork, message);
    default: throw RuntimeError(dberr::kEngineFailure, message);
    }
}

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db)
{
    startWork();  // preparing may read the schema
    // Passing the byte length means the text need not end at a zero; with no tail pointer, text
    // after the first statement is ignored.
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, "prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::reset()
{
    // Clearing the bindings after the reset means the next run starts with every parameter NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::bind(int index, const SqlValue& v)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(v)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto i = std::get_if<std::int64_t>(&v)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto d = std::get_if<double>(&v)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        const std::string& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite copy the text, so s may change or go away once bind
        // returns.
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

void Statement::bindAll(const std::vector<SqlValue>& values, int first)
{
    for (size_t i = 0; i < values.size(); ++i) bind(first + static_cast<int>(i), values[i]);
}

bool Statement::step()
{
    startWork();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is put back at its start before the failure is thrown, so it can be bound and
    // run again.
    sqlite3_reset(stmt_);
    try {
        fail(db_, rc, "step");
    } catch (const RuntimeError& e) {
        // The listener hears the mapped error, and the same exception is then rethrown unchanged.
        if (onFailure_) onFailure_(e);
        throw;
    }
}

void Statement::run()
{
    while (step()) {
    }
}

SqlValue Statement::column(int index) const
{
    // One lookup of the column; its value object is then read directly.
    sqlite3_value* v = sqlite3_column_value(stmt_, index);
    // The default branch takes TEXT and BLOB alike; bytes are copied by length, so zero bytes
    // inside stay.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: {
        const unsigned char* text = sqlite3_value_text(v);
        int size = sqlite3_value_bytes(v);
        return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    }
    }
}

void exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    startWork();
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The engine's message is freed unread; fail reads the error from the connection and names the
    // SQL as what was being done.
    sqlite3_free(error);
    if (rc != SQLITE_OK) fail(db, rc, sql);
}

std::string quoteName(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        // Doubling keeps the name a single identifier: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace wb::sqlite
