#include "platform/sqlite/work_limit.h"

namespace wb::sqlite {

namespace {

// SQLite asks the handler after every so many steps: often enough to stop in
// time, seldom enough to cost nothing measurable.
constexpr int kStepsPerCheck = 1000;

// The steps of the call in progress on this thread: one call runs at a time.
thread_local std::uint64_t stepsDone = 0;

// Nonzero stops the statement (SQLITE_INTERRUPT).
int checkWork(void* limit)
{
    stepsDone += kStepsPerCheck;
    return stepsDone > reinterpret_cast<std::uintptr_t>(limit) ? 1 : 0;
}

}  // namespace

void limitWork(sqlite3* db, std::uint64_t steps)
{
    // The limit travels as the handler's argument, so nothing needs freeing.
    void* limit = reinterpret_cast<void*>(static_cast<std::uintptr_t>(steps));
    sqlite3_progress_handler(db, kStepsPerCheck, checkWork, limit);
}

void startWork() { stepsDone = 0; }

}  // namespace wb::sqlite
