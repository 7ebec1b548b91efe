/*
 * Guards SQLite's rollback of a hot journal. copyHotJournalAside takes the file's shared lock
 * through SQLite's own handle, checks that no writer holds a reserved lock and that the journal's
 * first byte is nonzero, then copies the file and the journal to names sharing one suffix. After
 * the connection's first read rolls the journal back, checkRolledBack runs the integrity check,
 * the application id test and the caller's check. On success it removes the copies; otherwise it
 * returns a kDamaged refusal that names them. putBack writes the copies over the originals, and
 * RefusedJournals keys each refusal by a device, inode, size and mtime stamp of the pair, so a
 * repeat open is refused without new copies.
 */
#include "platform/sqlite/hot_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>

#include "platform/sqlite/file_checks.h"
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_support.h"

namespace wb::sqlite {

namespace {

// Maps an errno to the engine's error kinds: ENOSPC or EDQUOT gives kDiskFull, EACCES, EPERM or
// EROFS gives kReadOnly, and any other gives kDiskError, with the system's text kept in the
// message.
[[noreturn]] void failWriting(const std::string& path, int error)
{
    const std::string message = "Cannot write '" + path + "': " + std::strerror(error);
    if (error == ENOSPC || error == EDQUOT) throw RuntimeError(dberr::kDiskFull, message);
    if (error == EACCES || error == EPERM || error == EROFS) throw RuntimeError(dberr::kReadOnly, message);
    throw RuntimeError(dberr::kDiskError, message);
}

// Reads `size` bytes at `offset` into `buffer`; 0, or the error that stopped it.
using ReadAt = std::function<int(char* buffer, std::size_t size, std::int64_t offset)>;

// Writes `length` bytes read by `readAt` into `to`, opened with `flags`, and
// syncs it. Returns 0, or the error that stopped it.
int writeCopy(const std::string& to, int flags, mode_t mode, std::int64_t length, const ReadAt& readAt)
{
    // O_WRONLY and O_CLOEXEC are always added. Callers pass O_CREAT|O_EXCL, so a name already
    // taken fails with EEXIST, or O_TRUNC to overwrite a file in place.
    const int out = ::open(to.c_str(), flags | O_WRONLY | O_CLOEXEC, mode);
    if (out < 0) return errno;
    int error = 0;
    std::vector<char> buffer(65536);
    // Works in chunks of at most 65536 bytes. A 150000-byte length reads and writes 65536, 65536
    // and 18928 bytes at offsets 0, 65536 and 131072, stopping at the first error.
    for (std::int64_t at = 0; at < length && !error;) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::int64_t>(length - at, 65536));
        error = readAt(buffer.data(), size, at);
        // pwrite may write fewer bytes than asked, so the inner loop resumes at the first
        // unwritten byte and retries after EINTR.
        for (std::size_t done = 0; done < size && !error;) {
            const ssize_t wrote = ::pwrite(out, buffer.data() + done, size - done, at + static_cast<off_t>(done));
            if (wrote < 0 && errno != EINTR) error = errno;
            if (wrote > 0) done += static_cast<std::size_t>(wrote);
        }
        at += static_cast<std::int64_t>(size);
    }
    // The sync runs only once every byte is written. A close error is reported only when nothing
    // failed earlier, so the first error is the one returned.
    if (!error && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && !error) error = errno;
    return error;
}

// Copies a file that no connection of this program locks (a journal, a
// copy); 0, or the error that stopped it.
int copyPlainFile(const std::string& from, const std::string& to, int flags, mode_t mode)
{
    // The length is taken from fstat on the opened source, so bytes appended after this point are
    // not copied.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    int error = ::fstat(in, &st) == 0 ? 0 : errno;
    if (!error) {
        error = writeCopy(to, flags, mode, st.st_size, [&](char* buffer, std::size_t size, std::int64_t offset) {
            for (std::size_t done = 0; done < size;) {
                const ssize_t got = ::pread(in, buffer + done, size - done, offset + static_cast<off_t>(done));
                if (got < 0 && errno == EINTR) continue;
                // A read that returns zero bytes before the chunk is full means the file ended
                // early, which is reported as EIO.
                if (got <= 0) return got < 0 ? errno : EIO;
                done += static_cast<std::size_t>(got);
            }
            return 0;
        });
    }
    ::close(in);
    return error;
}

// Copies the database file through SQLite's own handle on it: a descriptor
// of this program's own, once closed, would drop the locks SQLite holds.
int copyDatabaseFile(sqlite3_file* file, const std::string& to, mode_t mode)
{
    sqlite3_int64 length = 0;
    // Size and reads go through SQLite's VFS methods, whose return codes are not errno values, so
    // any failure is reported as EIO.
    if (file->pMethods->xFileSize(file, &length) != SQLITE_OK) return EIO;
    // Always exclusive creation, so a name already present gives EEXIST and the file there is
    // never overwritten.
    return writeCopy(to, O_CREAT | O_EXCL, mode, length, [&](char* buffer, std::size_t size, std::int64_t offset) {
        return file->pMethods->xRead(file, buffer, static_cast<int>(size), offset) == SQLITE_OK ? 0 : EIO;
    });
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    // Keeps only the permission bits; when the file cannot be stat'ed, the copy gets 0644.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0644;
}

// "2026-03-09-143012", the local time now.
std::string timeStamp()
{
    // Resolution is one second, so two calls within the same second give the same text; makeCopies
    // tells such copies apart with a counter.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

// Copies the file and the journal to new names beside them, one suffix for
// both; on a failure neither copy is left.
JournalCopies makeCopies(sqlite3_file* handle, const std::string& file, const std::string& journal)
{
    // The first try uses ".<stamp>.copy", then ".<stamp>-2.copy", ".<stamp>-3.copy" and so on,
    // with both copies always sharing the suffix.
    const std::string stamp = timeStamp();
    for (int n = 1;; ++n) {
        const std::string suffix = "." + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".copy";
        JournalCopies copies{file, journal, file + suffix, journal + suffix};
        int error = copyDatabaseFile(handle, copies.fileCopy, modeOf(file));
        // EEXIST means the name belongs to a file that is already there and nothing was created,
        // so the next suffix is tried. From the 100th try on, EEXIST is raised as a write failure.
        if (error == EEXIST && n < 100) continue;
        if (error) {
            // Only a copy this call began is removed: on EEXIST the file at that name is someone
            // else's and is kept.
            if (error != EEXIST) std::remove(copies.fileCopy.c_str());
            failWriting(copies.fileCopy, error);
        }
        error = copyPlainFile(journal, copies.journalCopy, O_CREAT | O_EXCL, modeOf(journal));
        if (error) {
            // The file copy already exists, so it is removed before a retry or a failure, and no
            // lone copy is left behind.
            std::remove(copies.fileCopy.c_str());
            if (error == EEXIST && n < 100) continue;
            if (error != EEXIST) std::remove(copies.journalCopy.c_str());
            failWriting(copies.journalCopy, error);
        }
        // Both folders are synced, so the new entries survive a power cut before SQLite rolls the
        // journal back into the file.
        syncFolder(folderOf(file));
        syncFolder(folderOf(journal));
        return copies;
    }
}

void removeCopies(const JournalCopies& copies)
{
    std::remove(copies.fileCopy.c_str());
    std::remove(copies.journalCopy.c_str());
}

// Whether the journal begins a transaction's record: SQLite takes one whose
// first byte is not zero as hot.
bool journalBegun(const std::string& journal)
{
    // O_NONBLOCK keeps the open from waiting when a FIFO lies at the journal's name. A failed open
    // or a short read counts as not begun.
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char first = 0;
    const bool begun = ::pread(fd, &first, 1, 0) == 1 && first != 0;
    ::close(fd);
    return begun;
}

// The file's read lock, taken through SQLite's own file handle so that SQLite
// and this program see one lock: while it is held no writer can commit to the
// file or roll its journal back.
class ReadLock {
public:
    // Retries every 10 ms while SQLite answers busy, until `wait` has passed; a wait of 50 ms
    // gives about five tries. Still busy after that gives kFileInUse, and any other failure goes
    // through fail.
    ReadLock(sqlite3_file* file, std::chrono::milliseconds wait) : file_(file)
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        int rc;
        while ((rc = file_->pMethods->xLock(file_, SQLITE_LOCK_SHARED)) == SQLITE_BUSY &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (rc == SQLITE_BUSY) throw RuntimeError(dberr::kFileInUse, "The file is in use by another program");
        if (rc != SQLITE_OK) fail(nullptr, rc, "lock");
    }
    // Drops the shared lock on every exit from copyHotJournalAside, including a throw from
    // makeCopies.
    ~ReadLock() { file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

    // Another connection, of any program, is writing.
    bool writerActive() const
    {
        int reserved = 0;
        // A failing check counts as an active writer, so a state that cannot be known never leads
        // to copying.
        return file_->pMethods->xCheckReservedLock(file_, &reserved) != SQLITE_OK || reserved;
    }

private:
    sqlite3_file* file_;
};

// dev:inode:size:modified of the file at `path`, or "-" when none is there.
std::string stampOf(const std::string& path)
{
    struct stat st {};
    // The stamp changes when the file is replaced (device or inode), resized, or rewritten (mtime
    // in nanoseconds).
    if (::stat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string stampOfPair(const std::string& file, const std::string& journal)
{
    // The file's stamp, a space, then the journal's; either part may be "-".
    return stampOf(file) + " " + stampOf(journal);
}

}  // namespace

std::optional<JournalCopies> copyHotJournalAside(sqlite3* db, std::chrono::milliseconds lockWait)
{
    const char* main = sqlite3_db_filename(db, "main");
    // A connection with no file name for main has no journal on disk to guard.
    if (!main || !*main) return std::nullopt;
    const std::string file = main, journal = sqlite3_filename_journal(main);
    // An absent or empty journal is never hot, so nothing is locked or copied.
    if (!holdsBytes(journal)) return std::nullopt;
    sqlite3_file* handle = nullptr;
    // A null pMethods means SQLite has not opened the file, so there is no handle to lock or read
    // through.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK || !handle ||
        !handle->pMethods)
        return std::nullopt;
    // While this lock is held, no other connection can commit or roll the journal back, so the
    // copies match what SQLite will roll back. The lock is released on return.
    ReadLock lock(handle, lockWait);
    // Another connection's reserved lock means the journal belongs to a live transaction and is
    // not hot.
    if (lock.writerActive() || !journalBegun(journal)) return std::nullopt;
    return makeCopies(handle, file, journal);
}

std::optional<FileRefusal> checkRolledBack(sqlite3* db, const JournalCopies& copies,
                                           const std::function<void()>& alsoCheck)
{
    std::vector<std::string> problems;
    try {
        // Each row of integrity_check is one problem; a non-text row is recorded as "?".
        Statement check(db, "PRAGMA integrity_check");
        while (check.step()) {
            const SqlValue line = check.column(0);
            problems.push_back(std::holds_alternative<std::string>(line) ? std::get<std::string>(line) : "?");
        }
        // A single "ok" row is SQLite's clean result. Any other list, including one that holds
        // "ok" among others, is kept.
        if (problems == std::vector<std::string>{"ok"}) problems.clear();
        Statement id(db, "PRAGMA application_id");
        // Compared as unsigned 32 bits, so an id stored as a negative int still matches
        // kApplicationId.
        if (!id.step() || static_cast<std::uint32_t>(id.columnInt(0)) != kApplicationId)
            problems.push_back("not a database of this program");
        // alsoCheck runs only on a file that passed both checks above. Its RuntimeError is caught
        // below and becomes the problem reported.
        if (problems.empty()) alsoCheck();
    } catch (const RuntimeError& e) {
        // kLocked means another connection held the file and nothing was rolled back, so there is
        // nothing to restore and the copies go.
        if (e.number() == dberr::kLocked) {
            removeCopies(copies);
            throw RuntimeError(dberr::kFileInUse, e.what());
        }
        problems.push_back(e.what());
    }
    if (problems.empty()) {
        removeCopies(copies);
        return std::nullopt;
    }
    // The message quotes only the first problem, but the refusal names both copies so they can be
    // found.
    return FileRefusal(dberr::kDamaged,
                       "'" + copies.file + "' fails the integrity check once its journal is rolled back: " +
                           problems.front(),
                       copies.file, {}, {copies.fileCopy, copies.journalCopy});
}

void putBack(const JournalCopies& copies)
{
    // No O_CREAT here, so the file is rewritten in place and keeps its inode and permissions; the
    // mode argument is unused. If this fails, the journal is left untouched.
    int error = copyPlainFile(copies.fileCopy, copies.file, O_TRUNC, 0);
    if (error) failWriting(copies.file, error);
    // The journal may be gone after the rollback, so it may be created, taking the mode of its
    // copy.
    error = copyPlainFile(copies.journalCopy, copies.journal, O_CREAT | O_TRUNC, modeOf(copies.journalCopy));
    if (error) failWriting(copies.journal, error);
    // Only the journal's folder gets a new entry; the file was rewritten in place.
    syncFolder(folderOf(copies.journal));
}

void RefusedJournals::remember(const FileRefusal& refusal, const JournalCopies& copies)
{
    // Stamps the pair as it is now, after putBack, and replaces any entry with the same stamp, so
    // each stamp appears once.
    const std::string stamp = stampOfPair(copies.file, copies.journal);
    std::erase_if(refused_, [&](const Refused& r) { return r.stamp == stamp; });
    refused_.push_back({stamp, refusal});
}

std::optional<FileRefusal> RefusedJournals::find(const std::string& path) const
{
    // Any change to the device, inode, size or mtime of the file or its journal makes the lookup
    // miss, and the file is then examined afresh.
    const std::string stamp = stampOfPair(path, journalBeside(path));
    for (const Refused& r : refused_)
        if (r.stamp == stamp) return r.refusal;
    return std::nullopt;
}

}  // namespace wb::sqlite
