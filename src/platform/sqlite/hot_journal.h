#pragma once
// A journal left beside a database by a writer that stopped in its
// transaction (a crash, a power cut), or beside a backup copied back over the
// file it belonged to. SQLite rolls such a "hot" journal back into the file
// at its first reading. Before that, the file and the journal are copied
// aside; after, the file is checked whole, and when it fails the check both
// are put back as they were.
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"

namespace wb::sqlite {

struct JournalCopies {
    std::string file, journal;          // as SQLite names them (links followed)
    std::string fileCopy, journalCopy;  // "<name>.2026-03-09-143012.copy"
};

// Opens on a connection that has not read its file yet. When the journal is
// hot (it holds a begun journal and no writer holds the file), copies the
// file and the journal aside and gives the copies; else nothing. Fails with
// kFileInUse when another program holds the file past `lockWait`, and with
// kDiskFull, kReadOnly or kDiskError when the copies cannot be made (none is
// then left).
std::optional<JournalCopies> copyHotJournalAside(sqlite3* db, std::chrono::milliseconds lockWait);

// Reads the file whole (the first reading rolls the journal back) and keeps
// the rollback when the file passes SQLite's integrity check, is still ours
// and passes `alsoCheck` (which fails with a RuntimeError): the copies are
// then removed, and nothing is given. Else gives the refusal to throw once
// putBack() has run: a FileRefusal of kDamaged naming the copies. Fails with
// kFileInUse (the copies removed) when another program holds the file, so
// that nothing was rolled back.
std::optional<FileRefusal> checkRolledBack(sqlite3* db, const JournalCopies& copies,
                                           const std::function<void()>& alsoCheck);

// Writes the copies back over the file and the journal, while the
// connection holds no lock on the file. Fails with kDiskFull, kReadOnly or
// kDiskError (the copies are kept).
void putBack(const JournalCopies& copies);

// The refusals of files whose rollback failed the check, kept while the
// file and its journal stay as they were put back, so that opening them
// again refuses at once and makes no new copies.
class RefusedJournals {
public:
    void remember(const FileRefusal& refusal, const JournalCopies& copies);
    // The refusal of the file at `path` with its journal, if they are as
    // they were when it was remembered.
    std::optional<FileRefusal> find(const std::string& path) const;

private:
    struct Refused {
        std::string stamp;  // of the file and the journal as put back
        FileRefusal refusal;
    };
    std::vector<Refused> refused_;
};

}  // namespace wb::sqlite
