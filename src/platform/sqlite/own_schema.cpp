/*
 * Builds the CREATE TABLE and CREATE INDEX text this engine writes, and checks a file's schema
 * against it. readOwnSchema walks sqlite_schema in name order and refuses any entry that is not a
 * table or index, a table not worded as this engine words it, and an entry without a b-tree of its
 * own. It also refuses any entry whose stored SQL differs from what ownTableSql or ownIndexSql
 * rebuild from the columns SQLite reports. Because the comparison is of exact text, any clause
 * this engine never writes makes the file refused with kNotOurs.
 */
#include "platform/sqlite/own_schema.h"

#include <optional>
#include <set>

#include "platform/sqlite/column_values.h"
#include "platform/sqlite/sqlite_support.h"
#include "platform/sqlite/text_collation.h"

namespace wb::sqlite {

namespace {

// A value that is not text, such as NULL, reads as the empty string.
std::string textOf(const SqlValue& v) { return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : ""; }

[[noreturn]] void refuse(const std::string& path, const std::string& what)
{
    throw RuntimeError(dberr::kNotOurs, "'" + path + "' is not a database of this program: it holds " + what);
}

std::string named(const std::string& kind, const std::string& name) { return kind + " \"" + name + "\""; }

// The table as createTableSql would write it for the columns it has, hidden
// and generated ones included; nothing when a column has a type this engine
// never declares.
std::optional<std::string> ownTableSql(sqlite3* db, const std::string& name)
{
    TableDef table{name, {}, {}};
    Statement columns(db, "SELECT name, type FROM pragma_table_xinfo(?) ORDER BY cid");
    columns.bind(1, name);
    while (columns.step()) {
        // fieldFromDeclaredType gives nothing for a declared type this engine never writes, and
        // the table is then refused.
        std::optional<FieldDef> field = fieldFromDeclaredType(textOf(columns.column(0)), textOf(columns.column(1)));
        if (!field) return std::nullopt;
        table.fields.push_back(std::move(*field));
    }
    return createTableSql(table);
}

// The index as createIndexSql would write it for its key columns; nothing
// when a key is an expression or the row id.
std::optional<std::string> ownIndexSql(sqlite3* db, const std::string& name, const std::string& table)
{
    IndexDef index{name, {}};
    // "WHERE key" drops the trailing row id entry that index_xinfo lists. A key's cid is -1 for
    // the row id and -2 for an expression, and either makes the index refused.
    Statement keys(db, "SELECT cid, name FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno");
    keys.bind(1, name);
    while (keys.step()) {
        if (keys.columnInt(0) < 0) return std::nullopt;
        index.fields.push_back(textOf(keys.column(1)));
    }
    // createIndexSql reads only the table's name, so the table is given by name alone.
    return createIndexSql(TableDef{table, {}, {}}, index);
}

}  // namespace

std::string createTableSql(const TableDef& table)
{
    // Each name goes through quoteName, and columns are joined by ", ". Table t with fields a and
    // b gives CREATE TABLE <t> (<a> <declaration>, <b> <declaration>), with the names quoted.
    std::string sql = "CREATE TABLE " + quoteName(table.name) + " (";
    for (size_t i = 0; i < table.fields.size(); ++i) {
        sql += (i ? ", " : "") + quoteName(table.fields[i].name) + " " + columnDeclaration(table.fields[i]);
    }
    return sql + ")";
}

std::string createIndexSql(const TableDef& table, const IndexDef& index)
{
    std::string sql = "CREATE INDEX " + quoteName(index.name) + " ON " + quoteName(table.name) + " (";
    for (size_t i = 0; i < index.fields.size(); ++i) sql += (i ? ", " : "") + quoteName(index.fields[i]);
    return sql + ")";
}

std::vector<SchemaObject> readOwnSchema(sqlite3* db, const std::string& path)
{
    // Only 0 and kFoldedIndexesVersion are accepted as user_version marks.
    const int mark = userVersion(db);
    if (mark != 0 && mark != kFoldedIndexesVersion) refuse(path, "the version mark " + std::to_string(mark));

    std::vector<SchemaObject> schema;
    std::set<std::int64_t> pages;
    Statement entries(db, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema ORDER BY name");
    while (entries.step()) {
        SchemaObject entry{textOf(entries.column(0)), textOf(entries.column(1)), textOf(entries.column(2)),
                           textOf(entries.column(4))};
        const bool table = entry.type == "table";
        if (!table && entry.type != "index") refuse(path, named("a " + entry.type, entry.name));
        // Checked before its columns are asked for: a virtual table's would run its module.
        if (table && (entry.sql.rfind("CREATE TABLE ", 0) != 0 || entry.name.rfind("sqlite_", 0) == 0 ||
                      entry.table != entry.name)) {
            // Beyond the statement's wording, names beginning "sqlite_" are refused, as is a table
            // whose tbl_name differs from its own name.
            refuse(path, named("the table", entry.name) + ", which this program never makes");
        }
        const std::int64_t page = entries.columnInt(3);
        // A root page of 0 has no b-tree, and 1 is the schema's own page; a page seen before means
        // two entries share one b-tree.
        if (page < 2 || !pages.insert(page).second) {
            refuse(path, named(entry.type, entry.name) + " on a shared or no b-tree");
        }
        const std::optional<std::string> own =
            table ? ownTableSql(db, entry.name) : ownIndexSql(db, entry.name, entry.table);
        // Compares exact text, so a difference in spacing, quoting or clauses refuses the file.
        if (!own || *own != entry.sql) {
            const std::string kind = table ? "the table" : "the index";
            refuse(path, named(kind, entry.name) + " defined otherwise than this program defines it");
        }
        schema.push_back(std::move(entry));
    }
    return schema;
}

}  // namespace wb::sqlite
