/*
 * Derives a table's SQL text and its field lookups from the field definitions, and resolves field
 * names to column positions. composeSql fills the lookup maps, so it must run after def changes
 * and before fieldIndex or the SQL strings are used.
 */
#include "platform/sqlite/table_info.h"

#include "platform/sqlite/sqlite_support.h"

namespace wb::sqlite {

namespace {

std::string lowerAscii(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower) {
        // Only ASCII letters fold; other bytes, such as UTF-8, must match as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

int TableInfo::fieldIndex(const std::string& name) const
{
    // Most names are asked as declared: found without folding.
    if (const auto exact = indexByExactName.find(name); exact != indexByExactName.end()) return exact->second;
    const auto found = indexByName.find(lowerAscii(name));
    return found == indexByName.end() ? -1 : found->second;
}

int TableInfo::requireField(const std::string& name, int error) const
{
    int i = fieldIndex(name);
    if (i < 0) throw RuntimeError(error, "No field '" + name + "' in table " + def.name);
    return i;
}

void TableInfo::composeSql()
{
    std::string columns, marks;
    for (const FieldDef& f : def.fields) {
        columns += (columns.empty() ? "" : ", ") + quoteName(f.name);
        marks += ", ?";
    }
    // The row id is the first parameter, then the fields in order: fields A and B give INSERT INTO
    // "T" (rowid, "A", "B") VALUES (?, ?, ?).
    insertSql = "INSERT INTO " + quotedName() + " (rowid, " + columns + ") VALUES (?" + marks + ")";
    indexByName.clear();
    indexByExactName.clear();
    // Walking backward lets the lowest index win when names fold alike: "Name" at 0 and "NAME" at
    // 2 both map "name" to 0.
    for (size_t i = def.fields.size(); i-- > 0;) {
        indexByName[lowerAscii(def.fields[i].name)] = static_cast<int>(i);
        indexByExactName[def.fields[i].name] = static_cast<int>(i);
    }
    selectSql = "SELECT " + columns + " FROM " + quotedName();
    selectByRowidSql = selectSql + " WHERE rowid = ?";
}

std::string TableInfo::quotedName() const { return quoteName(def.name); }

}  // namespace wb::sqlite
