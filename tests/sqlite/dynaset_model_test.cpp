// The SQLite dynaset against a reference model: a plain list per set, rebuilt
// from a table kept in memory at every question. Random sequences on a small
// table drive both with the same steps (sets made from the table, from a query
// with an order and a criterion, and from a filter; moves, finds, AddNew, Edit,
// Update, Delete, Refresh, transactions, field reads, closing a set or the
// whole database and opening it again) and compare every answer,
// every error number and, after every step, each set's rows meeting a
// criterion (RowsMeeting, which must leave the set as it was), then each open
// set's ends, NoMatch, current row, count, last row added and whole list, and
// the table's rows meeting a criterion (SelectRows).
//
//   WB_MODEL_SEQUENCES  number of sequences (default 2000)
//   WB_MODEL_STEPS      steps per sequence (default 25)
//   WB_MODEL_SEED       seed (default fixed); the seed used is printed
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include <unistd.h>

#include "db_fixture.h"

namespace wb::test {
namespace {

// Reads the variable as a base-10 unsigned number; an unset or empty variable gives the fallback.
// Text that is not a number reads as 0, so WB_MODEL_STEPS="40" gives 40 steps and
// WB_MODEL_STEPS="x" gives none.
unsigned long envNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// ---- the table -------------------------------------------------------------

enum Field { kTail, kDate, kNum, kWeight, kFlag, kFieldCount };
// Indexed by Field: the code turns a name's place in this array into a Field and back, so this
// order must stay that of the enum.
const char* const kNames[kFieldCount] = {"Tail", "Date", "Num", "Weight", "Flag"};

// One table T. Tail holds at most 3 characters, which is why the offer "ABCD" expects
// kFieldTooSmall. There are two indexes: TKey on Tail, Date, Num and TDate on Date.
std::vector<TableDef> modelTables()
{
    return {{"T",
             {{"Tail", FieldType::Text, 3},
              {"Date", FieldType::Date, 0},
              {"Num", FieldType::Long, 0},
              {"Weight", FieldType::Double, 0},
              {"Flag", FieldType::Boolean, 0}},
             {{"TKey", {"Tail", "Date", "Num"}}, {"TDate", {"Date"}}}}};
}

using Values = std::vector<Value>;

// Renders a value for the trace and for the answers compared. Text is quoted so that an empty text
// and Null stay apart, and dates are shown as #ISO date#.
std::string show(const Value& v)
{
    if (v.isNull()) return "Null";
    if (v.isDate()) return "#" + formatIsoDate(v.toDate()) + "#";
    if (v.isText()) return "\"" + v.toText() + "\"";
    return v.displayText();
}

// An answer: a value or an error number.
struct Answer {
    // 0 for an answer with a value. On an error the text stays empty, so two errors are equal
    // exactly when their numbers are.
    int error = 0;
    std::string text;
    bool operator==(const Answer&) const = default;
};

// Turns a RuntimeError into its error number so that engine and model failures compare by number
// alone; any other exception is not caught here.
Answer answerOf(const std::function<std::string()>& f)
{
    try {
        return {0, f()};
    } catch (const RuntimeError& e) {
        return {e.number(), ""};
    }
}

// Shows the error number when there is one, else the text.
std::ostream& operator<<(std::ostream& out, const Answer& a)
{
    return a.error ? out << "error " << a.error : out << a.text;
}

// Text compares as the table's columns do: ASCII letters without case.
int compareText(const std::string& a, const std::string& b)
{
    // Compares the common prefix letter by letter without case, then the shorter string sorts
    // first: "ab" and "AB" give 0, and "A" against "AB" gives -1.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Order of two stored values of one field: no value first.
int compareStored(const Value& a, const Value& b)
{
    // A null sorts before any value and two nulls are equal. Otherwise the kind of a decides how
    // both are compared, so both must be of one field.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.isText()) return compareText(a.toText(), b.toText());
    if (a.isDate()) return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    // True sorts before False, so a set ordered by Flag lists its true rows first.
    if (a.isBoolean()) return a.toBool() == b.toBool() ? 0 : (a.toBool() ? -1 : 1);  // True is -1
    return a.toNumber() < b.toNumber() ? -1 : (b.toNumber() < a.toNumber() ? 1 : 0);
}

// The old pattern meaning on ASCII text: * ? # [abc] [!abc], without case.
bool likeMatches(const std::string& text, const std::string& pattern, size_t t = 0, size_t p = 0)
{
    // Matches by recursion on positions: once the pattern is used up, it matches only if the text
    // is used up too.
    if (p == pattern.size()) return t == text.size();
    const char c = pattern[p];
    // '*' tries every split of the rest of the text, from empty to all of it. For example "a*" on
    // "AB": 'a' takes "A" without case, then '*' takes "B".
    if (c == '*') {
        for (size_t k = t; k <= text.size(); ++k)
            if (likeMatches(text, pattern, k, p + 1)) return true;
        return false;
    }
    // Every pattern character other than '*' needs one text character, so an ended text fails
    // here.
    if (t == text.size()) return false;
    const char x = static_cast<char>(std::tolower(static_cast<unsigned char>(text[t])));
    if (c == '?') return likeMatches(text, pattern, t + 1, p + 1);
    if (c == '#') return std::isdigit(static_cast<unsigned char>(x)) && likeMatches(text, pattern, t + 1, p + 1);
    // A bracket class is the characters up to ']', negated by a leading '!'. For example "[!a]*"
    // matches "b" but not "AB".
    if (c == '[') {
        const size_t close = pattern.find(']', p);
        std::string set = pattern.substr(p + 1, close - p - 1);
        const bool negate = !set.empty() && set[0] == '!';
        if (negate) set.erase(0, 1);
        bool in = false;
        for (char s : set) in = in || std::tolower(static_cast<unsigned char>(s)) == x;
        return in != negate && likeMatches(text, pattern, t + 1, close + 1);
    }
    // Any other pattern character is a literal, compared without case.
    return std::tolower(static_cast<unsigned char>(c)) == x && likeMatches(text, pattern, t + 1, p + 1);
}

// One comparison, as the engine gets it and as the model tests it.
struct ModelCondition {
    // The comparison in the form Criteria takes, used for the engine's side.
    Condition engine;
    // Which column of a model row the comparison reads.
    Field field;
    Value stored;  // the criterion's value in the field's terms
    // How the condition is shown in the trace.
    std::string text;
};

// IsNull, IsNotNull and Like are decided first; Like reads the engine's pattern directly and never
// matches a null field. Every other comparison uses the stored value.
bool meets(const Values& row, const ModelCondition& c)
{
    const Value& v = row[c.field];
    switch (c.engine.op) {
    case Compare::IsNull: return v.isNull();
    case Compare::IsNotNull: return !v.isNull();
    case Compare::Like: return !v.isNull() && likeMatches(v.toText(), c.engine.value.toText());
    default: break;
    }
    // A null field meets no ordering or equality comparison, not even NotEqual.
    if (v.isNull()) return false;
    const int k = compareStored(v, c.stored);
    switch (c.engine.op) {
    case Compare::Equal: return k == 0;
    case Compare::NotEqual: return k != 0;
    case Compare::Less: return k < 0;
    case Compare::Greater: return k > 0;
    case Compare::LessOrEqual: return k <= 0;
    case Compare::GreaterOrEqual: return k >= 0;
    default: return false;
    }
}

using ModelCriteria = std::vector<ModelCondition>;

// An empty list of conditions is met by every row.
bool meetsAll(const Values& row, const ModelCriteria& all)
{
    return std::all_of(all.begin(), all.end(), [&](const ModelCondition& c) { return meets(row, c); });
}

// Joins the conditions with And, in the model's order.
Criteria engineCriteria(const ModelCriteria& all)
{
    Criteria c;
    for (const ModelCondition& m : all) c.And(m.engine.field, m.engine.op, m.engine.value);
    return c;
}

// "(all)" for no conditions, else the conditions' texts joined by " And ".
std::string describe(const ModelCriteria& all)
{
    std::string out;
    for (const ModelCondition& m : all) out += (out.empty() ? "" : " And ") + m.text;
    return out.empty() ? "(all)" : out;
}

struct Row {
    // Numbers come from ModelTable::issued and are never given twice, not even after a delete or a
    // rollback.
    long seq;  // table order: rows are numbered as they are added
    Values values;
};

// ---- the model of one dynaset ---------------------------------------------

struct ModelTable {
    std::vector<Row> rows;
    // Only grows. A set's bound and each new row's number come from it.
    long issued = 0;  // the highest row number given so far

    const Row* find(long seq) const
    {
        for (const Row& r : rows)
            if (r.seq == seq) return &r;
        return nullptr;
    }
    // The non-const lookup reuses the const one rather than repeating the loop.
    Row* find(long seq) { return const_cast<Row*>(std::as_const(*this).find(seq)); }
};

// Where a set's cursor stands. Base is a row in the set's sorted part; Added is a row added
// through this set since it was made or refreshed, listed after the sorted part.
struct Place {
    // Places at the ends carry no row.
    enum Kind { BeforeFirst, AfterLast, Base, Added } kind = AfterLast;
    long seq = 0;
    // The key is kept so that a row that changed or left the table still has a position from which
    // next and previous go on.
    Values key;        // Base: the order values when it became current
    size_t added = 0;  // Added: its place among the added rows

    static Place at(Kind k)
    {
        Place p;
        p.kind = k;
        return p;
    }
};

// The model of one dynaset. It sees table rows numbered up to bound_ that meet where_, sorted by
// order_, and then the rows it added itself in adding order. Rows added by other sets after bound_
// stay out until Refresh.
class ModelSet {
public:
    ModelSet(ModelTable& table, ModelCriteria where, std::vector<Field> order, long bound, std::vector<long> added)
        : table_(&table), where_(std::move(where)), order_(std::move(order)), bound_(bound), added_(std::move(added))
    {
        // The first row of the list, or AfterLast (the default Place) when the list is empty.
        place_ = firstPlace();
    }

    // The set's rows as places, in the set's order.
    std::vector<Place> list() const
    {
        // Recomputed at every call from the shared table, so deletes and edits made through any
        // set or DeleteRows show at once. For example, with order Tail, row 1 "b", row 2 "A", and
        // row 4 added through this set, the list is 2, 1, 4.
        std::vector<const Row*> base;
        for (const Row& r : table_->rows)
            if (r.seq <= bound_ && meetsAll(r.values, where_)) base.push_back(&r);
        std::stable_sort(base.begin(), base.end(),
                         [&](const Row* a, const Row* b) { return before(keyOf(*a), a->seq, keyOf(*b), b->seq); });
        std::vector<Place> out;
        for (const Row* r : base) out.push_back(Place{Place::Base, r->seq, keyOf(*r), 0});
        // Added rows are listed whether or not they meet where_, and skipped once they are gone
        // from the table.
        for (size_t i = 0; i < added_.size(); ++i)
            if (table_->find(added_[i])) out.push_back(Place{Place::Added, added_[i], {}, i});
        return out;
    }

    // Cleared by Close or by closing the database; every later call on the set then gives
    // kObjectClosed.
    bool open = true;
    Place place_;
    bool noMatch = false;
    // Whether an AddNew or Edit buffer is waiting for Update.
    enum class Pending { None, Adding, Editing } pending = Pending::None;
    Values buffer;
    // The fields set since AddNew or Edit. An Update of an edit writes these only.
    std::vector<bool> dirty;
    // The row the pending Edit will write, kept apart from the cursor.
    long editSeq = 0;
    ModelCriteria filter;
    std::optional<Values> lastAdded;  // as the last Update of a new row stored it

    // Answers, as the engine should give them.
    void requireOpen() const
    {
        if (!open) throw RuntimeError(dberr::kObjectClosed, "closed");
    }
    bool isBOF() const
    {
        requireOpen();
        // An empty set at AfterLast is also at BOF, so a set with no rows answers true to both BOF
        // and EOF.
        return place_.kind == Place::BeforeFirst || (place_.kind == Place::AfterLast && list().empty());
    }
    bool isEOF() const
    {
        requireOpen();
        return place_.kind == Place::AfterLast || (place_.kind == Place::BeforeFirst && list().empty());
    }
    const Row& currentRow() const
    {
        requireOpen();
        // At either end there is no current row. A place whose row left the table (deleted through
        // any set, DeleteRows or a rollback) gives kRecordDeleted instead.
        if (place_.kind == Place::BeforeFirst || place_.kind == Place::AfterLast)
            throw RuntimeError(dberr::kNoCurrentRecord, "no current");
        const Row* r = table_->find(place_.seq);
        if (!r) throw RuntimeError(dberr::kRecordDeleted, "deleted");
        return *r;
    }
    Value field(Field f) const
    {
        requireOpen();
        // While an AddNew or Edit is pending, reads come from the buffer, so a new row's values
        // show before Update.
        if (pending != Pending::None) return buffer[f];
        return currentRow().values[f];
    }
    long count() const
    {
        requireOpen();
        return static_cast<long>(list().size());
    }

    void moveToEnd(bool last)
    {
        requireOpen();
        pending = Pending::None;
        std::vector<Place> all = list();
        // An empty set resets the cursor to AfterLast before it gives kNoCurrentRecord.
        if (all.empty()) {
            place_ = Place{};
            throw RuntimeError(dberr::kNoCurrentRecord, "empty");
        }
        place_ = last ? all.back() : all.front();
    }
    void moveNext()
    {
        // Fails at EOF; otherwise it moves to the first place after the current one, which is
        // found by its saved key even when that row is gone, or to AfterLast.
        if (isEOF()) throw RuntimeError(dberr::kNoCurrentRecord, "at end");
        pending = Pending::None;
        std::optional<Place> p = next(place_, nullptr);
        place_ = p ? *p : Place::at(Place::AfterLast);
    }
    void movePrevious()
    {
        if (isBOF()) throw RuntimeError(dberr::kNoCurrentRecord, "at start");
        pending = Pending::None;
        std::optional<Place> p = previous(place_, nullptr);
        place_ = p ? *p : Place::at(Place::BeforeFirst);
    }
    // From is the end a FindFirst or FindLast starts beyond; FindNext and FindPrevious start at
    // the cursor. When nothing qualifies the cursor stays and noMatch is set.
    void find(bool forward, Place::Kind from, const ModelCriteria& c, bool fromHere)
    {
        requireOpen();
        pending = Pending::None;
        const Place start = fromHere ? place_ : Place::at(from);
        std::optional<Place> p = forward ? next(start, &c) : previous(start, &c);
        noMatch = !p;
        if (p) place_ = *p;
    }
    // The new row starts with every field null. The cursor does not move.
    void addNew()
    {
        requireOpen();
        buffer.assign(kFieldCount, Value::null());
        dirty.assign(kFieldCount, false);
        pending = Pending::Adding;
    }
    // The pending state is cleared before the current row is read, so an Edit with no current row
    // fails and leaves no edit pending.
    void edit()
    {
        requireOpen();
        pending = Pending::None;
        buffer = currentRow().values;
        dirty.assign(kFieldCount, false);
        editSeq = place_.seq;
        pending = Pending::Editing;
    }
    void setField(Field f, const Value& stored)
    {
        requireOpen();
        if (pending == Pending::None) throw RuntimeError(dberr::kUpdateWithoutEdit, "no edit");
        buffer[f] = stored;
        dirty[f] = true;
    }
    // A new row takes the next number, goes to the end of the table and to this set's added rows,
    // so it shows last in this set only. The cursor stays where it was.
    void update()
    {
        requireOpen();
        if (pending == Pending::None) throw RuntimeError(dberr::kUpdateWithoutEdit, "no edit");
        if (pending == Pending::Adding) {
            table_->rows.push_back(Row{++table_->issued, buffer});
            added_.push_back(table_->issued);
            lastAdded = buffer;
            pending = Pending::None;
            return;
        }
        pending = Pending::None;
        // An Edit that set no field writes nothing, and so gives no error even when its row is
        // gone.
        if (std::find(dirty.begin(), dirty.end(), true) == dirty.end()) return;
        Row* r = table_->find(editSeq);
        if (!r) throw RuntimeError(dberr::kRecordDeleted, "deleted");
        for (int f = 0; f < kFieldCount; ++f)
            if (dirty[f]) r->values[f] = buffer[f];
        // The saved key follows the row's new values, so moves go on from its new place in the
        // order.
        if (place_.kind == Place::Base && place_.seq == editSeq) place_.key = keyOf(*r);
    }
    void cancelUpdate()
    {
        requireOpen();
        pending = Pending::None;
    }
    void deleteCurrent()
    {
        requireOpen();
        pending = Pending::None;
        // The row leaves the table but the cursor keeps its place, so reading the current row then
        // gives kRecordDeleted while moves still work from the saved key.
        const Row& r = currentRow();
        const long seq = r.seq;
        std::erase_if(table_->rows, [&](const Row& x) { return x.seq == seq; });
    }
    // Sees every row given out so far: rows added through the set become ordinary sorted rows.
    // NoMatch is cleared and the cursor goes to the first row.
    void refresh()
    {
        requireOpen();
        pending = Pending::None;
        bound_ = table_->issued;
        added_.clear();
        noMatch = false;
        place_ = firstPlace();
    }
    // The narrower set keeps the order and the bound, adds the filter to the criteria, and keeps
    // as added only those added rows that still exist and meet the filter.
    ModelSet narrowed() const
    {
        requireOpen();
        std::vector<long> kept;
        for (long seq : added_) {
            const Row* r = table_->find(seq);
            if (r && meetsAll(r->values, filter)) kept.push_back(seq);
        }
        ModelCriteria where = where_;
        where.insert(where.end(), filter.begin(), filter.end());
        return ModelSet(*table_, where, order_, bound_, kept);
    }

private:
    // The set's order values of a row, in the set's order.
    Values keyOf(const Row& r) const
    {
        Values key;
        for (Field f : order_) key.push_back(r.values[f]);
        return key;
    }
    // Rows are ordered by the order values, then by number, so a set with no order lists rows in
    // table order.
    static bool before(const Values& a, long aSeq, const Values& b, long bSeq)
    {
        for (size_t i = 0; i < a.size(); ++i) {
            const int k = compareStored(a[i], b[i]);
            if (k != 0) return k < 0;
        }
        return aSeq < bSeq;
    }
    // Whether list place p stands after the place `from` (which may be a row
    // that left the list).
    static bool after(const Place& p, const Place& from)
    {
        switch (from.kind) {
        case Place::BeforeFirst: return true;
        case Place::AfterLast: return false;
        // From a sorted row, every added row comes after it, and a sorted row comes after it when
        // it sorts later than the saved key.
        case Place::Base: return p.kind == Place::Added || before(from.key, from.seq, p.key, p.seq);
        // From an added row, only rows added later come after it.
        case Place::Added: return p.kind == Place::Added && p.added > from.added;
        }
        return false;
    }
    static bool beforePlace(const Place& p, const Place& from)
    {
        switch (from.kind) {
        case Place::BeforeFirst: return false;
        case Place::AfterLast: return true;
        // From a sorted row, only sorted rows that sort earlier come before it.
        case Place::Base: return p.kind == Place::Base && before(p.key, p.seq, from.key, from.seq);
        // From an added row, every sorted row and every earlier added row come before it.
        case Place::Added: return p.kind == Place::Base || p.added < from.added;
        }
        return false;
    }
    // No criteria means every place qualifies. Places come from list(), so their rows exist.
    bool qualifies(const Place& p, const ModelCriteria* c) const
    {
        return !c || meetsAll(table_->find(p.seq)->values, *c);
    }
    // The first place in list order that lies after from and qualifies.
    std::optional<Place> next(const Place& from, const ModelCriteria* c) const
    {
        for (const Place& p : list())
            if (after(p, from) && qualifies(p, c)) return p;
        return std::nullopt;
    }
    // Scans the list backwards for the nearest qualifying place before from.
    std::optional<Place> previous(const Place& from, const ModelCriteria* c) const
    {
        std::vector<Place> all = list();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (beforePlace(*it, from) && qualifies(*it, c)) return *it;
        return std::nullopt;
    }
    Place firstPlace() const
    {
        std::vector<Place> all = list();
        return all.empty() ? Place{} : all.front();
    }

    // Shared with the Sequence and with every other set, as one table.
    ModelTable* table_;
    ModelCriteria where_;
    std::vector<Field> order_;
    // The highest row number this set sees among rows it did not add.
    long bound_;
    // Numbers of rows added through this set, in adding order.
    std::vector<long> added_;
};

// ---- the random sequences --------------------------------------------------

// A value offered to a field: what the engine gets, and what it stores or the
// error it gives.
struct Offer {
    // What setField is given.
    Value given;
    // What the engine should keep. It has no meaning for an offer that carries an error.
    Value stored;
    // The error number the engine should give, or 0.
    int error = 0;
};

// The values each field is offered. Text forms of dates and numbers must convert: "03-02-2004"
// stores March 2, "" stores null, and 2.5 stores 2 in the Long field.
std::vector<Offer> offersFor(Field f)
{
    const Value null = Value::null();
    switch (f) {
    case kTail:
        return {{null, null}, {"A", "A"}, {"a", "a"}, {"b", "b"}, {"AB", "AB"}, {"C", "C"},
                {"ABCD", null, dberr::kFieldTooSmall}};
    case kDate:
        return {{null, null},
                {Date{2004, 3, 1}, Date{2004, 3, 1}},
                {Date{2004, 3, 2}, Date{2004, 3, 2}},
                {"3/3/2004", Date{2004, 3, 3}},
                {"03-02-2004", Date{2004, 3, 2}},
                {"", null},
                {"xyz", null, dberr::kDataTypeConversion}};
    case kNum:
        return {{null, null}, {0, 0}, {1, 1}, {2, 2}, {"2", 2}, {2.5, 2}, {"q", null, dberr::kDataTypeConversion}};
    case kWeight: return {{null, null}, {1.5, 1.5}, {-2, -2}, {10, 10}};
    case kFlag: return {{null, null}, {Value::boolean(true), Value::boolean(true)}, {Value::boolean(false), Value::boolean(false)}};
    default: return {};
    }
}

class Sequence {
public:
    // side_ is seeded from a copy of random, so the main generator is not advanced. Mixing in a
    // constant gives it a stream different from the main one.
    Sequence(std::mt19937& random, const std::string& file, std::ostream& trace)
        : random_(random), file_(file), trace_(trace)
    {
        std::mt19937 copy = random;
        side_.seed(copy() ^ 0x9E3779B9u);
    }

    // Runs `steps` steps; false at the first difference (described in trace).
    bool run(int steps)
    {
        // The table is made by another connection first, so the connection opened here has not
        // seen the rows given out. A run stops at the first step that shows a difference.
        makeTable();
        db_ = engine_->OpenDatabase(file_);
        for (step_ = 1; step_ <= steps; ++step_) {
            oneStep();
            if (!same_ || !compareAll()) return false;
        }
        db_->Close();
        return true;
    }

private:
    static constexpr int kSlots = 3;

    // Draws from whichever generator draw_ points at, taken modulo n: pick(3) gives 0, 1 or 2.
    unsigned pick(unsigned n) { return (*draw_)() % n; }
    // True for percent of the 100 possible picks: chance(30) for 30 of them.
    bool chance(unsigned percent) { return pick(100) < percent; }

    // A table of a few rows made and closed by another connection, so that
    // this one starts without knowing the rows already given out.
    void makeTable()
    {
        // The same file serves every sequence, so the one before must go.
        std::filesystem::remove(file_);
        auto db = engine_->CreateDatabase(file_, modelTables());
        auto rs = db->CreateDynaset("T");
        // 0 to 6 rows.
        const unsigned n = pick(7);
        for (unsigned i = 0; i < n; ++i) {
            rs->AddNew();
            Values values;
            for (int f = 0; f < kFieldCount; ++f) {
                std::vector<Offer> offers = offersFor(static_cast<Field>(f));
                // Refused offers are dropped when making the table, so every row it makes is
                // stored.
                std::erase_if(offers, [](const Offer& o) { return o.error != 0; });
                const Offer& o = offers[pick(static_cast<unsigned>(offers.size()))];
                rs->setField(kNames[f], o.given);
                values.push_back(o.stored);
            }
            rs->Update();
            // The model numbers rows as the engine should, 1, 2, 3 in adding order.
            model_.rows.push_back(Row{++model_.issued, values});
        }
        // The newest rows deleted: their numbers are not seen by the next connection.
        while (!model_.rows.empty() && chance(30)) {
            rs->MoveLast();
            rs->Delete();
            model_.rows.pop_back();
        }
        db->Close();
    }

    // Picks one of the five fields, then an operator and a value. The value is held both as the
    // engine is given it and in the field's terms for the model.
    ModelCondition condition()
    {
        ModelCondition c;
        switch (pick(5)) {
        case 0: {
            c.field = kTail;
            static const Compare ops[] = {Compare::Equal, Compare::NotEqual, Compare::Less,   Compare::Greater,
                                          Compare::Like,  Compare::Like,     Compare::IsNull, Compare::IsNotNull};
            c.engine.op = ops[pick(std::size(ops))];
            if (c.engine.op == Compare::Like) {
                // Like keeps no stored value; meets reads the pattern itself.
                static const char* patterns[] = {"a*", "*B", "?", "[ab]*", "[!a]*", "A"};
                c.engine.value = patterns[pick(std::size(patterns))];
            } else {
                static const char* texts[] = {"A", "b", "AB", "c"};
                c.engine.value = texts[pick(std::size(texts))];
                c.stored = c.engine.value;
            }
            break;
        }
        case 1: {
            c.field = kDate;
            static const Compare ops[] = {Compare::Equal, Compare::Less, Compare::GreaterOrEqual, Compare::IsNull};
            c.engine.op = ops[pick(std::size(ops))];
            const int day = 1 + static_cast<int>(pick(3));
            c.stored = Date{2004, 3, day};
            // The same day is given either as a date or as text such as "3/2/2004", so the engine
            // must convert it to March 2.
            c.engine.value = chance(50) ? c.stored : Value("3/" + std::to_string(day) + "/2004");
            break;
        }
        case 2: {
            c.field = kNum;
            static const Compare ops[] = {Compare::Equal, Compare::LessOrEqual, Compare::Greater, Compare::IsNull};
            c.engine.op = ops[pick(std::size(ops))];
            c.engine.value = c.stored = static_cast<int>(pick(3));
            break;
        }
        case 3: {
            c.field = kWeight;
            static const Compare ops[] = {Compare::Equal, Compare::Greater, Compare::IsNotNull};
            c.engine.op = ops[pick(std::size(ops))];
            c.engine.value = c.stored = chance(50) ? 1.5 : 10.0;
            break;
        }
        default: {
            c.field = kFlag;
            // IsNull still carries a value, which meets ignores.
            c.engine.op = chance(70) ? Compare::Equal : Compare::IsNull;
            c.engine.value = c.stored = Value::boolean(chance(50));
            break;
        }
        }
        c.engine.field = kNames[c.field];
        // The operator is shown by its number.
        c.text = std::string(kNames[c.field]) + " op" + std::to_string(static_cast<int>(c.engine.op)) + " " +
                 show(c.engine.value);
        return c;
    }

    ModelCriteria criteria(unsigned most)
    {
        ModelCriteria all;
        // Up to most conditions: criteria(2) gives 0, 1 or 2.
        const unsigned n = pick(most + 1);
        for (unsigned i = 0; i < n; ++i) all.push_back(condition());
        return all;
    }

    // Drawn from the side generator, so the steps of a sequence stay the
    // same whatever the comparisons after them draw.
    template <class Draw>
    auto sideDraw(Draw draw)
    {
        // The result's type is whatever draw returns; draw_ goes back to the main generator
        // afterwards.
        draw_ = &side_;
        auto drawn = draw();
        draw_ = &random_;
        return drawn;
    }

    // The fields asked of RowsMeeting: all, a few in another order, or an
    // unknown one among them.
    std::vector<std::string> someFields()
    {
        // Case 2 asks for no fields, and the last case names a field the table lacks, which must
        // give kItemNotFound.
        std::vector<std::string> names(std::begin(kNames), std::end(kNames));
        switch (pick(4)) {
        case 0: return names;
        case 1: return {kNames[kNum], kNames[kTail]};
        case 2: return {};
        default: return {kNames[kDate], "Nope"};
        }
    }

    // The model's fields by name, as the engine looks them up.
    static std::vector<Field> fieldsNamed(const std::vector<std::string>& fields)
    {
        // Names must match exactly; the first unknown one throws kItemNotFound before any row is
        // read.
        std::vector<Field> asked;
        for (const std::string& name : fields) {
            const auto* found = std::find(std::begin(kNames), std::end(kNames), name);
            if (found == std::end(kNames)) throw RuntimeError(dberr::kItemNotFound, "no field");
            asked.push_back(static_cast<Field>(found - std::begin(kNames)));
        }
        return asked;
    }

    // The rows of set k meeting a criterion, as RowsMeeting gives them and as
    // the model lists them; the set is compared after, so a move shows.
    void compareRowsMeeting(int k)
    {
        // Both draws come from the side generator, so these comparisons leave the main stream of
        // steps as it was.
        const ModelCriteria c = sideDraw([&] { return criteria(2); });
        const std::vector<std::string> fields = sideDraw([&] { return someFields(); });
        auto text = [&](const std::vector<Value>& row) {
            std::string out = "(";
            for (const Value& v : row) out += show(v) + ",";
            return out + ")";
        };
        check("slot " + std::to_string(k) + " RowsMeeting " + describe(c), answerOf([&] {
                  std::string out;
                  for (const std::vector<Value>& row : sets_[k]->RowsMeeting(engineCriteria(c), fields))
                      out += text(row);
                  return out;
              }),
              answerOf([&] {
                  const ModelSet& m = *models_[k];
                  // The model fails as closed before it looks at the field names, so a closed set
                  // with an unknown field gives kObjectClosed.
                  m.requireOpen();
                  const std::vector<Field> asked = fieldsNamed(fields);
                  std::string out;
                  // Rows come in the set's list order, each reduced to the asked fields in the
                  // asked order.
                  for (const Place& p : m.list()) {
                      const Values& values = model_.find(p.seq)->values;
                      if (!meetsAll(values, c)) continue;
                      std::vector<Value> row;
                      for (Field f : asked) row.push_back(values[f]);
                      out += text(row);
                  }
                  return out;
              }));
    }

    // The table's rows meeting a criterion and, for each of two more, each
    // narrowing the one before, the set's rows among them as RowsMeeting of
    // all three so far would list them; the
    // table's rows are compared in sorted order, as their order is the set's
    // for its own rows only.
    void compareTableRowsMeeting(int k)
    {
        const ModelCriteria c = sideDraw([&] { return criteria(2); });
        // Two more criteria, of up to 2 and up to 1 conditions; the second list must meet both.
        const std::vector<ModelCriteria> within = sideDraw([&] {
            return std::vector<ModelCriteria>{criteria(2), criteria(1)};
        });
        const std::vector<std::string> fields = sideDraw([&] { return someFields(); });
        auto text = [&](const std::vector<Value>& row) {
            std::string out = "(";
            for (const Value& v : row) out += show(v) + ",";
            return out + ")";
        };
        // Table rows are sorted as text before they are joined, so their order does not count. The
        // within lists keep the set's order.
        auto answer = [&](std::vector<std::string> table, const std::vector<std::string>& lists) {
            std::sort(table.begin(), table.end());
            std::string out = "table:";
            for (const std::string& row : table) out += row;
            for (const std::string& list : lists) out += " within:" + list;
            return out;
        };
        std::string name = "slot " + std::to_string(k) + " TableRowsMeeting " + describe(c);
        for (const ModelCriteria& w : within) name += " | " + describe(w);
        check(name, answerOf([&] {
                  std::vector<Criteria> engineWithin;
                  for (const ModelCriteria& w : within) engineWithin.push_back(engineCriteria(w));
                  const Recordset::TableRows got = sets_[k]->TableRowsMeeting(engineCriteria(c), fields, engineWithin);
                  std::vector<std::string> table, lists;
                  for (const std::vector<Value>& row : got.rows) table.push_back(text(row));
                  // Each within list holds indexes into got.rows, turned here into the rows'
                  // texts.
                  for (const std::vector<std::size_t>& places : got.setRowsWithin) {
                      std::string& list = lists.emplace_back();
                      for (std::size_t i : places) list += text(got.rows.at(i));
                  }
                  return answer(table, lists);
              }),
              answerOf([&] {
                  const ModelSet& m = *models_[k];
                  m.requireOpen();
                  const std::vector<Field> asked = fieldsNamed(fields);
                  auto rowText = [&](const Values& values) {
                      std::vector<Value> row;
                      for (Field f : asked) row.push_back(values[f]);
                      return text(row);
                  };
                  std::vector<std::string> table, lists;
                  // Every table row meeting c, in or out of the set, including rows beyond its
                  // bound.
                  for (const Row& r : model_.rows)
                      if (meetsAll(r.values, c)) table.push_back(rowText(r.values));
                  for (std::size_t w = 0; w < within.size(); ++w) {
                      std::string& list = lists.emplace_back();
                      for (const Place& p : m.list()) {
                          const Values& values = model_.find(p.seq)->values;
                          bool meetsWithin = true;
                          // List w takes rows meeting c and every within criterion up to w.
                          for (std::size_t v = 0; v <= w; ++v) meetsWithin = meetsWithin && meetsAll(values, within[v]);
                          if (meetsAll(values, c) && meetsWithin) list += rowText(values);
                      }
                  }
                  return answer(table, lists);
              }));
    }

    // Makes a set in slot k, on the engine and in the model.
    void createSet(int k)
    {
        // In 70 of 100 sets, an order and criteria are drawn. The criteria are empty 60 times in
        // 100, else up to 2 conditions; the rest take the whole table in table order.
        RecordSource source("T");
        std::vector<Field> order;
        ModelCriteria where;
        if (chance(70)) {
            static const std::vector<std::vector<Field>> orders = {
                {}, {kDate}, {kTail}, {kTail, kDate}, {kNum}, {kWeight, kTail}, {kFlag, kNum}};
            order = orders[pick(static_cast<unsigned>(orders.size()))];
            for (Field f : order) source.OrderBy(kNames[f]);
            where = criteria(chance(60) ? 0 : 2);
            source.Where(engineCriteria(where));
        }
        note("slot " + std::to_string(k) + " := CreateDynaset(" + describe(where) + ", order " +
             std::to_string(order.size()) + " fields)");
        sets_[k] = db_->CreateDynaset(source);
        // The new model sees every row given out so far and has added nothing yet.
        models_[k].emplace(model_, where, order, model_.issued, std::vector<long>{});
    }

    // Each step is noted in the trace, so a failing sequence can be read back.
    void note(const std::string& what) { trace_ << "  step " << step_ << ": " << what << "\n"; }

    // Runs one operation on both and compares what they answer.
    void both(const std::string& what, const std::function<std::string()>& onEngine,
              const std::function<std::string()>& onModel)
    {
        // The engine runs first, then the model. A difference only marks the sequence, which run
        // ends after this step's comparisons.
        note(what);
        const Answer e = answerOf(onEngine);
        const Answer m = answerOf(onModel);
        if (!(e == m)) {
            trace_ << "  DIFFERENCE at " << what << ": engine " << e << ", model " << m << "\n";
            same_ = false;
        }
    }

    void oneStep()
    {
        // A slot never used, or 4 times in 100, gets a new set. Otherwise r below picks the
        // operation by share: moves 23, finds 13, AddNew 10, Edit 6, setField 14, Update 10, and
        // the rest rarer.
        const int k = static_cast<int>(pick(kSlots));
        if (!sets_[k] || chance(4)) {
            createSet(k);
            return;
        }
        Recordset& rs = *sets_[k];
        ModelSet& m = *models_[k];
        const std::string s = "slot " + std::to_string(k) + " ";
        const unsigned r = pick(100);
        // Wraps an action that returns nothing into one that answers an empty string.
        auto ok = [](auto f) {
            return [f] {
                f();
                return std::string();
            };
        };
        if (r < 8) {
            both(s + "MoveNext", ok([&] { rs.MoveNext(); }), ok([&] { m.moveNext(); }));
        } else if (r < 14) {
            both(s + "MovePrevious", ok([&] { rs.MovePrevious(); }), ok([&] { m.movePrevious(); }));
        } else if (r < 19) {
            both(s + "MoveFirst", ok([&] { rs.MoveFirst(); }), ok([&] { m.moveToEnd(false); }));
        } else if (r < 23) {
            both(s + "MoveLast", ok([&] { rs.MoveLast(); }), ok([&] { m.moveToEnd(true); }));
        } else if (r < 36) {
            // FindNext and FindPrevious search from the current place; FindFirst and FindLast
            // start beyond the ends.
            const ModelCriteria c = criteria(2);
            const int how = static_cast<int>(pick(4));
            static const char* names[] = {"FindFirst", "FindLast", "FindNext", "FindPrevious"};
            const Criteria ec = engineCriteria(c);
            both(s + names[how] + " " + describe(c),
                 ok([&] {
                     if (how == 0) rs.FindFirst(ec);
                     if (how == 1) rs.FindLast(ec);
                     if (how == 2) rs.FindNext(ec);
                     if (how == 3) rs.FindPrevious(ec);
                 }),
                 ok([&] {
                     if (how == 0) m.find(true, Place::BeforeFirst, c, false);
                     if (how == 1) m.find(false, Place::AfterLast, c, false);
                     if (how == 2) m.find(true, Place::BeforeFirst, c, true);
                     if (how == 3) m.find(false, Place::AfterLast, c, true);
                 }));
        } else if (r < 46) {
            both(s + "AddNew", ok([&] { rs.AddNew(); }), ok([&] { m.addNew(); }));
        } else if (r < 52) {
            both(s + "Edit", ok([&] { rs.Edit(); }), ok([&] { m.edit(); }));
        } else if (r < 66) {
            // The model checks for a pending edit before the offer's own error, so setField
            // without AddNew or Edit gives kUpdateWithoutEdit even for a value that cannot
            // convert.
            const Field f = static_cast<Field>(pick(kFieldCount));
            std::vector<Offer> offers = offersFor(f);
            const Offer o = offers[pick(static_cast<unsigned>(offers.size()))];
            both(s + "setField " + kNames[f] + " " + show(o.given), ok([&] { rs.setField(kNames[f], o.given); }),
                 ok([&] {
                     m.requireOpen();
                     if (m.pending == ModelSet::Pending::None)
                         throw RuntimeError(dberr::kUpdateWithoutEdit, "no edit");
                     if (o.error) throw RuntimeError(o.error, "refused");
                     m.setField(f, o.stored);
                 }));
        } else if (r < 76) {
            both(s + "Update", ok([&] { rs.Update(); }), ok([&] { m.update(); }));
        } else if (r < 78) {
            both(s + "CancelUpdate", ok([&] { rs.CancelUpdate(); }), ok([&] { m.cancelUpdate(); }));
        } else if (r < 85) {
            both(s + "Delete", ok([&] { rs.Delete(); }), ok([&] { m.deleteCurrent(); }));
        } else if (r < 88) {
            both(s + "Refresh", ok([&] { rs.Refresh(); }), ok([&] { m.refresh(); }));
        } else if (r < 92) {
            // A narrower set from this one's filter, into another slot.
            const int to = (k + 1 + static_cast<int>(pick(kSlots - 1))) % kSlots;
            const ModelCriteria c = criteria(2);
            std::shared_ptr<Recordset> made;
            std::optional<ModelSet> madeModel;
            both(s + "filter " + describe(c) + ", CreateDynaset into slot " + std::to_string(to),
                 ok([&] {
                     rs.setFilter(engineCriteria(c));
                     made = rs.CreateDynaset();
                 }),
                 ok([&] {
                     m.requireOpen();
                     m.filter = c;
                     madeModel.emplace(m.narrowed());
                 }));
            // The slot changes only when both sides made a set; if only one did, the step already
            // shows a difference.
            if (made && madeModel) {
                sets_[to] = made;
                models_[to] = madeModel;
            }
        } else if (r < 93) {
            const ModelCriteria c = criteria(1);
            // Both sides answer with the number of rows deleted; the model deletes from the table
            // itself, as every set sees it.
            both("DeleteRows " + describe(c), [&] { return std::to_string(db_->DeleteRows("T", engineCriteria(c))); },
                 [&] {
                     return std::to_string(std::erase_if(
                         model_.rows, [&](const Row& row) { return meetsAll(row.values, c); }));
                 });
        } else if (r < 96) {
            // Each BeginTrans saves a copy of the rows, so nested transactions stack.
            both("BeginTrans", ok([&] { db_->BeginTrans(); }), ok([&] { saved_.push_back(model_.rows); }));
        } else if (r < 98) {
            both("CommitTrans", ok([&] { db_->CommitTrans(); }), ok([&] {
                     if (saved_.empty()) throw RuntimeError(dberr::kNoTransaction, "none");
                     saved_.pop_back();
                 }));
        } else if (r < 99) {
            both("Rollback", ok([&] { db_->Rollback(); }), ok([&] {
                     if (saved_.empty()) throw RuntimeError(dberr::kNoTransaction, "none");
                     // Rollback restores the rows as at the matching BeginTrans. issued is not
                     // restored, so numbers given out inside stay used.
                     model_.rows = saved_.back();
                     saved_.pop_back();
                 }));
        } else if (chance(50)) {
            both(s + "Close", ok([&] { rs.Close(); }), ok([&] { m.open = false; }));
        } else {
            // The program run ends and a new one opens the file: an open
            // transaction is undone, every set closed, and the new connection
            // knows nothing of the row ids given out before.
            both("close the database and open it again", ok([&] {
                     db_->Close();
                     db_ = engine_->OpenDatabase(file_);
                 }),
                 ok([&] {
                     // The front copy is the table before the outermost open transaction. Every
                     // model is closed, while the engine's sets stay in their slots to be compared
                     // as closed.
                     if (!saved_.empty()) model_.rows = saved_.front();
                     saved_.clear();
                     for (auto& m : models_)
                         if (m) m->open = false;
                 }));
        }
    }

    // Every open set's ends, NoMatch, current row and count, and its whole list
    // walked on a copy made through an empty filter.
    bool compareAll()
    {
        // Closed sets are still compared, so each answer must be the closed error. Their rows are
        // not walked.
        for (int k = 0; k < kSlots; ++k) {
            if (!sets_[k]) continue;
            compareRowsMeeting(k);
            compareTableRowsMeeting(k);
            Recordset& rs = *sets_[k];
            const ModelSet& m = *models_[k];
            const std::string s = "slot " + std::to_string(k) + " ";
            auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
            check(s + "BOF", answerOf([&] { return yes(rs.IsBOF()); }), answerOf([&] { return yes(m.isBOF()); }));
            check(s + "EOF", answerOf([&] { return yes(rs.IsEOF()); }), answerOf([&] { return yes(m.isEOF()); }));
            check(s + "NoMatch", answerOf([&] { return yes(rs.NoMatch()); }),
                  answerOf([&] { m.requireOpen(); return yes(m.noMatch); }));
            for (int f = 0; f < kFieldCount; ++f) {
                check(s + "field " + kNames[f], answerOf([&] { return show(rs.field(kNames[f])); }),
                      answerOf([&] { return show(m.field(static_cast<Field>(f))); }));
            }
            check(s + "RecordCount", answerOf([&] { return std::to_string(rs.RecordCount()); }),
                  answerOf([&] { return std::to_string(m.count()); }));
            check(s + "lastAddedRow", answerOf([&] { return rowText(rs.lastAddedRow()); }), answerOf([&] {
                      m.requireOpen();
                      if (!m.lastAdded) throw RuntimeError(dberr::kNoCurrentRecord, "none added");
                      return rowText(*m.lastAdded);
                  }));
            if (!m.open) continue;
            check(s + "rows", answerOf([&] { return engineList(rs); }), answerOf([&] { return modelList(m); }));
            // The first slot that differs ends the comparisons.
            if (!same_) return false;
        }
        // The whole table in table order, walked on a fresh set with no copy.
        check("table", answerOf([&] {
                  auto all = db_->CreateDynaset("T");
                  std::string out = engineList(*all, false);
                  all->Close();
                  return out;
              }),
              answerOf([&] {
                  std::string out;
                  for (const Row& r : model_.rows) out += rowText(r.values);
                  return out;
              }));
        compareSelectRows();
        return same_;
    }

    // The table's rows meeting a criterion, as the database's select query
    // gives them and as the model holds them, in table order.
    void compareSelectRows()
    {
        const ModelCriteria c = sideDraw([&] { return criteria(2); });
        check("SelectRows " + describe(c), answerOf([&] {
                  std::string out;
                  for (const Values& row : db_->SelectRows("T", engineCriteria(c))) out += rowText(row);
                  return out;
              }),
              answerOf([&] {
                  std::string out;
                  for (const Row& r : model_.rows)
                      if (meetsAll(r.values, c)) out += rowText(r.values);
                  return out;
              }));
    }

    static std::string rowText(const Values& v)
    {
        std::string out = "(";
        for (const Value& x : v) out += show(x) + ",";
        return out + ")";
    }

    // The rows of a set, read through a copy with no filter, so that the set
    // itself does not move.
    static std::string engineList(Recordset& rs, bool copy = true)
    {
        // A set's CreateDynaset uses its filter, as the filter step relies on, so the filter is
        // emptied for the copy and then put back.
        std::shared_ptr<Recordset> walk;
        Recordset* r = &rs;
        if (copy) {
            Criteria keep = rs.filter();
            rs.setFilter(Criteria());
            walk = rs.CreateDynaset();
            rs.setFilter(keep);
            r = walk.get();
        }
        std::string out;
        // A copy at BeforeFirst is moved onto its first row before the walk.
        if (!r->IsEOF() && r->IsBOF()) r->MoveNext();
        while (!r->IsEOF()) {
            Values v;
            for (int f = 0; f < kFieldCount; ++f) v.push_back(r->field(kNames[f]));
            out += rowText(v);
            r->MoveNext();
        }
        if (walk) walk->Close();
        return out;
    }

    std::string modelList(const ModelSet& m) const
    {
        std::string out;
        // Every place in the list is a row of the table, so the lookup finds it.
        for (const Place& p : m.list()) out += rowText(model_.find(p.seq)->values);
        return out;
    }

    void check(const std::string& what, const Answer& e, const Answer& m)
    {
        // Records the difference but goes on, so one step's trace shows every answer that differs.
        if (e == m) return;
        trace_ << "  DIFFERENCE in " << what << ": engine " << e << ", model " << m << "\n";
        same_ = false;
    }

    // The test's generator for this sequence; its draws decide the steps.
    std::mt19937& random_;
    std::mt19937 side_;
    // Points at side_ only inside sideDraw.
    std::mt19937* draw_ = &random_;
    std::string file_;
    std::ostream& trace_;
    // A new engine for each sequence.
    std::unique_ptr<DatabaseEngine> engine_ = makeSqliteEngine();
    std::shared_ptr<Database> db_;
    ModelTable model_;
    std::vector<std::vector<Row>> saved_;  // the table at each open BeginTrans
    // Empty until a set is first made in the slot.
    std::shared_ptr<Recordset> sets_[kSlots];
    std::optional<ModelSet> models_[kSlots];
    // The step under way, for the trace.
    int step_ = 0;
    // False from the first difference on.
    bool same_ = true;
};

TEST(DynasetModel, TheEngineAnswersAsTheListModel)
{
    // Sequence n is seeded with seed + n, so a failing one runs alone again with WB_MODEL_SEED set
    // to that number and WB_MODEL_SEQUENCES=1, as the failure message says.
    const unsigned long seed = envNumber("WB_MODEL_SEED", 20040309);
    const unsigned long sequences = envNumber("WB_MODEL_SEQUENCES", 2000);
    const int steps = static_cast<int>(envNumber("WB_MODEL_STEPS", 25));
    std::cout << "WB_MODEL_SEED=" << seed << " WB_MODEL_SEQUENCES=" << sequences << " WB_MODEL_STEPS=" << steps
              << std::endl;
    // On a memory file system where there is one: each write is synced.
    TempFolder folder;
    // Named by process id, so test processes running at once use different files.
    const std::string file =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm/wb-model-" + std::to_string(::getpid()) + ".db"
                                                  : folder.file("model.db");
    for (unsigned long n = 0; n < sequences; ++n) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed + n));
        std::ostringstream trace;
        Sequence sequence(random, file, trace);
        if (!sequence.run(steps)) {
            ADD_FAILURE() << "sequence " << n << " (WB_MODEL_SEED=" << seed + n
                          << " WB_MODEL_SEQUENCES=1) differs:\n"
                          << trace.str();
            // Further sequences are not run once one differs.
            break;
        }
    }
    // The file is removed, since the one in /dev/shm lies outside the temporary folder.
    std::filesystem::remove(file);
    std::cout << sequences << " sequences of " << steps << " steps: " << sequences * static_cast<unsigned long>(steps)
              << " steps compared" << std::endl;
}

}  // namespace
}  // namespace wb::test
