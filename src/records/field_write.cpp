/*
 * Writes one field of a pending row and turns any engine failure into a FieldRefused. Its text
 * names the field, with its row when one is given, and the reason. The reason is chosen by the
 * failure's number and checked against the record database layout for the column's size or type.
 */
#include "records/field_write.h"

#include "platform/database.h"
#include "platform/utf8.h"
#include "records/record_files.h"

namespace wb {

namespace {

// Longest text, in characters, that a type-mismatch message quotes back.
constexpr std::size_t kShownLength = 20;

// The field's declared layout, or nullopt when the table or field is not in it; then the message
// has no size and no type.
std::optional<FieldDef> layoutOf(const char* table, const std::string& field)
{
    for (const TableDef& t : recordDatabaseTables()) {
        if (!sameName(t.name, table)) continue;
        for (const FieldDef& f : t.fields) {
            if (sameName(f.name, field)) return f;
        }
    }
    return std::nullopt;
}

// Why the field would not take `value`, from the failure's number.
std::string whyRefused(const std::optional<FieldDef>& def, const std::optional<Value>& value, int number)
{
    switch (number) {
    case dberr::kFieldTooSmall:
        if (def && def->size > 0) return " holds at most " + std::to_string(def->size) + " characters";
        return " is too small for its value";
    case dberr::kDataTypeConversion:
    case kTypeMismatch: {
        const char* takes = " takes only a number";
        if (def && def->type == FieldType::Date) takes = " takes only a date";
        if (def && def->type == FieldType::Boolean) takes = " takes only yes or no";
        // A short text is shown: a lone "-" reads as 0 on the worksheet.
        if (value && value->isText() && utf8::length(value->toText()) <= kShownLength)
            return takes + std::string(", not \"") + value->toText() + "\"";
        return takes;
    }
    case kOverflow: return ": number out of range";
    default: return " could not be written";
    }
}

}  // namespace

void writeField(Recordset& rs, const char* table, const std::string& field, const std::optional<Value>& value,
                const std::string& row)
{
    try {
        // A value that could not be worked out fails as an overflow, so the message reads ":
        // number out of range" and the field is not left empty.
        if (!value) throw RuntimeError(kOverflow, "Overflow");
        rs.setField(field, *value);
    } catch (const RuntimeError& e) {
        // With row "Radio", field "Serial" is named "Serial of Radio".
        const std::string name = row.empty() ? field : field + " of " + row;
        throw FieldRefused(e.number(), name + whyRefused(layoutOf(table, field), value, e.number()));
    }
}

}  // namespace wb
