#pragma once
// Fixtures of files that another program left damaged or half written.
#include <cstdint>
#include <string>

namespace wb::scenario {

// Another program that stops in the middle of a writing transaction, as at a
// crash or a power cut: the writes of the statement (UTF-8 SQL) so far are in
// the file, and the journal beside it keeps the pages as they were. Gives the
// journal's length. Throws SqlError.
std::int64_t crashInWrite(const std::string& file, const std::string& sql);

}  // namespace wb::scenario
