#pragma once
// A statement that works on past a limit is stopped and fails with
// dberr::kTooMuchWork, so that a query that would never end (a damaged or
// hostile file can hold one) cannot hang the program.
//
// Work is counted in steps of SQLite's virtual machine, anew at each call into
// the engine (preparing a statement, one step of it, an exec). A wait for
// another program's lock runs no step, and neither does the program between
// two steps: neither counts.
#include <sqlite3.h>

#include <cstdint>

namespace wb::sqlite {

// A few seconds of steps on a desktop machine; fifteen times what the largest
// statement the program runs (an integrity check) takes on a record database
// of 10,000 weighings.
inline constexpr std::uint64_t kWorkLimit = 500'000'000;

// Puts the limit on the connection.
void limitWork(sqlite3* db, std::uint64_t steps = kWorkLimit);

// Starts the count anew: before each call into the engine.
void startWork();

}  // namespace wb::sqlite
