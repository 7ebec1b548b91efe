#pragma once
// Opening the record database at the main window's first activation
// (Form1::FirstActivate): the helpers that can be tested on their own.
#include <string>

namespace wb {

// The text of every message box that reports a database that cannot be used.
inline constexpr const char* kPressOkToContinue = "Press OK to continue";

// The record database's full name in a stored folder: one "/" always goes
// between the folder and "KORRIN.MDB", whatever the folder ends with.
std::string recordDatabasePath(const std::string& dataPath);

class RuntimeError;

// The title of the message box telling why the database file `path` (the
// record database, or the settings database "SetupVASK.MDB") cannot be used,
// by the engine's failure: its cause and the file, e.g. "The record database
// is damaged: /shop/KORRIN.MDB".
std::string databaseProblemTitle(const RuntimeError& why, const std::string& path);
std::string databaseProblemTitle(int errorNumber, const std::string& path);
// Its text: "Press OK to continue", after what was done with a journal when
// copies were made of the file and its journal.
std::string databaseProblemText(const RuntimeError& why);

// The title of the message box telling that `what` ("Not saved", "Not
// deleted", ...) was not stored in the file `path`, and why.
std::string notStoredTitle(const std::string& what, const RuntimeError& why, const std::string& path);

}  // namespace wb
