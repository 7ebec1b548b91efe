/*
 * Keeps a dynaset over one table: it lists the rows whose row id is at most its bound and that
 * meet its criterion, ordered by its order columns and then by row id, followed by the rows added
 * through it, in the order they were added. The set holds no list of rows. Each move or find asks
 * SQLite for the one nearest row beyond the current position's key (its order values and row id),
 * so it sees writes as they happen. The first row, the current row's values and a compiled field
 * list are cached with the transaction serial and write count they were read under. AddNew or Edit
 * fills a buffer that setField changes and Update writes.
 */
#include "platform/sqlite/sqlite_recordset.h"

#include <unordered_map>

#include "platform/sqlite/column_values.h"

namespace wb::sqlite {

namespace {

[[noreturn]] void noCurrentRecord()
{
    throw RuntimeError(dberr::kNoCurrentRecord, "No current record");
}

[[noreturn]] void recordDeleted()
{
    throw RuntimeError(dberr::kRecordDeleted, "Record is deleted");
}

void append(std::vector<SqlValue>& to, const std::vector<SqlValue>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// The criterion is compiled once here, and every query of the set reuses its SQL and parameters.
// table_ keeps a pointer to the TableInfo passed in, so that TableInfo must outlive the set.
SqliteRecordset::SqliteRecordset(std::shared_ptr<SqliteDatabase> db, const TableInfo& table, Criteria where,
                                 std::vector<int> order, std::int64_t bound, std::vector<std::int64_t> added)
    : db_(std::move(db)),
      table_(&table),
      where_(std::move(where)),
      whereSql_(compileCriteria(table, where_)),
      order_(std::move(order)),
      bound_(bound),
      added_(std::move(added))
{
}

// Closing the database also makes this fail, without open_ being touched.
void SqliteRecordset::requireOpen() const
{
    if (!open_ || !db_->isOpen()) throw RuntimeError(dberr::kObjectClosed, "The record set is closed");
}

// An Unset position, as made at start or by Refresh, becomes the first row on first use, or after
// the last when the set lists no rows.
void SqliteRecordset::ensurePositioned()
{
    if (pos_.kind != Position::Unset) return;
    std::optional<Position> first = firstRow();
    pos_ = first ? *first : Position::of(Position::AfterLast);
}

SqliteRecordset::Made SqliteRecordset::madeNow() const
{
    return Made{db_->transactionSerial(), db_->generation()};
}

// Outside a transaction the serial is 0, so no cache is reused there. For example, a cache made at
// serial 3 with write count 7 holds only while the serial is still 3 and no write has raised the
// count to 8.
bool SqliteRecordset::stillHolds(const Made& made) const
{
    return made.transaction != 0 && made.transaction == db_->transactionSerial() &&
           made.writes == db_->generation();
}

// The first row found stays the first until this connection writes, another
// transaction begins or a row is added through the set.
std::optional<SqliteRecordset::Position> SqliteRecordset::firstRow()
{
    // The added count and the bound are compared as well. A set with no base rows gets its first
    // row from its first AddNew, and Refresh moves the bound, so either can change which row comes
    // first.
    if (stillHolds(first_.made) && first_.added == added_.size() && first_.bound == bound_) return first_.row;
    const Made made = madeNow();
    std::optional<Position> row = step(Direction::Forward, Position::of(Position::BeforeFirst), nullptr);
    first_ = FirstRow{made, added_.size(), bound_, row};
    return row;
}

// ---- seeking ---------------------------------------------------------------

std::optional<SqliteRecordset::Position> SqliteRecordset::seekBase(Direction dir, const Position* from,
                                                                   const SqlCondition* extra)
{
    // Finds the single row nearest to `from` in the given direction among the base rows that are
    // under the bound and meet the criterion and `extra`. With no `from`, it finds the first or
    // last such row.
    const bool forward = dir == Direction::Forward;
    std::vector<std::string> columns;
    for (int c : order_) columns.push_back(quoteName(table_->field(c).name));

    std::string query = "SELECT rowid";
    for (const std::string& c : columns) query += ", " + c;
    // "+rowid": the bound is only checked, never used to pick an index, so
    // SQLite walks the index of the order and stops at the first row that
    // qualifies, rather than sorting every row below the bound.
    query += " FROM " + table_->quotedName() + " WHERE +rowid <= ? AND (" + whereSql_.sql + ")";
    // Parameter order follows the text: the bound, then the criterion's parameters, then those of
    // `extra`. The terms' own parameters are bound after all of these.
    std::vector<SqlValue> params{bound_};
    append(params, whereSql_.params);
    if (extra) {
        query += " AND (" + extra->sql + ")";
        append(params, extra->params);
    }
    std::string orderBy = " ORDER BY ";
    // Backward reverses every column and the row id, so LIMIT 1 yields the nearest row below
    // rather than above.
    for (const std::string& c : columns) orderBy += c + (forward ? " ASC, " : " DESC, ");
    orderBy += forward ? "rowid ASC LIMIT 1" : "rowid DESC LIMIT 1";

    // The rows beyond a key, nearest first: the same order values and a row id
    // beyond; then, column by column from the last, an equal prefix and this
    // column beyond. Each is one index range, tried in turn.
    struct Term {
        std::string sql;
        std::vector<SqlValue> params;
    };
    std::vector<Term> terms;
    if (!from) {
        terms.push_back({"", {}});
    } else {
        // Equal order values are matched with IS NULL where the key holds Null, because "= ?"
        // never matches a Null.
        auto equalPrefix = [&](size_t count) {
            Term t;
            for (size_t i = 0; i < count; ++i) {
                if (isNull(from->order[i])) {
                    t.sql += " AND " + columns[i] + " IS NULL";
                } else {
                    t.sql += " AND " + columns[i] + " = ?";
                    t.params.push_back(from->order[i]);
                }
            }
            return t;
        };
        // Forward from key (a=1, b=2, rowid 9), the terms come in this order: a = 1 AND b = 2 AND
        // rowid > 9; then a = 1 AND b > 2; then a > 1.
        Term last = equalPrefix(columns.size());
        last.sql += forward ? " AND rowid > ?" : " AND rowid < ?";
        last.params.push_back(from->rowid);
        terms.push_back(last);
        for (size_t i = columns.size(); i-- > 0;) {
            const SqlValue& v = from->order[i];
            // In ascending order SQLite puts Null before every value. Forward from a Null, the
            // next rows are therefore those that are not Null. Backward from a Null, no row in
            // this column lies below it, so no term is added. Backward from a value, the rows
            // below it are the smaller values and then the Nulls.
            if (forward) {
                Term t = equalPrefix(i);
                if (isNull(v)) {
                    t.sql += " AND " + columns[i] + " IS NOT NULL";
                } else {
                    t.sql += " AND " + columns[i] + " > ?";
                    t.params.push_back(v);
                }
                terms.push_back(t);
            } else if (!isNull(v)) {
                Term less = equalPrefix(i);
                less.sql += " AND " + columns[i] + " < ?";
                less.params.push_back(v);
                terms.push_back(less);
                Term nulls = equalPrefix(i);
                nulls.sql += " AND " + columns[i] + " IS NULL";
                terms.push_back(nulls);
            }
        }
    }

    // The terms cover disjoint ranges and are tried nearest first, so the first one that yields a
    // row yields the nearest row overall. The statement is reset before returning so the cached
    // statement can be reused.
    for (const Term& term : terms) {
        Statement& s = db_->statement(query + term.sql + orderBy);
        s.bindAll(params);
        // SQLite parameters count from 1, so the term's parameters start right after the shared
        // ones.
        s.bindAll(term.params, static_cast<int>(params.size()) + 1);
        if (s.step()) {
            Position p = Position::of(Position::Base);
            p.rowid = s.columnInt(0);
            for (size_t i = 0; i < columns.size(); ++i) p.order.push_back(s.column(static_cast<int>(i) + 1));
            s.reset();
            return p;
        }
        s.reset();
    }
    return std::nullopt;
}

// Added rows are checked only for still existing and for `extra`, never against the set's own
// criterion.
bool SqliteRecordset::rowExists(std::int64_t rowid, const SqlCondition* extra)
{
    std::string query = "SELECT 1 FROM " + table_->quotedName() + " WHERE rowid = ?";
    if (extra) query += " AND (" + extra->sql + ")";
    Statement& s = db_->statement(query);
    s.bind(1, rowid);
    if (extra) s.bindAll(extra->params, 2);
    bool found = s.step();
    s.reset();
    return found;
}

// Forward begins just after index `from` (or at 0). Backward begins just before `from` (or at the
// last index). For example, with 3 added rows and no `from`, backward tries indexes 2, 1 and 0.
std::optional<SqliteRecordset::Position> SqliteRecordset::seekAdded(Direction dir, std::optional<size_t> from,
                                                                    const SqlCondition* extra)
{
    auto at = [&](size_t i) {
        Position p = Position::of(Position::Added);
        p.rowid = added_[i];
        p.added = i;
        return p;
    };
    if (dir == Direction::Forward) {
        for (size_t i = from ? *from + 1 : 0; i < added_.size(); ++i) {
            if (rowExists(added_[i], extra)) return at(i);
        }
    } else {
        for (size_t i = from ? *from : added_.size(); i-- > 0;) {
            if (rowExists(added_[i], extra)) return at(i);
        }
    }
    return std::nullopt;
}

// Base rows come before added rows. Forward from a base row, the search falls through to the first
// added row when no base row is left. Backward from an added row, it falls through to the last
// base row when no added row is left. No step leads on from BeforeFirst going back or from
// AfterLast going forward.
std::optional<SqliteRecordset::Position> SqliteRecordset::step(Direction dir, const Position& from,
                                                               const SqlCondition* extra)
{
    if (dir == Direction::Forward) {
        switch (from.kind) {
        case Position::Unset:
        case Position::BeforeFirst:
            if (auto p = seekBase(dir, nullptr, extra)) return p;
            return seekAdded(dir, std::nullopt, extra);
        case Position::Base:
            if (auto p = seekBase(dir, &from, extra)) return p;
            return seekAdded(dir, std::nullopt, extra);
        case Position::Added: return seekAdded(dir, from.added, extra);
        default: return std::nullopt;
        }
    }
    switch (from.kind) {
    case Position::AfterLast:
        if (auto p = seekAdded(dir, std::nullopt, extra)) return p;
        return seekBase(dir, nullptr, extra);
    case Position::Added:
        if (auto p = seekAdded(dir, from.added, extra)) return p;
        return seekBase(dir, nullptr, extra);
    case Position::Base: return seekBase(dir, &from, extra);
    default: return std::nullopt;
    }
}

bool SqliteRecordset::hasRows()
{
    return firstRow().has_value();
}

// ---- ends and moves --------------------------------------------------------

// Off the rows, a set with no rows stands at both ends; one that has rows
// again (added through it) stands at the end it was at.
bool SqliteRecordset::IsBOF()
{
    requireOpen();
    ensurePositioned();
    if (pos_.kind == Position::BeforeFirst) return true;
    return pos_.kind == Position::AfterLast && !hasRows();
}

bool SqliteRecordset::IsEOF()
{
    requireOpen();
    ensurePositioned();
    if (pos_.kind == Position::AfterLast) return true;
    return pos_.kind == Position::BeforeFirst && !hasRows();
}

// Only finds set this flag; moves leave it as it is, and Refresh clears it.
bool SqliteRecordset::NoMatch() const
{
    requireOpen();
    return noMatch_;
}

void SqliteRecordset::MoveFirst()
{
    requireOpen();
    abandonPending();
    std::optional<Position> p = firstRow();
    // With no rows, the position is put after the last row before the error is thrown, so IsBOF
    // and IsEOF both report true.
    if (!p) {
        pos_ = Position::of(Position::AfterLast);
        noCurrentRecord();
    }
    pos_ = *p;
}

void SqliteRecordset::MoveLast()
{
    requireOpen();
    abandonPending();
    // Stepping back from AfterLast tries the last added row first, then the last base row.
    std::optional<Position> p = step(Direction::Backward, Position::of(Position::AfterLast), nullptr);
    if (!p) {
        pos_ = Position::of(Position::AfterLast);
        noCurrentRecord();
    }
    pos_ = *p;
}

void SqliteRecordset::MoveNext()
{
    requireOpen();
    ensurePositioned();
    // This also fails for a set with no rows standing before the first row, since IsEOF is then
    // true. A step that finds nothing is not an error and leaves the position after the last row.
    if (IsEOF()) noCurrentRecord();
    abandonPending();
    std::optional<Position> p = step(Direction::Forward, pos_, nullptr);
    pos_ = p ? *p : Position::of(Position::AfterLast);
}

void SqliteRecordset::MovePrevious()
{
    requireOpen();
    ensurePositioned();
    if (IsBOF()) noCurrentRecord();
    abandonPending();
    std::optional<Position> p = step(Direction::Backward, pos_, nullptr);
    // Stepping back past the first row leaves the position before the first row, mirroring
    // MoveNext.
    pos_ = p ? *p : Position::of(Position::BeforeFirst);
}

// ---- finds -----------------------------------------------------------------

void SqliteRecordset::find(Direction dir, const Position& from, const Criteria& c)
{
    // Unlike the set's criterion, a find's criterion is compiled on each call. When nothing
    // matches, the position stays where it was and only NoMatch changes.
    SqlCondition condition = compileCriteria(*table_, c);
    abandonPending();
    std::optional<Position> p = step(dir, from, &condition);
    noMatch_ = !p;
    if (p) pos_ = *p;
}

void SqliteRecordset::FindFirst(const Criteria& c)
{
    requireOpen();
    ensurePositioned();
    // Starting from BeforeFirst lets the first row itself match. FindNext starts from the current
    // row, so the current row is excluded.
    find(Direction::Forward, Position::of(Position::BeforeFirst), c);
}

void SqliteRecordset::FindLast(const Criteria& c)
{
    requireOpen();
    ensurePositioned();
    find(Direction::Backward, Position::of(Position::AfterLast), c);
}

void SqliteRecordset::FindNext(const Criteria& c)
{
    requireOpen();
    ensurePositioned();
    Position from = pos_;
    find(Direction::Forward, from, c);
}

void SqliteRecordset::FindPrevious(const Criteria& c)
{
    requireOpen();
    ensurePositioned();
    Position from = pos_;
    find(Direction::Backward, from, c);
}

// ---- fields ----------------------------------------------------------------

const std::vector<SqlValue>& SqliteRecordset::currentRow()
{
    requireOpen();
    ensurePositioned();
    if (!hasCurrentRow()) noCurrentRecord();
    // Outside the transaction it was read in, another program may have
    // replaced the row, even under the same row id.
    if (stillHolds(current_.made) && current_.rowid == pos_.rowid) return current_.values;
    // Delete and Update raise the write count, so a row this connection has changed or deleted is
    // always read again. A row no longer present fails with kRecordDeleted.
    const Made made = madeNow();
    Statement& s = db_->statement(table_->selectByRowidSql);
    s.bind(1, pos_.rowid);
    if (!s.step()) {
        s.reset();
        recordDeleted();
    }
    current_.values.clear();
    // Values are kept as stored, in field order. field() converts each one with readValue when it
    // is asked for.
    for (int i = 0; i < table_->fieldCount(); ++i) current_.values.push_back(s.column(i));
    s.reset();
    current_.made = made;
    current_.rowid = pos_.rowid;
    return current_.values;
}

Value SqliteRecordset::field(const std::string& name)
{
    requireOpen();
    int index = table_->requireField(name, dberr::kItemNotFound);
    // With an edit pending, reads come from the buffer, so values given to setField show before
    // Update. After AddNew every field reads as no value until it is set.
    if (pending_ != Pending::None) return readValue(table_->field(index), buffer_[static_cast<size_t>(index)]);
    return readValue(table_->field(index), currentRow()[static_cast<size_t>(index)]);
}

void SqliteRecordset::setField(const std::string& name, const Value& v)
{
    requireOpen();
    int index = table_->requireField(name, dberr::kItemNotFound);
    if (pending_ == Pending::None) {
        throw RuntimeError(dberr::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    }
    // The value is converted to its stored form when it is set. The dirty flag marks which columns
    // Update writes for an edit.
    buffer_[static_cast<size_t>(index)] = storedValue(table_->field(index), v);
    dirty_[static_cast<size_t>(index)] = true;
}

std::vector<std::string> SqliteRecordset::fieldNames() const
{
    std::vector<std::string> names;
    for (const FieldDef& f : table_->def.fields) names.push_back(f.name);
    return names;
}

// ---- edits -----------------------------------------------------------------

void SqliteRecordset::AddNew()
{
    requireOpen();
    // The write check comes before the buffer is touched. The whole buffer, set fields or not, is
    // inserted later.
    db_->requireWritable();
    ensurePositioned();
    buffer_.assign(static_cast<size_t>(table_->fieldCount()), std::monostate{});
    dirty_.assign(buffer_.size(), false);
    pending_ = Pending::Adding;
}

void SqliteRecordset::Edit()
{
    requireOpen();
    db_->requireWritable();
    abandonPending();
    // currentRow fails when there is no current row or the row is gone. The pending edit was
    // dropped just before, so the set is then left with no edit pending.
    buffer_ = currentRow();
    dirty_.assign(buffer_.size(), false);
    editRowid_ = pos_.rowid;
    pending_ = Pending::Editing;
}

// A write made outside any transaction runs in one of its own: it is then
// checked as a save is (the file still ours and writable) before the file is
// touched, and a failure leaves no journal behind for anyone to roll back.
void SqliteRecordset::Update()
{
    requireOpen();
    if (pending_ == Pending::None) {
        throw RuntimeError(dberr::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    }
    db_->requireWritable();
    const std::string table = table_->quotedName();
    if (pending_ == Pending::Adding) {
        std::optional<Transaction> own;
        // When no transaction is open, the insert runs inside one made here and is committed right
        // after it.
        if (!db_->inTransaction()) own.emplace(*db_);
        // The new row id is bound first, and the buffer's fields follow from parameter 2 in field
        // order.
        std::int64_t rowid = db_->nextRowid(*table_);
        Statement& s = db_->statement(table_->insertSql);
        s.bind(1, rowid);
        s.bindAll(buffer_, 2);
        // If the insert fails, pending_ stays Adding, so the buffer is kept for another Update or
        // a CancelUpdate.
        s.run();
        db_->noteWrite();
        if (own) own->commit();
        lastAdded_ = buffer_;
        // The new id lies above the bound, so the set lists the row among its added rows, after
        // the base rows. The position does not move.
        added_.push_back(rowid);
        pending_ = Pending::None;
        return;
    }
    std::string assignments;
    std::vector<SqlValue> params;
    for (size_t i = 0; i < buffer_.size(); ++i) {
        if (!dirty_[i]) continue;
        // Only changed columns go into SET. For example, with fields 0 and 2 changed, this gives
        // two assignments, bound to buffer_[0] and buffer_[2], and the row id is bound last.
        assignments += (assignments.empty() ? "" : ", ") + quoteName(table_->def.fields[i].name) + " = ?";
        params.push_back(buffer_[i]);
    }
    // An edit that changed nothing ends without any write.
    if (assignments.empty()) {
        pending_ = Pending::None;
        return;
    }
    params.push_back(editRowid_);
    {
        std::optional<Transaction> own;
        if (!db_->inTransaction()) own.emplace(*db_);
        Statement& s = db_->statement("UPDATE " + table + " SET " + assignments + " WHERE rowid = ?");
        s.bindAll(params);
        s.run();  // a failure leaves the edit pending
        db_->noteWrite();
        // No changed row means the row was deleted after Edit. The edit is ended before the error
        // is thrown.
        if (sqlite3_changes(db_->handle()) == 0) {
            pending_ = Pending::None;
            recordDeleted();
        }
        if (own) own->commit();
    }
    pending_ = Pending::None;
    // The current base row's key is brought up to date with its new order values. The next move
    // then steps from where the row now sorts, not from its old place.
    if (pos_.kind == Position::Base && pos_.rowid == editRowid_) {
        for (size_t i = 0; i < order_.size(); ++i) pos_.order[i] = buffer_[static_cast<size_t>(order_[i])];
    }
}

void SqliteRecordset::CancelUpdate()
{
    requireOpen();
    abandonPending();
}

void SqliteRecordset::Delete()
{
    requireOpen();
    db_->requireWritable();
    ensurePositioned();
    abandonPending();
    // After a delete the position stays on the deleted row's key. Moves step on from there, and
    // reading its fields fails with kRecordDeleted.
    if (!hasCurrentRow()) noCurrentRecord();
    std::optional<Transaction> own;
    if (!db_->inTransaction()) own.emplace(*db_);
    Statement& s = db_->statement("DELETE FROM " + table_->quotedName() + " WHERE rowid = ?");
    s.bind(1, pos_.rowid);
    s.run();
    db_->noteWrite();
    if (sqlite3_changes(db_->handle()) == 0) recordDeleted();
    if (own) own->commit();
}

// ---- the set as a whole ----------------------------------------------------

void SqliteRecordset::Refresh()
{
    requireOpen();
    abandonPending();
    // The bound is raised to the highest row id this connection has seen, which covers the rows
    // added through the set. Those rows are now base rows, so the added list is cleared.
    bound_ = db_->maxRowid(*table_);
    added_.clear();
    pos_ = Position{};
    noMatch_ = false;
    ensurePositioned();
}

void SqliteRecordset::setFilter(const Criteria& c)
{
    requireOpen();
    // Only stored here; it narrows only the sets that CreateDynaset makes from this one.
    filter_ = c;
}

std::shared_ptr<Recordset> SqliteRecordset::CreateDynaset()
{
    requireOpen();
    // The new set keeps this set's bound and order, and its criterion is this set's joined with
    // the filter. An added row carries over only while it exists and meets the filter.
    SqlCondition condition = compileCriteria(*table_, filter_);
    std::vector<std::int64_t> added;
    for (std::int64_t rowid : added_) {
        if (rowExists(rowid, &condition)) added.push_back(rowid);
    }
    Criteria where = where_;
    where.And(filter_);
    auto set = std::make_shared<SqliteRecordset>(db_, *table_, where, order_, bound_, added);
    db_->adopt(set);
    set->start();
    return set;
}

long SqliteRecordset::RecordCount()
{
    requireOpen();
    // Base rows are counted in SQL. Each added row still present adds one more, whether or not it
    // meets the criterion. For example, 5 base rows plus 2 added rows, one of them since deleted,
    // gives 6.
    Statement& s = db_->statement("SELECT count(*) FROM " + table_->quotedName() + " WHERE rowid <= ? AND (" +
                                  whereSql_.sql + ")");
    s.bind(1, bound_);
    s.bindAll(whereSql_.params, 2);
    s.step();
    long count = static_cast<long>(s.columnInt(0));
    s.reset();
    for (std::int64_t rowid : added_) {
        if (rowExists(rowid, nullptr)) ++count;
    }
    return count;
}

std::string SqliteRecordset::orderBySql() const
{
    std::string orderBy = " ORDER BY ";
    for (int o : order_) orderBy += quoteName(table_->field(o).name) + ", ";
    // The row id comes last, so rows with equal order values come in the same order seekBase steps
    // through them.
    return orderBy + "rowid";
}

std::vector<Value> SqliteRecordset::readFields(const Statement& s, int first, const std::vector<int>& columns) const
{
    std::vector<Value> row;
    row.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        row.push_back(readColumn(table_->field(columns[i]), s, first + static_cast<int>(i)));
    return row;
}

const SqliteRecordset::FieldList& SqliteRecordset::fieldList(const std::vector<std::string>& fields)
{
    // The list is reused only under the same transaction and write count, and for the same field
    // names in the same order.
    if (stillHolds(fieldList_.made) && fields == fieldList_.fields) return fieldList_;
    FieldList list;
    list.made = madeNow();
    list.fields = fields;
    for (const std::string& name : fields) {
        const int column = table_->requireField(name, dberr::kItemNotFound);
        list.columns.push_back(column);
        if (!list.sql.empty()) list.sql += ", ";
        list.sql += quoteName(table_->field(column).name);
    }
    fieldList_ = std::move(list);
    return fieldList_;
}

std::vector<std::vector<Value>> SqliteRecordset::RowsMeeting(const Criteria& c, const std::vector<std::string>& fields)
{
    requireOpen();
    const SqlCondition condition = compileCriteria(*table_, c);
    const FieldList& asked = fieldList(fields);
    const std::vector<int>& columns = asked.columns;
    // With no fields asked for, a constant is selected, so each row still shows up, as an empty
    // list of values.
    const std::string list = asked.sql.empty() ? "1" : asked.sql;
    std::vector<std::vector<Value>> rows;
    auto read = [&](Statement& s) { rows.push_back(readFields(s, 0, columns)); };
    Statement& base = db_->statement("SELECT " + list + " FROM " + table_->quotedName() + " WHERE +rowid <= ? AND (" +
                                     whereSql_.sql + ") AND (" + condition.sql + ")" + orderBySql());
    base.bind(1, bound_);
    base.bindAll(whereSql_.params, 2);
    // The criterion's parameters start at 2, and `c`'s parameters follow them.
    base.bindAll(condition.params, 2 + static_cast<int>(whereSql_.params.size()));
    while (base.step()) read(base);
    base.reset();
    // Added rows are read one by one in the order they were added, checked against `c` only.
    if (added_.empty()) return rows;
    Statement& added = db_->statement("SELECT " + list + " FROM " + table_->quotedName() + " WHERE rowid = ? AND (" +
                                      condition.sql + ")");
    for (std::int64_t rowid : added_) {
        added.bind(1, rowid);
        added.bindAll(condition.params, 2);
        if (added.step()) read(added);
        added.reset();
    }
    return rows;
}

Recordset::TableRows SqliteRecordset::TableRowsMeeting(const Criteria& c, const std::vector<std::string>& fields,
                                                       const std::vector<Criteria>& within)
{
    requireOpen();
    const SqlCondition condition = compileCriteria(*table_, c);
    std::vector<SqlCondition> withinSql;
    for (const Criteria& w : within) withinSql.push_back(compileCriteria(*table_, w));
    const FieldList& asked = fieldList(fields);
    // The result columns: the row id; 1 where this set lists the row (below
    // its bound and meeting its criterion), else 0; how many of `within` the
    // row meets one after the other, from the first on; then the fields
    // asked. A CASE takes its ELSE for a comparison with Null, and SQLite
    // tests it with jumps, stopping at the first criterion not met.
    constexpr int kRowidColumn = 0, kListedColumn = 1, kWithinMetColumn = 2, kFirstFieldColumn = 3;
    // Built from the last criterion outwards. For two criteria the result is "CASE WHEN w0 THEN
    // CASE WHEN w1 THEN 2 ELSE 1 END ELSE 0 END", so w0's parameters precede w1's in the text, as
    // they are bound below.
    std::string withinMet = std::to_string(within.size());
    for (std::size_t w = within.size(); w-- > 0;)
        withinMet = "CASE WHEN " + withinSql[w].sql + " THEN " + withinMet + " ELSE " + std::to_string(w) + " END";
    std::string list = "rowid, CASE WHEN +rowid <= ? AND (" + whereSql_.sql + ") THEN 1 ELSE 0 END, " + withinMet;
    if (!asked.sql.empty()) list += ", " + asked.sql;
    // Every row of the table meeting `c` is returned, whether or not the set lists it. The CASE
    // columns tell the set's rows apart.
    Statement& s = db_->statement("SELECT " + list + " FROM " + table_->quotedName() + " WHERE " + condition.sql +
                                  orderBySql());
    int param = 1;
    s.bind(param++, bound_);
    s.bindAll(whereSql_.params, param);
    param += static_cast<int>(whereSql_.params.size());
    for (const SqlCondition& w : withinSql) {
        s.bindAll(w.params, param);
        param += static_cast<int>(w.params.size());
    }
    s.bindAll(condition.params, param);

    // What the query says of row i besides its values.
    std::vector<std::int64_t> rowids;
    std::vector<unsigned char> listed;     // listed[i]: 1 where this set lists it
    std::vector<std::size_t> withinMetBy;  // withinMetBy[i]: how many of `within` it meets in turn
    TableRows out;
    while (s.step()) {
        rowids.push_back(sqlite3_value_int64(s.columnValue(kRowidColumn)));
        listed.push_back(sqlite3_value_int64(s.columnValue(kListedColumn)) != 0);
        withinMetBy.push_back(static_cast<std::size_t>(sqlite3_value_int64(s.columnValue(kWithinMetColumn))));
        out.rows.push_back(readFields(s, kFirstFieldColumn, asked.columns));
    }
    s.reset();
    // As RowsMeeting lists them: the rows below the bound in the set's order,
    // then the rows added through the set, in the order they were added.
    std::unordered_map<std::int64_t, size_t> placeOf;
    // A row id lookup is needed only to find the added rows among the results.
    if (!added_.empty()) {
        for (size_t i = 0; i < rowids.size(); ++i) placeOf.emplace(rowids[i], i);
    }
    out.setRowsWithin.resize(within.size());
    for (size_t w = 0; w < within.size(); ++w) {
        std::vector<std::size_t>& places = out.setRowsWithin[w];
        for (size_t i = 0; i < rowids.size(); ++i) {
            // Each entry in setRowsWithin[w] is an index into out.rows of a row the set lists that
            // meets the first w + 1 criteria. For example, a row met by just one criterion appears
            // only in setRowsWithin[0].
            if (listed[i] && withinMetBy[i] > w) places.push_back(i);
        }
        for (std::int64_t rowid : added_) {
            const auto found = placeOf.find(rowid);
            // An added row lies above the bound, so its listed flag is 0. It counts here only when
            // found, that is, when it still exists and meets `c`.
            if (found != placeOf.end() && withinMetBy[found->second] > w) places.push_back(found->second);
        }
    }
    return out;
}

// A value is stored as bound: storedValue gives each column the kind its
// type keeps (a text that is not a number stays text in a date column, a NaN
// is no value).
std::vector<Value> SqliteRecordset::lastAddedRow()
{
    requireOpen();
    // Fails until a row has been added through this set.
    if (lastAdded_.empty()) noCurrentRecord();
    std::vector<Value> row;
    row.reserve(lastAdded_.size());
    for (size_t i = 0; i < lastAdded_.size(); ++i) row.push_back(readValue(table_->def.fields[i], lastAdded_[i]));
    return row;
}

void SqliteRecordset::Close()
{
    // Only this set is closed and its pending edit dropped. The database and any set made from
    // this one stay open.
    abandonPending();
    open_ = false;
}

}  // namespace wb::sqlite
