// Record and settings files as a restore from backup, an unmounted share,
// another program or a failing disk leave them: each is refused with its
// cause, or used as it should be, and no run of the program changes what lies
// at their names (a journal's file is put back as it was).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/settings_store.h"
#include "logic/opening_fixture.h"

namespace wb::testing {
namespace {

// What lies at a name, as text: a file's bytes, or what else is there.
std::string whatLiesAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode)) return "pipe";
    if (S_ISDIR(st.st_mode)) {
        std::string entries = "folder:";
        for (const auto& e : fs::directory_iterator(path)) entries += " " + e.path().filename().string();
        return entries;
    }
    return "file: " + fileBytes(path);
}

// A reader that waits on a pipe is let go (a writer opens and closes it), and
// that one waited is kept: without it a test of a pipe would hang.
class PipeWatch {
public:
    explicit PipeWatch(std::string path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            struct stat st {};
            while (!stop_) {
                const bool pipe = ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
                const int fd = pipe ? ::open(path_.c_str(), O_WRONLY | O_NONBLOCK) : -1;
                if (fd >= 0) {
                    waited_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~PipeWatch() {
        stop_ = true;
        thread_.join();
    }
    bool waited() const { return waited_; }

private:
    std::string path_;
    std::atomic<bool> stop_{false}, waited_{false};
    std::thread thread_;
};

// The page of the file that holds the root of a table.
int rootPage(const std::string& path, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const int page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

// Gives page `page` (from 1) a kind byte that no b-tree page has.
void damagePage(const std::string& path, int page) {
    std::string bytes = fileBytes(path);
    bytes.at(static_cast<std::size_t>(page - 1) * 4096 + (page == 1 ? 100 : 0)) = '\x7f';
    writeFile(path, bytes);
}

// Runs `sql` on the file in a transaction that stops half way, as at a power
// cut: its changed pages are in the file, their old contents in the journal.
void stopInWrite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string work = "PRAGMA journal_mode = TRUNCATE; BEGIN IMMEDIATE; " + sql;
    ASSERT_EQ(sqlite3_exec(db, work.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_db_cacheflush(db), SQLITE_OK);
    const std::string file = fileBytes(path), journal = fileBytes(path + "-journal");
    sqlite3_close(db);  // rolls back
    writeFile(path, file);
    writeFile(path + "-journal", journal);
}

void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A record database of the program with the shop row and a few weighings,
// each note long enough to fill a page of its own.
void sampleRecordDatabase(OpeningFixture& w, const std::string& path) {
    w.engine->CreateDatabase(path, recordDatabaseTables())->Close();
    auto db = w.engine->OpenDatabase(path);
    auto shop = db->CreateDynaset("CompanyInfo");
    shop->AddNew();
    for (const auto& [name, value] : OpeningFixture::fullShop()) shop->setField(name, value);
    shop->Update();
    auto aircraft = db->CreateDynaset("Aircraft");
    for (const char* tail : {"N1", "N2", "N3", "N4"}) {
        aircraft->AddNew();
        aircraft->setField("Tail", tail);
        aircraft->setField("Date", std::string("0") + tail[1] + "-01-2004");
        aircraft->setField("Make", std::string("Make of ") + tail);
        aircraft->setField("Memo", std::string(2100, 'x') + tail);
        aircraft->Update();
    }
    db->Close();
}

// The sample record database in the folder "data", stored as the data folder.
std::string storedSample(OpeningFixture& w) {
    const std::string data = w.subFolder("data");
    w.settings(data);
    sampleRecordDatabase(w, data + "/KORRIN.MDB");
    return data + "/KORRIN.MDB";
}

// One run of the program on the prepared files: the start, a Save and a Next
// (each may say that nothing is open), and the end.
struct ProgramRun {
    std::vector<FakeDialogs::Shown> shown;
    bool dataPathPanel = false, opened = false;
};

ProgramRun runProgram(OpeningFixture& w) {
    Form1& f = w.start();
    ProgramRun run;
    run.dataPathPanel = f.Panel3D11.visible();
    run.opened = f.dbRecords != nullptr;
    f.Text1.setText("N9");
    f.userClick(f.Command3D13);
    f.userClick(f.Command3D16);
    run.shown = w.dialogs.shown;
    EXPECT_EQ(f.containedFailures(), 0) << f.lastFailure();
    w.stop();
    return run;
}

// Each kind of file that cannot be used: the one message names the cause and
// the file; the data-path panel opens, nothing is opened, and every name the
// case lays down holds afterwards what it held before.
struct Refused {
    const char* kind;
    // Lays the files down in the working folder (the data folder is "data")
    // and gives the names to watch, the first one the file the title names.
    std::function<std::vector<std::string>(OpeningFixture&, const std::string& data)> lay;
    std::string title;  // with "<file>" for the first name
};

// Lays down a sample record database in the data folder, changed by `change`.
std::function<std::vector<std::string>(OpeningFixture&, const std::string&)> sampleChanged(
    std::function<void(const std::string& path)> change) {
    return [change](OpeningFixture& w, const std::string& data) {
        const std::string path = data + "/KORRIN.MDB";
        sampleRecordDatabase(w, path);
        change(path);
        return std::vector<std::string>{path};
    };
}

TEST(HostileFiles, EachKindIsRefusedWithItsCauseAndLeftAsItWas) {
    const Refused kinds[] = {
        {"a folder named KORRIN.MDB",
         [](OpeningFixture&, const std::string& data) {
             fs::create_directories(data + "/KORRIN.MDB");
             return std::vector<std::string>{data + "/KORRIN.MDB"};
         },
         "Not a database file: <file> is a folder"},
        {"a named pipe named KORRIN.MDB",
         [](OpeningFixture&, const std::string& data) {
             ::mkfifo((data + "/KORRIN.MDB").c_str(), 0644);
             return std::vector<std::string>{data + "/KORRIN.MDB"};
         },
         "Not a database file: <file> is a named pipe (FIFO)"},
        {"a named pipe as its journal",
         [](OpeningFixture& w, const std::string& data) {
             sampleRecordDatabase(w, data + "/KORRIN.MDB");
             fs::remove(data + "/KORRIN.MDB-journal");  // the empty one a commit leaves
             ::mkfifo((data + "/KORRIN.MDB-journal").c_str(), 0644);
             return std::vector<std::string>{data + "/KORRIN.MDB-journal", data + "/KORRIN.MDB"};
         },
         "Not a database file: <file> is a named pipe (FIFO)"},
        {"a link to a file that is not there",
         [](OpeningFixture& w, const std::string& data) {
             fs::create_symlink(w.folder.file("unmounted/KORRIN.MDB"), data + "/KORRIN.MDB");
             return std::vector<std::string>{data + "/KORRIN.MDB"};
         },
         "The record database is missing: <file> is a link to <cwd>/unmounted/KORRIN.MDB, which is not there"},
        {"a truncated file", sampleChanged([](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }),
         "The record database is damaged: <file>"},
        {"a file cut within its header", sampleChanged([](const std::string& path) { fs::resize_file(path, 60); }),
         "The record database is damaged: <file>"},
        {"a file of a newer format",
         sampleChanged([](const std::string& path) {
             std::string bytes = fileBytes(path);
             bytes[18] = 3;  // the write version: SQLite would open it read-only
             writeFile(path, bytes);
         }),
         "The record database is of a newer format than this program knows: <file>"},
        {"an empty file",
         [](OpeningFixture&, const std::string& data) {
             writeFile(data + "/KORRIN.MDB", "");
             return std::vector<std::string>{data + "/KORRIN.MDB"};
         },
         "Not a weight and balance database: <file>"},
        {"a damaged page read at opening",
         sampleChanged([](const std::string& path) { damagePage(path, rootPage(path, "CompanyInfo")); }),
         "The record database is damaged: <file>"},
        {"a named pipe named SetupVASK.MDB",
         [](OpeningFixture& w, const std::string&) {
             fs::remove(SettingsStore::kFileName);
             ::mkfifo(SettingsStore::kFileName, 0644);
             return std::vector<std::string>{SettingsStore::kFileName, w.folder.file("data")};
         },
         "Not a database file: SetupVASK.MDB is a named pipe (FIFO)"},
        {"an empty SetupVASK.MDB",
         [](OpeningFixture& w, const std::string&) {
             writeFile(SettingsStore::kFileName, "");
             return std::vector<std::string>{SettingsStore::kFileName, w.folder.file("data")};
         },
         "Not a weight and balance database: SetupVASK.MDB"},
    };
    for (const Refused& k : kinds) {
        SCOPED_TRACE(k.kind);
        OpeningFixture w;
        const std::string data = w.subFolder("data");
        w.settings(data);
        const std::vector<std::string> names = k.lay(w, data);
        std::vector<std::string> before;
        for (const std::string& name : names) before.push_back(whatLiesAt(name));

        ProgramRun run;
        bool waited = false;
        {
            PipeWatch watch(names[0]);
            run = runProgram(w);
            waited = watch.waited();
        }
        EXPECT_FALSE(waited) << "the program waited on a pipe";
        std::string title = k.title;
        for (const auto& [mark, text] : {std::pair{"<file>", names[0]}, std::pair{"<cwd>", w.folder.path()}})
            if (const std::size_t at = title.find(mark); at != std::string::npos)
                title.replace(at, std::string(mark).size(), text);
        ASSERT_FALSE(run.shown.empty());
        EXPECT_EQ(run.shown[0].title, title);
        EXPECT_EQ(run.shown[0].text, "Press OK to continue");
        EXPECT_EQ(run.shown[0].style, msgbox::kInformation);
        EXPECT_TRUE(run.dataPathPanel);
        EXPECT_FALSE(run.opened);
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(whatLiesAt(names[i]), before[i]) << names[i];
        EXPECT_FALSE(fs::exists(data + "/KORRIN.MDB.new-" + std::to_string(::getpid())));
    }
}

// A zero-length settings file in a folder the program can write: the advice
// is to move the file away, not to start from a writable folder.
TEST(HostileFiles, AnEmptySettingsFileGetsAdviceAboutTheFile) {
    OpeningFixture w;
    writeFile(SettingsStore::kFileName, "");
    Form1& f = w.start();
    f.userClick(f.Command3D39);
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    EXPECT_EQ(w.dialogs.shown[1].title, "Not saved: the settings file SetupVASK.MDB cannot be used");
    EXPECT_EQ(w.dialogs.shown[1].text,
              "The data folder is kept in SetupVASK.MDB in the folder the program is started from. That "
              "SetupVASK.MDB is not a settings database of this program: move it out of that folder, start the "
              "program again, then choose the data folder again.");
    EXPECT_EQ(fileBytes(SettingsStore::kFileName), "");
}

// An empty or blank DataPath names no folder: the data-path panel opens, and
// nothing is looked for or made (an empty one once meant "/KORRIN.MDB").
TEST(HostileFiles, AnEmptyOrBlankDataPathOpensTheDataPathPanel) {
    for (const char* stored : {"", "   ", " \t"}) {
        SCOPED_TRACE(std::string("\"") + stored + "\"");
        OpeningFixture w;
        w.settings(std::string(stored));
        const std::string rootBefore = whatLiesAt("/KORRIN.MDB");
        const ProgramRun run = runProgram(w);
        EXPECT_TRUE(run.dataPathPanel);
        EXPECT_FALSE(run.opened);
        ASSERT_FALSE(run.shown.empty());
        EXPECT_EQ(run.shown[0].title, "Not saved: no record database is open");
        EXPECT_EQ(whatLiesAt("/KORRIN.MDB"), rootBefore);
        EXPECT_EQ(whatLiesAt(w.folder.file("KORRIN.MDB")), "nothing");
    }
}

// A stored folder without a record database: asked first; No makes nothing.
TEST(HostileFiles, AFolderWithoutRecordDatabaseGetsOneOnlyWhenTheUserSaysSo) {
    OpeningFixture w;
    const std::string share = w.subFolder("share");
    w.settings(share);
    const ProgramRun no = runProgram(w);
    ASSERT_FALSE(no.shown.empty());
    EXPECT_EQ(no.shown[0].title, "No record database");
    EXPECT_EQ(no.shown[0].text, "No record database in " + share + ". Make a new one there?");
    EXPECT_EQ(no.shown[0].style, msgbox::kYesNo | msgbox::kQuestion | msgbox::kDefaultButton2);
    EXPECT_TRUE(no.dataPathPanel);
    EXPECT_FALSE(no.opened);
    EXPECT_EQ(whatLiesAt(share), "folder:");

    w.dialogs.shown.clear();
    w.dialogs.answers.push_back(msgbox::kYes);
    Form1& f = w.start();
    ASSERT_NE(f.dbRecords, nullptr);
    EXPECT_TRUE(fs::is_regular_file(share + "/KORRIN.MDB"));
}

// A backup copied back beside the journal of another state: rolled back, the
// journal would damage it. Both are copied aside first; the file fails the
// check, so both are put back as they were, the copies kept and named.
TEST(HostileFiles, AStaleJournalIsNotRolledIntoABackup) {
    OpeningFixture w;
    const std::string path = storedSample(w);
    const std::string data = w.folder.file("data");
    const std::string backup = fileBytes(path);
    runSql(path, "INSERT INTO Equipment (Tail, Date, RowNum, Description) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                 "ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT 'N1', '2004-01-01', i, 'Item ' || i FROM n");
    stopInWrite(path, "DELETE FROM Aircraft WHERE Tail <> 'N1'");
    const std::string journal = fileBytes(path + "-journal");
    writeFile(path, backup);

    const ProgramRun run = runProgram(w);
    ASSERT_FALSE(run.shown.empty());
    EXPECT_EQ(run.shown[0].title, "The record database is damaged: " + path);
    EXPECT_TRUE(run.dataPathPanel);
    EXPECT_FALSE(run.opened);
    EXPECT_EQ(fileBytes(path), backup);
    EXPECT_EQ(fileBytes(path + "-journal"), journal);
    // The copies lie beside them and the text names both.
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().extension() == ".copy") copies.push_back(e.path().string());
    ASSERT_EQ(copies.size(), 2u);
    for (const std::string& copy : copies) {
        EXPECT_NE(run.shown[0].text.find(copy), std::string::npos) << run.shown[0].text;
        EXPECT_EQ(fileBytes(copy), copy.find("-journal.") != std::string::npos ? journal : backup) << copy;
    }
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(data), fs::directory_iterator())), 4u);
}

// A genuine journal of the file's own stopped write is rolled back: the file
// opens as it was before that write, and the copies made first are removed.
TEST(HostileFiles, AGenuineJournalIsRolledBackAndTheFileOpens) {
    OpeningFixture w;
    const std::string path = storedSample(w);
    const std::string data = w.folder.file("data");
    stopInWrite(path, "UPDATE Aircraft SET Make = 'Changed'; DELETE FROM Aircraft WHERE Tail = 'N3'");
    ASSERT_GT(fs::file_size(path + "-journal"), 0u);

    Form1& f = w.start();
    EXPECT_TRUE(w.dialogs.shown.empty());
    ASSERT_NE(f.dbRecords, nullptr);
    EXPECT_EQ(f.rsAircraft->RecordCount(), 4);
    EXPECT_EQ(f.rsAircraft->field("Make").toText(), "Make of N1");
    for (const auto& e : fs::directory_iterator(data)) EXPECT_NE(e.path().extension(), ".copy") << e.path();
}

// A damaged page met by Next: told once, the worksheet left as it was, and
// the file not written.
TEST(HostileFiles, ADamagedPageMetByNextLeavesTheWorksheetAsItWas) {
    OpeningFixture w;
    const std::string path = storedSample(w);
    const std::string data = w.folder.file("data");
    // N2's row has a page of its own, read only when N2 is reached.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'Aircraft' AND pagetype = 'leaf'", -1, &s, nullptr);
    std::vector<int> leaves;
    while (sqlite3_step(s) == SQLITE_ROW) leaves.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    ASSERT_EQ(leaves.size(), 4u) << "one weighing on each page";
    damagePage(path, leaves[1]);
    const std::string damaged = fileBytes(path);

    Form1& f = w.start();
    ASSERT_NE(f.dbRecords, nullptr);
    for (TextBox* box : {&f.Text7, &f.Text6, &f.Text22}) box->setText("");  // no search: browse
    f.userClick(f.Command3D16);
    ASSERT_EQ(f.Text1.text(), "N1");
    f.Text9.setText("1500");  // typed, not saved
    const WorksheetState state = f.ws;
    w.dialogs.shown.clear();
    f.userClick(f.Command3D16);
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, "The record database is damaged: " + path);
    EXPECT_EQ(f.Text1.text(), "N1");
    EXPECT_EQ(f.Text3.text(), "Make of N1");
    EXPECT_EQ(f.Text9.text(), "1500");
    EXPECT_EQ(f.ws.SavedState, state.SavedState);
    EXPECT_EQ(f.ws.BrowseStarted, state.BrowseStarted);
    EXPECT_EQ(f.ws.JackDesc[0].toText(), state.JackDesc[0].toText());
    EXPECT_EQ(f.containedFailures(), 0);
    w.stop();
    EXPECT_EQ(fileBytes(path), damaged);
}

}  // namespace
}  // namespace wb::testing
