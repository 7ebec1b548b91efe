// The printouts on a real print queue. The test runs a CUPS scheduler of its
// own: configuration, spool and logs in a scratch folder, listening on a free
// port of the loopback address, with CUPS_SERVER naming it before Qt's print
// support first asks CUPS (libcups keeps the server it first finds for the
// whole process, hence a test program of its own). The machine's own scheduler
// and queues are never asked. The scheduler's one queue, a cups-pdf printer
// with Letter paper, is the default destination, and the printer the program
// makes at start-up prints on it: each of the three print buttons gives one
// job, titled as its document, which cups-pdf turns into a PDF file.
//
// cups-pdf reads its settings from /etc/cups and then from the queue's PPD,
// here a copy of cups-pdf's own with settings added that keep its files in the
// scratch folder. cups-pdf takes a PPD setting only up to its first slash, and
// crashes on a folder without one that it has to make itself, so these are
// plain names of folders that the test makes, found from the working folder
// that the scheduler is started in and hands on to cups-pdf.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPrinterInfo>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "logic/opening_fixture.h"
#include "platform/qt/qt_printer.h"
#include "program/child_process.h"

using namespace wb;
using namespace wb::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kQueue = "WBTEST";
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kCupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Runs the command and waits until what it prints holds `wanted`.
bool waitForOutput(const std::string& command, const std::string& wanted, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (commandOutput(command + " 2>&1").find(wanted) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

class PrivateScheduler {
public:
    // The scheduler's address, a free port on the loopback address, is
    // CUPS_SERVER from here on, whether the scheduler starts or not.
    PrivateScheduler() {
        std::string pattern = (fs::temp_directory_path() / "wb-cups-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        server_ = "127.0.0.1:" + std::to_string(freePort());
        setenv("CUPS_SERVER", server_.c_str(), 1);
        // The default destination is the scheduler's own, not a user's choice.
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        setenv("HOME", folder_.c_str(), 1);  // no ~/.cups/lpoptions of the user's
    }
    ~PrivateScheduler() {
        if (cupsd_) cupsd_->stop(SIGTERM, 20s);
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }

    // Starts the scheduler with its queue; empty when they answer, else why not.
    std::string start() {
        if (folder_.empty()) return "no scratch folder in " + fs::temp_directory_path().string();
        for (const char* file : {kCupsd, kLpadmin, "/usr/bin/lpstat"})
            if (access(file, X_OK) != 0) return std::string(file) + " is not installed (./wb test installs cups)";
        for (const char* file : {kCupsPdfBackend, kCupsPdfPpd})
            if (access(file, F_OK) != 0)
                return std::string(file) + " is not installed (./wb test installs printer-driver-cups-pdf)";
        // The scheduler runs the cups-pdf backend only when it runs as root.
        if (geteuid() != 0) return "the cups-pdf backend runs only under a scheduler started as root";

        // The filters run as the scheduler's user "lp": they pass through.
        chmod(folder_.c_str(), 0755);
        for (const char* dir :
             {"conf", "spool", "spool/tmp", "cache", "state", "logs", "out", "cups-pdf-spool", "gs-tmp"})
            fs::create_directories(folder_ + "/" + dir);
        writeText(folder_ + "/conf/cupsd.conf", "LogLevel info\n"
                                                "Listen " + server_ + "\n"
                                                "Browsing No\n"
                                                "WebInterface No\n"
                                                "DefaultAuthType None\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                "  </Limit>\n</Policy>\n");
        writeText(folder_ + "/conf/cups-files.conf", "ServerRoot " + folder_ + "/conf\n"
                                                     "RequestRoot " + folder_ + "/spool\n"
                                                     "TempDir " + folder_ + "/spool/tmp\n"
                                                     "CacheDir " + folder_ + "/cache\n"
                                                     "StateDir " + folder_ + "/state\n"
                                                     "Printcap " + folder_ + "/state/printcap\n"
                                                     "AccessLog " + folder_ + "/logs/access_log\n"
                                                     "ErrorLog " + folder_ + "/logs/error_log\n"
                                                     "PageLog " + folder_ + "/logs/page_log\n");
        // The queue's PPD: cups-pdf's own, its Letter page printable but for a
        // quarter inch at each edge (as the program's own PDF files are), and
        // cups-pdf's output, spool, log and Ghostscript's temporary files in
        // folders here.
        std::string ppd = fileBytes(kCupsPdfPpd);
        const std::string fullLetter = "*ImageableArea Letter/US Letter: \"0 0 612 792\"";
        const std::size_t letter = ppd.find(fullLetter);
        if (letter == std::string::npos) return std::string(kCupsPdfPpd) + " has no Letter page of its own";
        ppd.replace(letter, fullLetter.size(), "*ImageableArea Letter/US Letter: \"18 18 594 774\"");
        for (auto [key, folder] : {std::pair{"Out", "out"}, std::pair{"Spool", "cups-pdf-spool"},
                                   std::pair{"Log", "logs"}, std::pair{"GSTmp", "gs-tmp"}})
            ppd += std::string("\n*OpenUI *") + key + ": PickOne\n*Default" + key + ": " + folder + "\n*" + key +
                   " " + folder + ": \"\"\n*CloseUI: *" + key + "\n";
        writeText(folder_ + "/queue.ppd", ppd);

        ChildProcess::Options options;
        options.folder = folder_;
        options.log = folder_ + "/logs/cupsd_output";
        cupsd_.emplace(std::vector<std::string>{kCupsd, "-f", "-c", folder_ + "/conf/cupsd.conf", "-s",
                                                folder_ + "/conf/cups-files.conf"},
                       options);
        // It answers some time after it starts; until then nothing reaches it.
        if (!waitForOutput("lpstat -r", "scheduler is running", 30s))
            return "cupsd did not start: " + commandOutput("tail -n 5 " + folder_ + "/logs/error_log " + folder_ +
                                                            "/logs/cupsd_output 2>&1");
        const std::string queue = kQueue;
        // Letter paper; each file named by its job's title as given, without
        // a job number.
        if (std::system((std::string(kLpadmin) + " -p " + queue + " -E -v cups-pdf:/ -P " + folder_ +
                         "/queue.ppd -o PageSize=Letter -o TitlePref=1 -o Label=0 >/dev/null 2>&1 && " +
                         kLpadmin + " -d " + queue)
                            .c_str()) != 0)
            return "lpadmin did not add the cups-pdf queue";
        if (!waitForOutput("lpstat -a " + queue, "accepting requests", 30s) ||
            !waitForOutput("lpstat -p " + queue, "is idle", 30s))
            return "the cups-pdf queue does not take jobs";
        return "";
    }

    std::string file(const std::string& name) const { return folder_ + "/" + name; }

private:
    // A port that nothing listens on now. (Over a local socket instead, the
    // clients do not find the queue's PPD, and Qt falls back to A4 paper.)
    static int freePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        close(s);
        return port;
    }

    std::string folder_;
    std::string server_;
    std::optional<ChildProcess> cupsd_;
};

class RealPrinter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scheduler = std::make_unique<PrivateScheduler>();
        whyNot = scheduler->start();
        // Qt's print support asks CUPS from here on.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "real_printer_test";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
    static void TearDownTestSuite() { scheduler.reset(); }  // stops the scheduler
    void SetUp() override {
        if (!whyNot.empty()) GTEST_SKIP() << whyNot;
    }
    static inline std::unique_ptr<PrivateScheduler> scheduler;
    static inline std::string whyNot;  // why the scheduler does not run
};

// A page drawn in grey levels, from pdftoppm.
struct GreyPage {
    int width = 0, height = 0;
    std::string pixels;  // a byte a pixel, row by row; 0 black, 255 white
};

GreyPage firstPage(const std::string& pdf, const std::string& scratch) {
    GreyPage page;
    const std::string draw = "pdftoppm -r 50 -gray -singlefile '" + pdf + "' '" + scratch + "' 2>/dev/null";
    if (std::system(draw.c_str()) != 0) return page;
    const std::string pgm = fileBytes(scratch + ".pgm");
    int maxGrey = 0, headerEnd = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &page.width, &page.height, &maxGrey, &headerEnd) != 3) return {};
    page.pixels = pgm.substr(headerEnd + 1);
    if (maxGrey != 255 || page.pixels.size() != std::size_t(page.width) * page.height) return {};
    return page;
}

int inked(const GreyPage& page) {
    return int(std::count_if(page.pixels.begin(), page.pixels.end(), [](char p) { return (unsigned char)p < 128; }));
}

bool ink(const GreyPage& page, int x, int y) {
    return x >= 0 && y >= 0 && x < page.width && y < page.height &&
           (unsigned char)page.pixels[std::size_t(y) * page.width + x] < 128;
}

// Inked pixels of page a with no inked pixel of page b (of the same size) at
// most `near` pixels away, and the other way round.
int unmatched(const GreyPage& a, const GreyPage& b, int near) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!ink(a, x, y)) continue;
            bool matched = false;
            for (int dy = -near; dy <= near && !matched; ++dy)
                for (int dx = -near; dx <= near && !matched; ++dx) matched = ink(b, x + dx, y + dy);
            count += !matched;
        }
    return count;
}

// The three print buttons, the SPECS panel opened for the
// weight-and-balance report's; gives each document's title.
std::vector<std::string> printThree(Form1& f, QtPrinter& printer) {
    std::vector<std::string> titles;
    for (CommandButton* button : {&f.Command3D27, &f.Command3D14, &f.Command3D32}) {
        const bool onPanel = button == &f.Command3D32;
        if (onPanel) f.userClick(f.Command3D23);
        f.userClick(*button);
        if (onPanel) f.userClick(f.Command3D23);
        titles.push_back(printer.qPrinter().docName().toStdString());
    }
    return titles;
}

// Each of the three print buttons sends one job through Qt's CUPS support to
// the default printer. The scheduler logs each job under its document's title
// (the page log), cups-pdf names its file so, and the file is one Letter page
// that looks as the printout's own PDF file does. (Its text cannot be read
// back with pdftotext: on the way through the queue's PostScript the fonts
// lose the map from glyphs to characters.)
TEST_F(RealPrinter, AJobOnACupsPdfQueueCarriesTheDocumentTitle) {
    OpeningFixture files;
    const std::string data = files.subFolder("data");
    files.settings(data);
    files.recordDatabase(data, OpeningFixture::fullShop())->Close();

    // The printer as the program makes it: the system's default printer.
    QtPrinter printer(files.folder.file("Printouts"));
    ASSERT_FALSE(printer.printsToPdf()) << "the private queue is not the default printer";
    EXPECT_EQ(printer.qPrinter().printerName().toStdString(), kQueue);
    files.services.printer = &printer;
    Form1& f = files.start();
    ASSERT_NE(f.dbRecords, nullptr);
    f.userFocus(f.Text1);
    for (char c : std::string("n12abc")) f.userKeyPress(f.Text1, c);
    ASSERT_EQ(f.Text1.text(), "N12ABC");
    f.Text13.setText("Weighed after the annual inspection.");

    const std::vector<std::string> titles = printThree(f, printer);
    EXPECT_TRUE(printer.documentFiles().empty());  // the queue printed them, not the PDF fallback
    EXPECT_TRUE(files.dialogs.shown.empty()) << files.dialogs.shown.front().title;
    const char* reports[] = {"logbook-entry", "equipment-change-report", "weight-and-balance-report"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(titles[i].rfind("N12ABC-" + std::string(reports[i]) + "-", 0), 0u) << titles[i];

    ASSERT_TRUE(onPath("pdfinfo") && onPath("pdftoppm")) << "poppler-utils is not installed (./wb test installs it)";
    // The same printouts as the program's own PDF files, to compare with.
    QtPrinter pdfPrinter(files.folder.file("Printouts"), QtPrinter::Mode::Pdf);
    files.services.printer = &pdfPrinter;
    printThree(f, pdfPrinter);
    const std::vector<std::string> ownPdfs = pdfPrinter.documentFiles();
    ASSERT_EQ(ownPdfs.size(), 3u);

    // All three jobs done, each file complete.
    const auto until = std::chrono::steady_clock::now() + 90s;
    auto done = [&] {
        if (!commandOutput(std::string("lpstat -o ") + kQueue).empty()) return false;
        return std::all_of(titles.begin(), titles.end(),
                           [&](const std::string& t) { return fs::exists(scheduler->file("out/" + t + ".pdf")); });
    };
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(done()) << commandOutput("ls " + scheduler->file("out") + "; tail -n 20 " +
                                         scheduler->file("logs/error_log"));

    const std::string pageLog = fileBytes(scheduler->file("logs/page_log"));
    for (int i = 0; i < 3; ++i) {
        const std::string& title = titles[i];
        SCOPED_TRACE(title);
        // A line "WBTEST user job-id [time] total pages - host title ..." for the job.
        const std::size_t at = pageLog.find(" " + title + " ");
        ASSERT_NE(at, std::string::npos) << pageLog;
        const std::size_t lineStart = pageLog.rfind('\n', at) == std::string::npos ? 0 : pageLog.rfind('\n', at) + 1;
        EXPECT_EQ(pageLog.compare(lineStart, std::strlen(kQueue) + 1, std::string(kQueue) + " "), 0) << pageLog;

        const std::string pdf = scheduler->file("out/" + title + ".pdf");
        const std::string info = commandOutput("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("\nPages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("\nPage size:       612 x 792 pts (letter)"), std::string::npos) << info;
        const GreyPage printed = firstPage(pdf, files.folder.file("printed"));
        const GreyPage own = firstPage(ownPdfs[i], files.folder.file("own"));
        ASSERT_GT(own.width, 0);
        ASSERT_EQ(printed.width, own.width);
        ASSERT_EQ(printed.height, own.height);
        // The same marks within a millimetre (the fonts come out of the
        // queue's PostScript drawn a little differently).
        EXPECT_GT(inked(own), 1000);
        EXPECT_LT(unmatched(printed, own, 2), inked(own) / 50) << "of " << inked(own) << " inked pixels";
        EXPECT_LT(unmatched(own, printed, 2), inked(own) / 50) << "of " << inked(own) << " inked pixels";
    }
}

}  // namespace
