// The program with its real windows, wired as the Qt program wires them, on a
// shop of 10,000 weighings: the start-up from the splash window to the main
// window painted, Next clicked
// in the main window with its painting, the three printouts clicked as PDF
// files, and the peak memory of the process with the window open.
//
// It runs on the platform Qt finds (an X display when DISPLAY is set), else
// offscreen. Message boxes are answered at once.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/qt/end_event_loop.h"
#include "platform/qt/form_windows.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/when_painted.h"
#include "platform/qt/window_scale.h"
#include "shop_files.h"

namespace wb::bench {
namespace {

using SteadyClock = std::chrono::steady_clock;
// Where the program's own main() would begin: after the shop folder is made.
SteadyClock::time_point programStart;

double msSince(SteadyClock::time_point from) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - from).count();
}

// The moments of the start-up, in ms since the program started.
struct StartUp {
    double appReady = 0, timerStarted = 0, splashPainted = 0, mainBuilt = 0, timerFired = 0, mainShown = 0,
           mainPainted = 0;
};

// Notes when a window is first exposed and when that exposure has been
// painted (the posted call runs once the exposure's painting is done).
class ExposureWatch : public QObject {
public:
    std::map<const QWindow*, double> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed() || painted.count(window)) return false;
        painted[window] = 0;
        QTimer::singleShot(0, this, [this, window] { painted[window] = msSince(programStart); });
        return false;
    }
};

void clickView(QWidget* view) {
    const QPointF at = view->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
}

// A click on a control's view and the painting it causes, in ms.
__attribute__((noinline)) double clickAndPaint(FormWindow& window, const Control& c) {
    const auto start = SteadyClock::now();
    clickView(window.viewOf(c));
    QApplication::processEvents();
    return msSince(start);
}

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int run(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const ShopFolder& shopFolder = shop(10000);
    StartUp at;
    programStart = SteadyClock::now();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setViewScale(startScale(Form1::kClientWidth, Form1::kClientHeight, screen->availableGeometry()));
    ExposureWatch exposures;
    app.installEventFilter(&exposures);
    at.appReady = msSince(programStart);

    chdir(shopFolder.folder.c_str());  // where the settings database is looked for
    QuietDialogs dialogs;
    SystemClock clock;
    QtPrinter printer(shopFolder.folder + "/Printouts", QtPrinter::Mode::Pdf);
    std::unique_ptr<DatabaseEngine> databases = makeSqliteEngine();
    Services services;
    services.dialogs = &dialogs;
    services.clock = &clock;
    services.databases = databases.get();
    services.printer = &printer;
    services.endProgram = endEventLoop;

    // The windows as the Qt program makes them.
    Program program(services);
    FormWindows windows;
    program.formLoaded = [&](Form& form) {
        if (&form == static_cast<Form*>(program.splash()))
            windows.open(form, {.onClose = {}, .onActivate = {}, .splash = true});
        else
            windows.open(form, {.onClose = [&program] { program.closeMainWindowByUser(); },
                                .onActivate = [&program] { program.activateMainWindow(); }});
    };
    program.formUnloading = [&](Form& form) { windows.close(form); };

    program.start();
    at.timerStarted = msSince(programStart);
    Form2& splash = *program.splash();
    double builtAhead = 0;
    whenPainted(windows.of(splash), [&] {
        const auto start = SteadyClock::now();
        program.buildMainWindow();
        builtAhead = msSince(start);
        at.mainBuilt = msSince(programStart);
    });
    const QWindow* splashWindow = windows.of(splash).windowHandle();
    splash.Timer1.OnTimer = [&, handOver = splash.Timer1.OnTimer] {
        at.timerFired = msSince(programStart);
        handOver();
        if (Form1* f = program.mainWindow(); f && f->visible()) at.mainShown = msSince(programStart);
    };

    // Once the main window has been painted and has settled: Next and the printouts.
    std::vector<double> nextMs, printMs;
    const QWindow* mainWindow = nullptr;
    QTimer poll, giveUp;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Form1* f = program.mainWindow();
        if (!f) return;
        mainWindow = windows.of(*f).windowHandle();
        if (!exposures.painted.count(mainWindow) || exposures.painted[mainWindow] == 0) return;
        if (msSince(programStart) < exposures.painted[mainWindow] + 300) return;
        poll.stop();
        giveUp.stop();
        FormWindow& window = windows.of(*f);
        for (int i = 0; i < 200; ++i) nextMs.push_back(clickAndPaint(window, f->Command3D16));
        printMs.push_back(clickAndPaint(window, f->Command3D27));  // logbook entry
        printMs.push_back(clickAndPaint(window, f->Command3D14));  // equipment-change report
        clickAndPaint(window, f->Command3D23);                     // the SPECS panel opens
        printMs.push_back(clickAndPaint(window, f->Command3D32));  // weight-and-balance report
        clickAndPaint(window, f->Command3D23);
        program.closeMainWindow();  // no question: a quit alone would ask about the unsaved worksheet
        app.quit();
    });
    poll.start(10);
    // Without a main window painted within a minute the run ends (a quit closes
    // the windows, so only while waiting).
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &app, [&] {
        program.closeMainWindow();
        app.quit();
    });
    giveUp.start(60000);
    app.exec();

    at.splashPainted = exposures.painted[splashWindow];
    at.mainPainted = mainWindow ? exposures.painted[mainWindow] : 0;
    std::printf("Platform: %s\n", QGuiApplication::platformName().toLocal8Bit().constData());
    std::printf("Start-up (ms since the program started)\n");
    std::printf("  Qt ready %.1f; splash timer started %.1f; splash painted %.1f\n", at.appReady, at.timerStarted,
                at.splashPainted);
    std::printf("  main window and views built ahead by %.1f (took %.1f)\n", at.mainBuilt, builtAhead);
    std::printf("  timer fired %.1f (%.1f after it started; 1500 asked)\n", at.timerFired,
                at.timerFired - at.timerStarted);
    std::printf("  main window shown %.1f, painted %.1f\n", at.mainShown, at.mainPainted);
    // Neither before the 1,500 ms are up nor more than 50 ms after.
    const double late = at.mainPainted - at.timerStarted - 1500;
    std::printf("  main window painted %.1f ms after the splash's 1500 ms (target 0 to 50): %s\n", late,
                at.mainPainted > 0 && late >= 0 && late <= 50 ? "met" : "NOT MET");
    std::printf("Next clicked in the main window, painting included: median %.3f ms of %zu, slowest %.3f\n",
                median(nextMs), nextMs.size(), nextMs.empty() ? 0 : *std::max_element(nextMs.begin(), nextMs.end()));
    std::printf("Printouts clicked (PDF files): logbook entry %.1f, equipment-change report %.1f, weight-and-balance "
                "report %.1f ms (target <= 20 each)\n",
                printMs.size() > 0 ? printMs[0] : 0, printMs.size() > 1 ? printMs[1] : 0,
                printMs.size() > 2 ? printMs[2] : 0);
    std::printf("Peak memory with the window: %.1f MB (target <= 60)\n", peakMb());
    windows.clear();
    return nextMs.empty() ? 1 : 0;
}

}  // namespace
}  // namespace wb::bench

int main(int argc, char** argv) { return wb::bench::run(argc, argv); }
