/*
 * Turns Criteria into a WHERE fragment with ? placeholders and a parameter list, and registers the
 * function that Like terms call. Each term becomes one part, and the parts are joined by AND. A
 * term that can never match becomes "0" and takes no parameter, so placeholders and parameters
 * stay aligned. likeFunction keeps the compiled LikePattern with the statement's argument, so the
 * pattern is built once per run rather than once per row.
 */
#include "platform/sqlite/sql_criteria.h"

#include <memory>
#include <optional>
#include <string_view>

#include "platform/sqlite/column_values.h"
#include "platform/sqlite/like_pattern.h"

namespace wb::sqlite {

namespace {

// Each text carries a leading space and one placeholder. compileCriteria handles IsNull, IsNotNull
// and Like before it reaches here.
const char* operatorText(Compare op)
{
    switch (op) {
    case Compare::Equal: return " = ?";
    case Compare::NotEqual: return " <> ?";
    case Compare::Less: return " < ?";
    case Compare::Greater: return " > ?";
    case Compare::LessOrEqual: return " <= ?";
    case Compare::GreaterOrEqual: return " >= ?";
    default: return "";
    }
}

std::string_view textOf(sqlite3_value* v)
{
    // The text is fetched before the byte count, so the length is that of the UTF-8 form just
    // read.
    const unsigned char* t = sqlite3_value_text(v);
    return {reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v))};
}

// The pattern is read once per statement run and kept with it (SQLite's
// auxiliary data of the argument), not once per row.
void likeFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    // A NULL value or pattern never matches, and the result is 0 rather than SQL NULL.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // Slot 1 is the pattern argument. SQLite keeps the data only while that argument stays the
    // same across rows, so a pattern that changes is rebuilt.
    if (auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 1))) {
        sqlite3_result_int(context, kept->matches(textOf(args[0])) ? 1 : 0);
        return;
    }
    auto pattern = std::make_unique<LikePattern>(textOf(args[1]));
    sqlite3_result_int(context, pattern->matches(textOf(args[0])) ? 1 : 0);
    // SQLite owns it from here on, and frees it at once when it cannot keep it.
    sqlite3_set_auxdata(context, 1, pattern.release(), [](void* p) { delete static_cast<LikePattern*>(p); });
}

}  // namespace

SqlCondition compileCriteria(const TableInfo& table, const Criteria& criteria)
{
    SqlCondition out;
    std::vector<std::string> parts;
    for (const Condition& c : criteria.terms()) {
        // An unknown field fails with kUnknownField before any SQL is built.
        int index = table.requireField(c.field, dberr::kUnknownField);
        const FieldDef& field = table.field(index);
        std::string column = quoteName(field.name);
        switch (c.op) {
        case Compare::IsNull: parts.push_back(column + " IS NULL"); continue;
        case Compare::IsNotNull: parts.push_back(column + " IS NOT NULL"); continue;
        case Compare::Like: {
            // A null Like value matches nothing. Any other value is passed as text, so a number is
            // matched by its text form.
            if (c.value.isNull()) {
                parts.push_back("0");
                continue;
            }
            parts.push_back(std::string(kLikeFunction) + "(" + column + ", ?)");
            out.params.push_back(c.value.toText());
            continue;
        }
        default: break;
        }
        // When criterionValue gives nothing for this field, the term becomes "0" so no row
        // matches, and no parameter is pushed.
        std::optional<SqlValue> v = criterionValue(field, c.value);
        if (!v) {
            parts.push_back("0");
            continue;
        }
        parts.push_back(column + operatorText(c.op));
        out.params.push_back(*v);
    }
    // Terms a = 5 and b IS NULL give "<a> = ? AND <b> IS NULL" with params [5]. With no terms, sql
    // is left as SqlCondition starts it.
    if (!parts.empty()) {
        out.sql.clear();
        for (size_t i = 0; i < parts.size(); ++i) out.sql += (i ? " AND " : "") + parts[i];
    }
    return out;
}

void registerLikeFunction(sqlite3* db)
{
    // Only the program's own statements may call it, never the file's schema.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    // Registered as a two-argument scalar function with no user data; a failure is raised with the
    // connection's error.
    int rc = sqlite3_create_function(db, kLikeFunction, 2, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, "register Like");
}

}  // namespace wb::sqlite
