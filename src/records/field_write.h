#pragma once
// One field of a row that a save adds. A field that will not take its value
// (a text longer than its column, a number column offered a text that is no
// number, a number that could not be worked out) fails the save: no empty
// field takes the value's place, and the save's message names the field.
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/value.h"

namespace wb {

class Recordset;

// A field write that failed. what() says which field and why, as the save's
// message puts it after "Not saved: ": "J1Dsc holds at most 255 characters",
// "Serial of \"Radio\" holds at most 255 characters".
class FieldRefused : public RuntimeError {
public:
    FieldRefused(int number, const std::string& problem) : RuntimeError(number, problem) {}
};

// Writes `value` into `field` of the row pending in `rs`, a set over the
// record database's `table`; nullopt is a value that could not be worked out.
// `row` names the row among a weighing's rows of the table (its description),
// or is empty. Throws FieldRefused.
void writeField(Recordset& rs, const char* table, const std::string& field, const std::optional<Value>& value,
                const std::string& row = {});

}  // namespace wb
