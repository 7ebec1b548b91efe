/*
 * Builds the table layouts of the record and settings databases. New files are made from these
 * layouts, and an existing file is opened only when its schema matches. createWithRow makes a file
 * and its first row, and removes the file if that fails. openChecked compares every table, field
 * and index with the layout, and closes a file that differs before anything writes to it.
 */
#include "records/record_files.h"

#include <algorithm>
#include <cstdio>

#include "worksheet/worksheet_state.h"

namespace wb {

namespace {

// By default a text column is as long as a worksheet cell's text.
constexpr int kText = static_cast<int>(kCellTextLength);

FieldDef text(const char* name, int size = kText) { return {name, FieldType::Text, size}; }
// Every column that is not text gets size 0, and sameField still compares it.
FieldDef number(const char* name) { return {name, FieldType::Double, 0}; }

TableDef aircraftTable()
{
    TableDef t{"Aircraft", {}, {{"AircraftDate", {"Date"}}}};
    t.fields = {text("Tail"),   {"Date", FieldType::Date, 0},
                text("Serial"), text("Make"),
                text("Model"),  text("Year"),
                number("Empty"), number("CG"),
                number("MaxWt"), text("Tach"),
                text("By"),     text("Cert"),
                text("Work"),   text("Range1"),
                text("Range2"), text("Range3"),
                {"Memo", FieldType::Memo, 0}};
    // Five jack points and five fluids. Each prefix and suffix pair names fields 1 to 5:
    // {"J","Tar"} gives J1Tar to J5Tar. The 17 fixed fields plus 7 × 5 = 35 make 52.
    const char* groups[][2] = {{"J", "Dsc"}, {"J", "Tar"}, {"J", "Wgt"}, {"J", "Arm"},
                               {"F", "Dsc"}, {"F", "Wgt"}, {"F", "Arm"}};
    for (auto [prefix, suffix] : groups) {
        for (int n = 1; n <= 5; ++n) {
            std::string name = std::string(prefix) + std::to_string(n) + suffix;
            // Only descriptions are text; tares, weights and arms are doubles.
            bool isText = std::string(suffix) == "Dsc";
            t.fields.push_back({name, isText ? FieldType::Text : FieldType::Double, isText ? kText : 0});
        }
    }
    return t;
}

TableDef equipmentTable()
{
    return {"Equipment",
            {text("Tail"), {"Date", FieldType::Date, 0}, {"RowNum", FieldType::Long, 0},
             text("Description", static_cast<int>(kDescriptionLength)), text("Serial"), number("Weight"), number("Arm"),
             {"Install", FieldType::Boolean, 0}, {"Remove", FieldType::Boolean, 0}},
            // The key of a weighing's rows, and the date order of the previous list.
            {{"EquipmentKey", {"Tail", "Date", "RowNum"}}, {"EquipmentDate", {"Date"}}}};
}

TableDef companyInfoTable()
{
    return {"CompanyInfo",
            {text("CompName"), text("CompAddress"), text("CompCSZ"), text("CompPhone"), text("FormTitle"),
             text("EquipTitle"), text("Mechanic"), text("Cert"), {"PrintCo", FieldType::Long, 0},
             {"PrintCG", FieldType::Long, 0}, {"PrintMech", FieldType::Long, 0},
             {"PrintNotes", FieldType::Long, 0}},
            {{"CompanyName", {"CompName"}}}};
}

bool sameField(const FieldDef& a, const FieldDef& b)
{
    return a.name == b.name && a.type == b.type && a.size == b.size;
}

bool sameIndex(const IndexDef& a, const IndexDef& b) { return a.name == b.name && a.fields == b.fields; }

// The table has exactly the layout's fields, in its order, and exactly its
// indexes.
bool sameTable(const TableDef& present, const TableDef& wanted)
{
    // Fields must match in count and order, because std::equal over both ranges is false when the
    // lengths differ. Indexes may come in any order.
    return present.name == wanted.name &&
           std::equal(present.fields.begin(), present.fields.end(), wanted.fields.begin(), wanted.fields.end(),
                      sameField) &&
           std::is_permutation(present.indexes.begin(), present.indexes.end(), wanted.indexes.begin(),
                               wanted.indexes.end(), sameIndex);
}

// The file holds exactly the layout's tables. The engine opens only a file
// whose schema is what it makes of the tables it holds, so this compares the
// whole schema with the program's own.
bool hasLayout(Database& db, const std::vector<TableDef>& layout)
{
    const std::vector<TableDef> present = db.TableDefs();
    // Tables may be listed in any order; a table that is extra or missing fails the test.
    return std::is_permutation(present.begin(), present.end(), layout.begin(), layout.end(), sameTable);
}

// Creates the file, then adds its first row; a failure removes the new file.
template <class FirstRow>
std::shared_ptr<Database> createWithRow(DatabaseEngine& engine, const std::string& path,
                                        const std::vector<TableDef>& tables, const char* table, FirstRow fill)
{
    std::shared_ptr<Database> db = engine.CreateDatabase(path, tables);
    try {
        std::shared_ptr<Recordset> rs = db->CreateDynaset(table);
        rs->AddNew();
        fill(*rs);
        rs->Update();
        // Only the recordset is closed; the database stays open for the caller.
        rs->Close();
    } catch (...) {
        // The new database is closed before its file is removed, and the first failure is
        // rethrown.
        db->Close();
        std::remove(path.c_str());
        throw;
    }
    return db;
}

std::shared_ptr<Database> openChecked(DatabaseEngine& engine, const std::string& path, bool (*check)(Database&))
{
    std::shared_ptr<Database> db = engine.OpenDatabase(path);
    // A file whose layout differs is closed unchanged and reported as kNotOurs.
    if (!check(*db)) {
        db->Close();
        throw RuntimeError(dberr::kNotOurs, "'" + path + "' does not hold the tables of this program");
    }
    // Only once the layout is known to be ours may opening write to the file.
    db->RepairTextIndexes();
    return db;
}

}  // namespace

std::vector<TableDef> recordDatabaseTables() { return {aircraftTable(), equipmentTable(), companyInfoTable()}; }

std::vector<TableDef> settingsDatabaseTables()
{
    // A single table with no indexes: DataPath is a memo and CompanyPhone is text of cell length.
    return {{"Company", {{"DataPath", FieldType::Memo, 0}, text("CompanyPhone")}, {}}};
}

std::shared_ptr<Database> createRecordDatabase(DatabaseEngine& engine, const std::string& path)
{
    // The four print flags start at 1; the text fields are left without a value.
    return createWithRow(engine, path, recordDatabaseTables(), "CompanyInfo", [](Recordset& rs) {
        for (const char* flag : {"PrintCo", "PrintCG", "PrintMech", "PrintNotes"}) rs.setField(flag, 1);
    });
}

std::shared_ptr<Database> createSettingsDatabase(DatabaseEngine& engine, const std::string& path)
{
    // The settings row sets no field; AddNew and Update alone make it.
    return createWithRow(engine, path, settingsDatabaseTables(), "Company", [](Recordset&) {});
}

bool isRecordDatabase(Database& db) { return hasLayout(db, recordDatabaseTables()); }
bool isSettingsDatabase(Database& db) { return hasLayout(db, settingsDatabaseTables()); }

std::shared_ptr<Database> openRecordDatabase(DatabaseEngine& engine, const std::string& path)
{
    return openChecked(engine, path, isRecordDatabase);
}

std::shared_ptr<Database> openSettingsDatabase(DatabaseEngine& engine, const std::string& path)
{
    return openChecked(engine, path, isSettingsDatabase);
}

}  // namespace wb
