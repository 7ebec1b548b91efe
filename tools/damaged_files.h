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

// Damages every page of the database file that holds `text` (its UTF-8
// bytes): its first byte, the kind of a b-tree page, becomes one that no page
// has, so that SQLite finds the page damaged when it reads it. Gives how many
// pages. Throws SqlError.
int damagePagesHolding(const std::string& file, const std::string& text);

}  // namespace wb::scenario
