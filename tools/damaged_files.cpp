#include "damaged_files.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "sql_reader.h"

namespace wb::scenario {

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw SqlError("cannot write " + path);
}

}  // namespace

std::int64_t crashInWrite(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw SqlError("cannot open " + file);
    }
    const std::string journal = file + "-journal";
    std::string fileBytes, journalBytes;
    char* error = nullptr;
    const std::string work = "PRAGMA journal_mode = TRUNCATE; PRAGMA synchronous = FULL; BEGIN IMMEDIATE; " + sql;
    const bool ran = sqlite3_exec(db, work.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    const std::string why = error ? error : "";
    sqlite3_free(error);
    // The changed pages go to the file, after their old contents are synced
    // into the journal: the state a stop before the commit leaves.
    if (ran && sqlite3_db_cacheflush(db) == SQLITE_OK) {
        fileBytes = bytesOf(file);
        journalBytes = bytesOf(journal);
    }
    sqlite3_close(db);  // rolls the transaction back
    if (!ran) throw SqlError(why);
    if (journalBytes.empty()) throw SqlError("the statement left no journal");
    writeBytes(file, fileBytes);
    writeBytes(journal, journalBytes);
    return static_cast<std::int64_t>(journalBytes.size());
}

int damagePagesHolding(const std::string& file, const std::string& text) {
    std::string bytes = bytesOf(file);
    if (bytes.size() < 100 || text.empty()) throw SqlError("no database file " + file);
    const std::size_t stored = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const std::size_t pageSize = stored == 1 ? 65536 : stored;
    int damaged = 0;
    std::size_t lastPage = std::string::npos;
    for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) {
        const std::size_t page = at / pageSize;
        if (page == lastPage) continue;
        lastPage = page;
        // The kind byte follows the file header on the first page.
        bytes[page * pageSize + (page == 0 ? 100 : 0)] = '\x7f';
        ++damaged;
    }
    if (damaged == 0) throw SqlError("no page of " + file + " holds the text");
    writeBytes(file, bytes);
    return damaged;
}

}  // namespace wb::scenario
