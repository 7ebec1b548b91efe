#pragma once
// The schema this engine writes for a layout, and the check that a file holds
// exactly such a schema: its tables and indexes as CreateDatabase words them,
// and nothing else. A trigger, a view, a constraint, a conflict clause, a
// default, a collation, a generated column, a key or an index of another
// shape each makes the file one that is not ours: any of them would change
// what the program's own statements do to the stored rows.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/database.h"

namespace wb::sqlite {

std::string createTableSql(const TableDef& table);
std::string createIndexSql(const TableDef& table, const IndexDef& index);

// One entry of the file's schema (sqlite_schema), as far as it defines what
// the entry is.
struct SchemaObject {
    std::string type, name, table, sql;
    bool operator==(const SchemaObject&) const = default;
};

// The file's schema, in the order of the names, when each table and index
// in it is exactly what createTableSql and createIndexSql write for the
// columns and keys it has, each on a b-tree of its own, and the file's
// version mark is one this program sets. Fails otherwise with dberr::kNotOurs
// naming the first entry that differs; reads only.
std::vector<SchemaObject> readOwnSchema(sqlite3* db, const std::string& path);

}  // namespace wb::sqlite
