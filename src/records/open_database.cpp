// The main window's first activation: today's date and the shop's phone, then
// the record database of the stored folder with its four record sets, and the
// set-up panel filled from the shop row.
//
// A database that cannot be used is never modified: the user is told why in
// a message box and the data-path panel opens. A stored folder without a
// record database gets a new, empty one only when the user says so. A
// DataPath without a value, empty or blank, names no folder.
#include "records/open_database.h"

#include <cmath>

#include "app/form1.h"
#include "app/settings_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "records/record_files.h"

namespace wb {

std::string recordDatabasePath(const std::string& dataPath) {
    return dataPath + "/" + kRecordDatabaseName;
}

namespace {

std::string folderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "record database" or "settings database", by the file's name.
std::string whichDatabase(const std::string& path) {
    const std::string settings = kSettingsDatabaseName;
    const bool isSettings =
        path.size() >= settings.size() && path.compare(path.size() - settings.size(), settings.size(), settings) == 0 &&
        (path.size() == settings.size() || path[path.size() - settings.size() - 1] == '/');
    return isSettings ? "settings database" : "record database";
}

// The file a refusal concerns and what lies there ("/d/KORRIN.MDB is a folder").
std::string whatLiesThere(const RuntimeError& why, const std::string& path) {
    const auto* refusal = dynamic_cast<const FileRefusal*>(&why);
    if (!refusal || refusal->found.empty()) return path;
    return (refusal->file.empty() ? path : refusal->file) + " is " + refusal->found;
}

}  // namespace

std::string databaseProblemTitle(const RuntimeError& why, const std::string& path) {
    const std::string database = whichDatabase(path);
    switch (why.number()) {
    case dberr::kInvalidPath: return "Data folder not found: " + folderPart(path);
    case dberr::kFileNotFound: return "The " + database + " is missing: " + path;
    case dberr::kBrokenLink: return "The " + database + " is missing: " + whatLiesThere(why, path);
    case dberr::kNotAFile: return "Not a database file: " + whatLiesThere(why, path);
    case dberr::kNoPermission: return "This user may not read the " + database + ": " + path;
    case dberr::kNotOurs: return "Not a weight and balance database: " + path;
    case dberr::kNewerFormat: return "The " + database + " is of a newer format than this program knows: " + path;
    case dberr::kDamaged: return "The " + database + " is damaged: " + path;
    case dberr::kReadOnly: return "Cannot write to " + path;
    case dberr::kFileInUse:
    case dberr::kLocked: return "In use by another program: " + path;
    case dberr::kTooMuchWork: return "A query ran too long and was stopped: " + path;
    case dberr::kDiskFull: return "The disk is full: " + path;
    case dberr::kDiskError: return "Disk or network error: " + path;
    case kOutOfMemory: return "Out of memory opening " + path;
    default: return "Cannot open " + path;
    }
}

std::string databaseProblemTitle(int errorNumber, const std::string& path) {
    return databaseProblemTitle(RuntimeError(errorNumber, ""), path);
}

std::string databaseProblemText(const RuntimeError& why) {
    const auto* refusal = dynamic_cast<const FileRefusal*>(&why);
    if (!refusal || refusal->copies.size() != 2) return kPressOkToContinue;
    const std::string journal =
        "Beside it lies a journal that a program left when it stopped while writing. Rolled back into the file, "
        "that journal damages it";
    const std::string copies = " Copies of both: " + refusal->copies[0] + " and " + refusal->copies[1] + ". ";
    if (why.number() == dberr::kDamaged)
        return journal + ", so the file and the journal are kept as they were." + copies + kPressOkToContinue;
    return journal + ", and the file could not be put back as it was." + copies + kPressOkToContinue;
}

std::string notStoredTitle(const std::string& what, const RuntimeError& why, const std::string& path) {
    const std::string prefix = what + ": ";
    switch (why.number()) {
    case kObjectNotSet:
    case dberr::kObjectClosed: return prefix + "no record database is open";
    case dberr::kReadOnly: return prefix + "cannot write to " + path;
    case dberr::kNoPermission: return prefix + "this user may not write to " + path;
    case dberr::kLocked:
    case dberr::kFileInUse: return prefix + "in use by another program: " + path;
    case dberr::kFileNotFound: return prefix + "the file was moved or deleted: " + path;
    case dberr::kNotOurs: return prefix + "not a weight and balance database: " + path;
    case dberr::kNewerFormat: return prefix + "the file is of a newer format than this program knows: " + path;
    case dberr::kDamaged: return prefix + "the file is damaged: " + path;
    case dberr::kDiskFull:
    case dberr::kDiskError: return prefix + "the disk is full or failing: " + path;
    case dberr::kTooMuchWork: return prefix + "a query ran too long and was stopped: " + path;
    case dberr::kRefusedByRule: return prefix + "a rule stored in the file refused it: " + path;
    case kOutOfMemory: return prefix + "out of memory";
    default: return prefix + "the database failed: " + path;
    }
}

namespace {

RecordSource aircraftByDate() { return RecordSource("Aircraft").OrderBy("Date"); }

// Asked before a record database is made in a folder that has none (a
// share's mount point while the share is not mounted looks so), when one can
// be made there; No, the default, makes nothing.
bool askToMake(Form1& f, const std::string& folder) {
    f.setMousePointer(pointer::kDefault);
    return f.services.dialogs->MsgBox("No record database in " + folder + ". Make a new one there?",
                                      msgbox::kYesNo | msgbox::kQuestion | msgbox::kDefaultButton2,
                                      "No record database") == msgbox::kYes;
}

// The record database of the folder; a folder without one gets a new one
// when the user says so. Nothing when the user says No.
std::shared_ptr<Database> openOrCreate(Form1& f, const std::string& folder, const std::string& path) {
    DatabaseEngine& engine = *f.services.databases;
    try {
        return openRecordDatabase(engine, path);
    } catch (const RuntimeError& e) {
        if (e.number() != dberr::kFileNotFound) throw;
    }
    engine.CheckCreatable(path);  // a folder that cannot take one is told at once
    if (!askToMake(f, folder)) return nullptr;
    return createRecordDatabase(engine, path);
}

// A CompanyInfo table without rows gets the shop row a new database has, so
// that the set-up panel has a row to store into.
void ensureShopRow(Recordset& company) {
    if (!(company.IsBOF() && company.IsEOF())) return;
    company.AddNew();
    for (const char* flag : {"PrintCo", "PrintCG", "PrintMech", "PrintNotes"}) company.setField(flag, 1);
    company.Update();
}

// Opens the database and its four sets, all or nothing: on a failure the
// handles stay as they were and the file is closed. False when the user
// chose not to make a record database.
bool openRecordSets(Form1& f, const std::string& folder, const std::string& path) {
    std::shared_ptr<Database> db = openOrCreate(f, folder, path);
    if (!db) return false;
    try {
        auto aircraft = db->CreateDynaset(aircraftByDate());
        auto company = db->CreateDynaset("CompanyInfo");
        auto equipment = db->CreateDynaset("Equipment");
        auto found = db->CreateDynaset(aircraftByDate());
        ensureShopRow(*company);
        company->MoveFirst();  // the shop row
        f.dbRecords = db;
        f.rsAircraft = aircraft;
        f.rsCompanyInfo = company;
        f.rsEquipment = equipment;
        f.rsFound = found;
    } catch (...) {
        db->Close();
        throw;
    }
    return true;
}

std::string textOf(Recordset& rs, const char* column) {
    const Value v = rs.field(column);
    return v.isNull() ? std::string() : v.toText();
}

// The set-up panel's boxes and check boxes from the shop row, the worksheet's
// default mechanic and certificate, and the set-up panel opened on the first
// missing required field. A step that fails leaves its control as it was.
void fillFromShopRow(Form1& f) {
    Recordset& shop = *f.rsCompanyInfo;

    struct CheckColumn { CheckBox& check; const char* column; };
    for (const CheckColumn& c : {CheckColumn{f.Check3D1, "PrintCo"}, CheckColumn{f.Check3D2, "PrintCG"},
                                 CheckColumn{f.Check3D3, "PrintMech"}, CheckColumn{f.Check3D4, "PrintNotes"}}) {
        skipOnFailure([&] {
            const Value flag = shop.field(c.column);
            if (!flag.isNull()) c.check.setValue(std::fabs(flag.toNumber()) != 0 ? 1 : 0);
        });
    }

    struct BoxColumn { TextBox& box; const char* column; };
    for (const BoxColumn& b : {BoxColumn{f.Text17, "CompName"}, BoxColumn{f.Text18, "CompAddress"},
                               BoxColumn{f.Text19, "CompCSZ"}, BoxColumn{f.Text21, "FormTitle"},
                               BoxColumn{f.Text29, "EquipTitle"}, BoxColumn{f.Text25, "Mechanic"}}) {
        skipOnFailure([&] { b.box.setText(textOf(shop, b.column)); });
    }
    f.Text6.setText(f.Text25.text());
    skipOnFailure([&] { f.Text26.setText(textOf(shop, "Cert")); });
    f.Text22.setText(f.Text26.text());

    for (const BoxColumn& required : {BoxColumn{f.Text17, "CompName"}, BoxColumn{f.Text18, "CompAddress"},
                                      BoxColumn{f.Text21, "FormTitle"}}) {
        bool missing = false;
        skipOnFailure([&] { missing = shop.field(required.column).isNull(); });
        if (!missing) continue;
        f.Panel3D7.setVisible(true);
        skipOnFailure([&] { required.box.SetFocus(); });
        return;
    }
}

}  // namespace

void Form1::FirstActivate() {
    Text7.setText(formatMmDdYyyy(services.clock->today()));
    if (!services.databases) return;  // a window that keeps no records (tests)

    auto tellProblem = [&](const RuntimeError& e, const std::string& path) {
        services.dialogs->MsgBox(databaseProblemText(e), msgbox::kInformation, databaseProblemTitle(e, path));
        ShowDataPathPanel();
    };

    Value dataPath;
    try {
        Recordset& settings = Data1.row();
        Text20.setText(textOf(settings, "CompanyPhone"));
        dataPath = settings.field("DataPath");
    } catch (const RuntimeError& e) {
        tellProblem(e, SettingsStore::kFileName);
        return;
    }
    if (namesNoFolder(dataPath)) {
        ShowDataPathPanel();
        return;
    }

    const std::string folder = dataPath.toText();
    const std::string path = recordDatabasePath(folder);
    try {
        if (!openRecordSets(*this, folder, path)) {
            ShowDataPathPanel();
            return;
        }
    } catch (const RuntimeError& e) {
        tellProblem(e, path);
        return;
    }
    fillFromShopRow(*this);
}

}  // namespace wb
