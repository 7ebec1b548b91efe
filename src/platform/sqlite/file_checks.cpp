/*
 * Checks what lies at a path before a database file is opened or created: whether a regular,
 * readable file is there, and whether its first 100 bytes are an SQLite header. The header must
 * carry this program's application id, a format version it can read, a valid page size and, where
 * asked, a length that fits its page count. Failures throw RuntimeError or FileRefusal with a
 * dberr code that names the cause. Small helpers give a path's folder and its journal's path, and
 * sync a folder's entries to disk.
 */
#include "platform/sqlite/file_checks.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/database.h"
#include "platform/sqlite/sqlite_database.h"

namespace wb::sqlite {

namespace {

// "a folder", "a named pipe (FIFO)", ... for what is not a regular file.
std::string kindOf(mode_t mode)
{
    // Anything that none of these tests match is described only as not a regular file.
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

[[noreturn]] void notAFile(const std::string& path, mode_t mode)
{
    const std::string found = kindOf(mode);
    throw FileRefusal(dberr::kNotAFile, "'" + path + "' is " + found, path, found);
}

// Reads count bytes, most significant first: bytes 00 00 10 00 give 4096.
std::uint32_t bigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

std::string folderOf(const std::string& path)
{
    // "/a/b.db" gives "/a", "b.db" gives "." and "/b.db" gives "/".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a link whose target is gone still counts as something there.
bool anythingAt(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// fsync on the folder makes a created or removed entry last; an open or sync failure is ignored.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

void requireRegularFile(const std::string& path)
{
    // With nothing there, a missing folder makes the path invalid, and an existing one makes the
    // file missing.
    if (!anythingAt(path)) {
        if (!isFolder(folderOf(path))) throw RuntimeError(dberr::kInvalidPath, "'" + path + "' is not a valid path");
        throw RuntimeError(dberr::kFileNotFound, "Could not find file '" + path + "'");
    }
    struct stat st {};
    // Something is there but stat cannot follow it: a link whose target is unreachable or
    // circular, or access denied along the way.
    if (::stat(path.c_str(), &st) != 0) {
        const int why = errno;
        if (why == EACCES) throw RuntimeError(dberr::kNoPermission, "Cannot read '" + path + "'");
        std::string found = "a link that leads in a circle";
        char target[PATH_MAX];
        // readlink writes no closing NUL, so its length bounds the string; it gives a length above
        // 0 only for a link.
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (why != ELOOP && length > 0)
            found = "a link to " + std::string(target, static_cast<std::size_t>(length)) + ", which is not there";
        throw FileRefusal(dberr::kBrokenLink, "'" + path + "' is " + found, path, found);
    }
    if (!S_ISREG(st.st_mode)) notAFile(path, st.st_mode);
    // access checks read permission for the real user and group.
    if (::access(path.c_str(), R_OK) != 0) throw RuntimeError(dberr::kNoPermission, "Cannot read '" + path + "'");
}

void requireRegularOrNothing(const std::string& path)
{
    struct stat st {};
    // Nothing there, or a failed stat, is accepted; only an existing file that is not regular is
    // refused.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) notAFile(path, st.st_mode);
}

std::string journalBeside(const std::string& path)
{
    char resolved[PATH_MAX];
    // realpath follows links, so the journal sits beside the real file: a link to "/data/x.db"
    // gives "/data/x.db-journal". A path that cannot be resolved, such as one not yet created, is
    // used as given.
    const bool found = ::realpath(path.c_str(), resolved) != nullptr;
    return (found ? std::string(resolved) : path) + "-journal";
}

bool holdsBytes(const std::string& path)
{
    struct stat st {};
    // A missing or empty file gives false.
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

void requireOurHeader(const std::string& path, bool lengthMayDiffer)
{
    // Not waiting: a pipe put in the file's place since it was looked at is
    // refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) throw RuntimeError(dberr::kNoPermission, "Cannot read '" + path + "'");
        throw RuntimeError(dberr::kCannotOpen, "Cannot open '" + path + "': " + std::strerror(errno));
    }
    struct stat st {};
    unsigned char header[100];
    ssize_t read = -1;
    // fstat on the open descriptor checks the very file that is read, and only a regular file is
    // read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) read = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    // When fstat failed, st is still zeroed, so this reports "not a regular file".
    if (!S_ISREG(st.st_mode)) notAFile(path, st.st_mode);
    if (read < 0) throw RuntimeError(dberr::kDiskError, "Cannot read '" + path + "': " + std::strerror(errno));

    static const char magic[] = "SQLite format 3";  // with its closing NUL, 16 bytes
    const std::size_t got = static_cast<std::size_t>(read);
    const std::string notOurs = "'" + path + "' is not a database of this program";
    // Only as much of the magic as was read is compared: a file shorter than 16 bytes that starts
    // like the magic goes on and is reported damaged, and an empty file is not ours.
    if (got == 0 || std::memcmp(header, magic, std::min<std::size_t>(got, sizeof magic)) != 0)
        throw RuntimeError(dberr::kNotOurs, notOurs);
    if (got < sizeof header) throw RuntimeError(dberr::kDamaged, "'" + path + "' ends within its header");
    // Bytes 68 to 71 hold the application id.
    if (bigEndian(header + 68, 4) != kApplicationId) throw RuntimeError(dberr::kNotOurs, notOurs);
    // The file's read and write versions (1 rollback journal, 2 WAL) and its
    // schema format (1 to 4): SQLite opens a higher write version read-only
    // and refuses a higher read version.
    if (header[18] > 2 || header[19] > 2 || bigEndian(header + 44, 4) > 4)
        throw RuntimeError(dberr::kNewerFormat, "'" + path + "' is of a newer format than this program's");

    const std::uint32_t stored = bigEndian(header + 16, 2);
    // The two-byte field cannot hold 65536, so the value 1 stands for it.
    const std::uint32_t pageSize = stored == 1 ? 65536 : stored;
    // The page size must be a power of two from 512 to 65536: 4096 passes, and 3000 fails.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        throw RuntimeError(dberr::kDamaged, "'" + path + "' has no valid page size");
    // With lengthMayDiffer set, the file's length is not checked.
    if (lengthMayDiffer) return;
    // The page count in the header holds while the change counter that
    // stamped it is the file's.
    const std::uint32_t pages = bigEndian(header + 28, 4);
    // Bytes 92 to 95 hold the change counter at which the page count was last stamped; bytes 24 to
    // 27 hold the current counter.
    const bool countHolds = bigEndian(header + 92, 4) == bigEndian(header + 24, 4) && pages > 0;
    // 10 pages of 4096 bytes need at least 40960 bytes; without a page count that holds, one page
    // is the least.
    const std::uint64_t least = countHolds ? std::uint64_t{pages} * pageSize : pageSize;
    if (static_cast<std::uint64_t>(st.st_size) < least)
        throw RuntimeError(dberr::kDamaged, "'" + path + "' is shorter than its header says");
}

}  // namespace wb::sqlite
