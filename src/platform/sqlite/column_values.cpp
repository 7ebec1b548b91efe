/*
 * Converts between the program's Values and the values SQLite stores, field type by field type.
 * columnDeclaration and fieldFromDeclaredType map field definitions to declared column types and
 * back. storedValue turns a Value into what is written and throws on a failed conversion or on
 * text too long for its field. readValue turns a stored value back, and readColumn reads the usual
 * cases straight from the statement and hands the rest to readValue. criterionValue puts a
 * comparison value in the field's terms or gives nothing. Shared helpers read numbers, booleans
 * (-1 for true) and ISO dates out of Values.
 */
#include "platform/sqlite/column_values.h"

#include <cctype>
#include <cmath>

#include "platform/dates.h"
#include "platform/numbers.h"
#include "platform/utf8.h"

namespace wb::sqlite {

namespace {

// Text fields of size 0 or less are declared and checked as 255 characters.
constexpr int kDefaultTextSize = 255;

[[noreturn]] void mismatch(const FieldDef& field)
{
    throw RuntimeError(dberr::kDataTypeConversion, "Data type conversion error in field " + field.name);
}

bool isBlankText(const Value& v)
{
    // Only spaces and tabs count as blank; empty text is blank too, as find_first_not_of then
    // finds nothing.
    return v.isText() && v.toText().find_first_not_of(" \t") == std::string::npos;
}

std::optional<double> numberOf(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Number: return v.toNumber();
    // True is -1 and false is 0, as everywhere in this file.
    case Value::Kind::Boolean: return v.toBool() ? -1.0 : 0.0;
    case Value::Kind::Text:
        // Text counts only where isNumericText accepts it; any other text gives no number.
        if (isNumericText(v.toText())) return v.toNumber();
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<std::int64_t> booleanOf(const Value& v)
{
    // The words are compared without regard to case: "Yes" and "ON" are true, "off" is false.
    // Other text falls through to numberOf, so "5" is true.
    if (v.isText()) {
        std::string t = v.toText();
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "true" || t == "yes" || t == "on") return -1;
        if (t == "false" || t == "no" || t == "off") return 0;
    }
    std::optional<double> n = numberOf(v);
    if (!n) return std::nullopt;
    // Any nonzero number is true: 0.5 gives -1.
    return *n != 0 ? -1 : 0;
}

std::optional<std::string> isoDateOf(const Value& v)
{
    if (v.isDate()) return formatIsoDate(v.toDate());
    if (v.isText()) {
        if (std::optional<Date> d = parseDate(v.toText())) return formatIsoDate(*d);
    }
    return std::nullopt;
}

std::optional<std::int64_t> wholeNumberOf(const Value& v)
{
    std::optional<double> n = numberOf(v);
    // An int64 holds at most about 9.22e18, so larger magnitudes, NaN and infinities are refused
    // before the cast.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 9.2e18) return std::nullopt;
    // In the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(*n));  // half to even
}

}  // namespace

std::string columnDeclaration(const FieldDef& field)
{
    switch (field.type) {
    case FieldType::Text:
        // Size 25 gives "TEXT(25) COLLATE NOCASE", and size 0 gives "TEXT(255) COLLATE NOCASE".
        return "TEXT(" + std::to_string(field.size > 0 ? field.size : kDefaultTextSize) + ") COLLATE NOCASE";
    case FieldType::Memo: return "LONGTEXT COLLATE NOCASE";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Long: return "INTEGER";
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::Date: return "DATE";
    }
    return "";
}

std::optional<FieldDef> fieldFromDeclaredType(const std::string& name, const std::string& declaredType)
{
    std::string t;
    // Upper-cased, so "text(25)" and "Double" are read like "TEXT(25)" and "DOUBLE".
    for (char c : declaredType) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Any type not matched below stays Memo, whose declaration begins "LONGTEXT", so an unknown
    // type such as "VARCHAR" fails the check at the end.
    FieldDef f{name, FieldType::Memo, 0};
    if (t.rfind("TEXT", 0) == 0) {
        f.type = FieldType::Text;
        size_t open = t.find('(');
        // atoi reads the digits after "(": "TEXT(25)" gives 25.
        if (open != std::string::npos) f.size = std::atoi(t.c_str() + open + 1);
    } else if (t == "DOUBLE") {
        f.type = FieldType::Double;
    } else if (t == "INTEGER") {
        f.type = FieldType::Long;
    } else if (t == "BOOLEAN") {
        f.type = FieldType::Boolean;
    } else if (t == "DATE") {
        f.type = FieldType::Date;
    }
    const std::string declaration = columnDeclaration(f);
    // The whole declared type must equal the first word of the declaration it maps to, so odd
    // spellings are refused: "TEXT" alone maps to "TEXT(255)", and "TEXT(025)" maps to "TEXT(25)".
    if (t != declaration.substr(0, declaration.find(' '))) return std::nullopt;
    return f;
}

SqlValue storedValue(const FieldDef& field, const Value& v)
{
    // Null and Empty store as SQL NULL in every field type.
    if (v.isNull() || v.isEmpty()) return std::monostate{};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        std::string text = v.toText();
        int limit = field.size > 0 ? field.size : kDefaultTextSize;
        // The length is counted in UTF-8 characters, not bytes, and Memo has no limit: 255 "é" fit
        // TEXT(255) although they take 510 bytes.
        if (field.type == FieldType::Text && utf8::length(text) > static_cast<std::size_t>(limit)) {
            throw RuntimeError(dberr::kFieldTooSmall,
                               "The field " + field.name + " is too small for the data");
        }
        return text;
    }
    case FieldType::Double: {
        // Blank text stores as NULL in a non-text field instead of failing the conversion.
        if (isBlankText(v)) return std::monostate{};
        std::optional<double> n = numberOf(v);
        if (!n) mismatch(field);
        // As SQLite stores them: a NaN as no value, -0 as 0.
        if (std::isnan(*n)) return std::monostate{};
        // -0.0 == 0 holds, so -0 is stored as +0.
        return *n == 0 ? 0.0 : *n;
    }
    case FieldType::Long: {
        if (isBlankText(v)) return std::monostate{};
        // The number is rounded, so 2.5 stores 2; "abc" throws.
        std::optional<std::int64_t> n = wholeNumberOf(v);
        if (!n) mismatch(field);
        return *n;
    }
    case FieldType::Boolean: {
        if (isBlankText(v)) return std::monostate{};
        std::optional<std::int64_t> b = booleanOf(v);
        if (!b) mismatch(field);
        return *b;
    }
    case FieldType::Date: {
        if (isBlankText(v)) return std::monostate{};
        std::optional<std::string> iso = isoDateOf(v);
        if (!iso) mismatch(field);
        // Dates are stored as ISO text made by formatIsoDate.
        return *iso;
    }
    }
    return std::monostate{};
}

Value readValue(const FieldDef& field, SqlValue stored)
{
    // NULL reads as Null in every field type.
    if (isNull(stored)) return Value::null();
    // Text written by another program may hold broken UTF-8.
    std::string* storedText = std::get_if<std::string>(&stored);
    // The lambdas below capture storedText, so repairing it in place makes every later read see
    // the repaired text.
    if (storedText && !utf8::isValid(*storedText)) *storedText = utf8::sanitize(*storedText);
    auto asText = [&]() -> std::string {
        if (storedText) return *storedText;
        if (auto i = std::get_if<std::int64_t>(&stored)) return std::to_string(*i);
        return numberToText(std::get<double>(stored));
    };
    auto asNumber = [&]() -> std::optional<double> {
        if (auto i = std::get_if<std::int64_t>(&stored)) return static_cast<double>(*i);
        if (auto d = std::get_if<double>(&stored)) return *d;
        std::string text = asText();
        if (isNumericText(text)) return parseLeadingNumber(text);
        return std::nullopt;
    };
    switch (field.type) {
    case FieldType::Text:
    // Numbers in a text field read back as text: a stored integer 42 reads as "42".
    case FieldType::Memo: return storedText ? Value(std::move(*storedText)) : Value(asText());
    case FieldType::Double:
    case FieldType::Long: {
        if (std::optional<double> n = asNumber()) return Value(*n);
        // Text that is not numeric in a number field reads back as that text instead of failing.
        return Value(asText());
    }
    case FieldType::Boolean: {
        // Any nonzero number reads as true.
        if (std::optional<double> n = asNumber()) return Value::boolean(*n != 0);
        return Value(asText());
    }
    case FieldType::Date: {
        std::string text = asText();
        if (std::optional<Date> d = parseDate(text)) return Value(*d);
        // Date text that does not parse stays text.
        return Value(text);
    }
    }
    return Value::null();
}

Value readColumn(const FieldDef& field, const Statement& s, int index)
{
    const bool number = field.type == FieldType::Double || field.type == FieldType::Long;
    // One lookup of the column; its value object is then read directly.
    sqlite3_value* v = s.columnValue(index);
    // Switches on the type the value is stored as, not the column's declared type.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Value::null();
    case SQLITE_FLOAT:
        // Number fields always read as double, with integers converted.
        if (number) return Value(sqlite3_value_double(v));
        if (field.type == FieldType::Boolean) return Value::boolean(sqlite3_value_double(v) != 0);
        break;
    case SQLITE_INTEGER:
        if (number) return Value(static_cast<double>(sqlite3_value_int64(v)));
        if (field.type == FieldType::Boolean) return Value::boolean(sqlite3_value_int64(v) != 0);
        break;
    case SQLITE_TEXT: {
        const unsigned char* bytes = sqlite3_value_text(v);
        const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(sqlite3_value_bytes(v)));
        if (field.type == FieldType::Text || field.type == FieldType::Memo) {
            // Valid UTF-8 is returned directly; invalid text falls through to readValue, which
            // repairs it.
            if (utf8::isValid(text)) return Value(std::string(text));
        }
        if (field.type == FieldType::Date) {
            // How dates are stored: the first form any date text is read in.
            if (std::optional<Date> d = parseIsoDate(text)) return Value(*d);
        }
        // Anything not handled above, such as text in a number field, a date not in ISO form or an
        // integer in a date field, goes to readValue with the column's value.
        break;
    }
    default: break;
    }
    return readValue(field, s.column(index));
}

std::optional<SqlValue> criterionValue(const FieldDef& field, const Value& v)
{
    // Only Null is refused here; Empty is converted like any other value.
    if (v.isNull()) return std::nullopt;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: return SqlValue(v.toText());
    case FieldType::Double: {
        std::optional<double> n = numberOf(v);
        if (!n) return std::nullopt;
        return SqlValue(*n);
    }
    case FieldType::Long: {
        std::optional<double> n = numberOf(v);
        if (!n) return std::nullopt;
        // Long criteria stay doubles and are not rounded, so 2.5 compares as 2.5.
        return SqlValue(*n);
    }
    case FieldType::Boolean: {
        std::optional<std::int64_t> b;
        // A numeric criterion on a Boolean field passes as it is, so 5 compares as 5 and not -1,
        // while the text "yes" becomes -1.
        if (v.isNumber()) {
            double n = v.toNumber();
            return SqlValue(n);
        }
        b = booleanOf(v);
        if (!b) return std::nullopt;
        return SqlValue(*b);
    }
    case FieldType::Date: {
        std::optional<std::string> iso = isoDateOf(v);
        if (!iso) return std::nullopt;
        return SqlValue(*iso);
    }
    }
    return std::nullopt;
}

}  // namespace wb::sqlite
