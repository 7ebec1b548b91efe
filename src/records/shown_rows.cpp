/*
 * Turns stored Value elements into the text cells of the worksheet grids, and builds the Criteria
 * that pick a weighing's Equipment rows. Row texts read weight, arm and tare by their leading
 * number before doing any arithmetic. Masked cells format the stored element itself. The criteria
 * are built from three small pieces joined with And: the tail and date key, a row-number window,
 * and the list-row flags.
 */
#include "records/shown_rows.h"

#include "platform/numbers.h"

namespace wb {

namespace {

// Tabs go only between cells: an empty vector gives "", and {"a", "", "b"} gives "a\t\tb".
std::string joined(const std::vector<std::string>& cells) {
    std::string out;
    bool first = true;
    for (const std::string& c : cells) {
        if (!first) out += '\t';
        out += c;
        first = false;
    }
    return out;
}

}  // namespace

// Only Null takes the default; an Empty element is returned as it is.
Value storedOr(const Value& stored, const char* whenNull) { return stored.isNull() ? Value(whenNull) : stored; }

bool isNumericValue(const Value& v) {
    if (v.isNumber()) return true;
    return v.isText() && isNumericText(v.toText());
}

double leadingNumberOf(const Value& v) { return v.leadingNumber(); }

// Both values must pass isNumericValue, so a text like "12abc" gives "" here, not the 12 a
// leading-number parse would read.
Value productOrEmpty(const Value& weight, const Value& arm) {
    if (isNumericValue(weight) && isNumericValue(arm)) return Value(weight.toNumber() * arm.toNumber());
    return Value("");
}

std::string weighingPointRowText(const Value& desc, const Value& tare, const Value& weight, const Value& arm) {
    // The moment is net of tare: weight 1200, tare 15 and arm 40 give (1200 - 15) x 40 = 47400.
    const double moment = (leadingNumberOf(weight) - leadingNumberOf(tare)) * leadingNumberOf(arm);
    return joined({desc.displayText(), tare.displayText(), masked(weight, "#####0.00"),
                   masked(arm, "#####0.00"), formatMask(moment, "#####0.0")});
}

std::string fluidRowText(const Value& desc, const Value& weight, const Value& arm, const FluidMasks& masks) {
    // Weight and arm are parsed first, so an element without a leading number adds nothing to the
    // moment.
    const double moment = leadingNumberOf(weight) * leadingNumberOf(arm);
    return joined({desc.displayText(), masked(weight, masks.weight), masked(arm, masks.arm),
                   formatMask(moment, masks.moment)});
}

std::vector<std::string> listRowCells(const Value& desc, const Value& serial, const Value& weight, const Value& arm) {
    // Unlike changeRowCells, these cells format the parsed numbers, so a weight stored as
    // unreadable text shows as a formatted number, not as its text.
    const double w = leadingNumberOf(weight), a = leadingNumberOf(arm);
    return {desc.displayText(), serial.displayText(), formatMask(w, "#####0.00"), formatMask(a, "#####0.00"),
            formatMask(w * a, "#####0.0")};
}

std::vector<std::string> changeRowCells(const Value& desc, const Value& serial, const Value& weight, const Value& arm,
                                        const Value& moment, const Value& installed, const Value& removed) {
    // The moment is shown as stored and is not recomputed from weight and arm.
    return {desc.displayText(),         serial.displayText(),       masked(weight, "#####0.00"),
            masked(arm, "#####0.00"),   masked(moment, "#####0.0"), installed.displayText(),
            removed.displayText()};
}

// A text element is never true here, even "True" or "-1"; only a Boolean true or a non-zero number
// counts.
bool isTrueField(const Value& v) {
    if (v.isNull() || v.isEmpty()) return false;
    if (v.isBoolean()) return v.toBool();
    if (v.isNumber()) return v.toNumber() != 0;
    return false;
}

bool isChangeRow(const Value& description, const Value& install, const Value& remove) {
    if (isTrueField(install) || isTrueField(remove)) return true;
    // The marker must equal kPreviousEmpty exactly. listRowFlags leaves out the same marker, so
    // keep the two rules in step.
    return description.isText() && description.toText() == kPreviousEmpty;
}

Criteria weighingKeyCriteria(const std::string& tail, const std::string& date) {
    return Criteria("Tail", Compare::Equal, tail).And("Date", Compare::Equal, date);
}

Criteria rowNumbersBelow(int rowCount) {
    // Both bounds are on one field: rowCount 3 admits RowNum 0, 1 and 2, and a rowCount of 0 or
    // less admits none.
    return Criteria("RowNum", Compare::GreaterOrEqual, 0).And("RowNum", Compare::Less, rowCount);
}

Criteria weighingRowsCriteria(const std::string& tail, const std::string& date, int rowCount) {
    return weighingKeyCriteria(tail, date).And(rowNumbersBelow(rowCount));
}

Criteria listRowFlags() {
    // tailListRowCriteria and listRowsCriteria share these three conditions.
    return Criteria("Install", Compare::Equal, Value::boolean(false))
        .And("Remove", Compare::Equal, Value::boolean(false))
        .And("Description", Compare::NotEqual, kPreviousEmpty);
}

Criteria tailListRowCriteria(const std::string& tail) {
    // There is no date or row-number bound here, so this matches the list rows of every weighing
    // of the tail.
    return Criteria("Tail", Compare::Equal, tail).And(listRowFlags());
}

Criteria listRowsCriteria(const std::string& tail, const std::string& date, int rowCount) {
    return weighingKeyCriteria(tail, date).And(rowNumbersBelow(rowCount)).And(listRowFlags());
}

}  // namespace wb
