#pragma once
// What lies at a database's name, looked at before SQLite opens it, so that
// the engine opens only a regular file of this program that it can read and
// write whole: SQLite would wait forever on a named pipe, open a file of a
// newer format read-only, and roll a journal into any file it opens.
#include <string>

namespace wb::sqlite {

// The folder part of a path ("." for a bare name, "/" for the top folder).
std::string folderOf(const std::string& path);
bool isFolder(const std::string& path);
// Whether anything lies at `path`, a link that leads nowhere included.
bool anythingAt(const std::string& path);
// Makes the folder's entries (a file linked in, a name removed) survive a
// power cut. A file system that cannot sync a folder keeps them on its own.
void syncFolder(const std::string& folder);

// Fails, touching nothing, unless `path` names a regular file, directly or
// through links: kInvalidPath (no such folder), kFileNotFound, kBrokenLink,
// kNotAFile (FileRefusal names what lies there), kNoPermission (this user
// may not read it).
void requireRegularFile(const std::string& path);

// Fails with kNotAFile when something other than a regular file lies at
// `path`; nothing there passes.
void requireRegularOrNothing(const std::string& path);

// The journal SQLite keeps beside the file: the name of the file that links
// lead to, with "-journal" added.
std::string journalBeside(const std::string& path);

// Whether a file lies at `path` and holds at least one byte.
bool holdsBytes(const std::string& path);

// Reads the file's header without SQLite and without waiting on it. Fails
// with kNotOurs (not a database of this program: empty, foreign, or made by
// another program), kNewerFormat, or kDamaged (a header cut short, an
// impossible page size, or a file shorter than its header says; the length
// is not judged when `lengthMayDiffer`, as while a journal is to be rolled
// back).
void requireOurHeader(const std::string& path, bool lengthMayDiffer);

}  // namespace wb::sqlite
