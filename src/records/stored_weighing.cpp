/*
 * Reads what is stored under a tail number and date, and reduces it to one text that can be
 * compared. Each row is encoded value by value, with a kind tag and exact bytes. The row texts are
 * sorted, and Aircraft rows come before Equipment rows, so the text does not depend on the order
 * in which the database returns rows. StoredWeighing holds the raw rows behind a shared pointer
 * and builds that text only on the first rows() call. A key with no Aircraft row gives the empty
 * text and carries no Equipment rows.
 */
#include "records/stored_weighing.h"

#include <algorithm>
#include <vector>

#include "platform/dates.h"
#include "platform/utf8.h"

namespace wb {

namespace {

std::optional<Date> dateOf(const Value& v) {
    try {
        // toDate throws RuntimeError for a value that does not read as a date. That becomes
        // nullopt, so sameAs and name can fall back instead of failing.
        return v.toDate();
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

template <class T>
void appendBytes(std::string& out, const T& x) {
    // sizeof x fixes the width for each type, which keeps the form of each number and date field
    // the same length.
    out.append(reinterpret_cast<const char*>(&x), sizeof x);
}

// A value with its kind, then its exact content: a number's very bits, a
// date's fields, a text's length and bytes. Each kind's form has a length of
// its own, so no two different values or rows read alike, a NUL or a
// separator inside a text included. The text is only compared, never shown.
void appendExactly(std::string& out, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: out += 'E'; return;
    case Value::Kind::Null: out += 'N'; return;
    case Value::Kind::Boolean: out += v.toBool() ? "B1" : "B0"; return;
    case Value::Kind::Date: {
        const Date d = v.toDate();
        out += 'D';
        appendBytes(out, d.year);
        appendBytes(out, d.month);
        appendBytes(out, d.day);
        return;
    }
    case Value::Kind::Number:
        out += 'F';
        appendBytes(out, v.toNumber());
        return;
    case Value::Kind::Text: {
        const std::string text = v.toText();
        out += 'T';
        // The length goes before the bytes, so a text holding a kind letter cannot read like the
        // start of a further value.
        appendBytes(out, text.size());
        out += text;
        return;
    }
    }
}

// Each row of the table as one text, in sorted order.
std::vector<std::string> rowTexts(const char* table, const StoredRows& stored) {
    std::vector<std::string> rows;
    rows.reserve(stored.size());
    for (const std::vector<Value>& values : stored) {
        // Each row text begins with the table name.
        std::string& row = rows.emplace_back(table);
        row.reserve(256);
        for (const Value& v : values) appendExactly(row, v);
    }
    // Sorting removes any dependence on the order of SelectRows; rows that are equal stay as
    // separate entries.
    std::sort(rows.begin(), rows.end());
    return rows;
}

StoredRows rowsOf(Database& db, const char* table, const WeighingKey& key) {
    return db.SelectRows(table, key.criteria());
}

}  // namespace

Criteria WeighingKey::criteria() const {
    return Criteria("Tail", Compare::Equal, tail).And("Date", Compare::Equal, date);
}

bool WeighingKey::sameAs(const WeighingKey& other) const {
    // A Null tail never matches, not even another Null tail.
    if (tail.isNull() || other.tail.isNull()) return false;
    const std::optional<Date> a = dateOf(date), b = dateOf(other.date);
    // Both dates must read as dates: two keys whose date texts are equal but cannot be read are
    // not the same.
    return a && b && *a == *b && utf8::compareFolded(tail.toText(), other.tail.toText()) == 0;
}

std::string WeighingKey::name() const {
    const std::optional<Date> d = dateOf(date);
    // When the date does not read as a date, its own display text is used.
    return tail.displayText() + " of " + (d ? formatMmDdYyyy(*d) : date.displayText());
}

std::string storedRowsOf(Database& db, const WeighingKey& key) {
    const StoredRows aircraft = rowsOf(db, "Aircraft", key);
    // The Equipment query is skipped when no Aircraft row holds the key.
    if (aircraft.empty()) return "";
    return storedRowsText(aircraft, rowsOf(db, "Equipment", key));
}

StoredWeighing StoredWeighing::read(Database& db, const WeighingKey& key) {
    StoredRows aircraft = rowsOf(db, "Aircraft", key);
    // Equipment is read only when an Aircraft row exists, so a weighing that is not stored carries
    // no rows, in line with storedRowsOf.
    StoredRows equipment = aircraft.empty() ? StoredRows{} : rowsOf(db, "Equipment", key);
    return StoredWeighing(key, std::move(aircraft), std::move(equipment), db.CurrentFileState());
}

StoredWeighing StoredWeighing::readWith(Database& db, const WeighingKey& key, StoredRows equipment) {
    StoredRows aircraft = rowsOf(db, "Aircraft", key);
    // Drops the given Equipment rows when no Aircraft row holds the key, so that rows() agrees
    // with storedRowsOf.
    if (aircraft.empty()) equipment.clear();
    return StoredWeighing(key, std::move(aircraft), std::move(equipment), db.CurrentFileState());
}

const std::string& StoredWeighing::rows() const {
    // The text is built once per shared Rows, and every copy sees the same cached text.
    if (!rows_->text) rows_->text = storedRowsText(rows_->aircraft, rows_->equipment);
    return *rows_->text;
}

std::string storedRowsText(const StoredRows& aircraft, const StoredRows& equipment) {
    // Equipment rows alone never make a text.
    if (aircraft.empty()) return "";
    std::string out;
    auto add = [&](const char* table, const StoredRows& rows) {
        for (const std::string& row : rowTexts(table, rows)) {
            out += row;
            out += '\n';
        }
    };
    add("Aircraft", aircraft);
    add("Equipment", equipment);
    return out;
}

}  // namespace wb
