// The built program itself (build/wb) with its own main and event loop, on a
// virtual X display of the test's own: Exit and the window's close button end
// it, or leave it running, as the user answers. Clicks and keys are real X
// input (xdotool); the close button is the window manager's WM_DELETE_WINDOW
// message, as a window manager sends it when its close button is clicked.
// Without Xvfb, xdotool or xprop the tests are skipped.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "app/settings_store.h"
#include "logic/opening_fixture.h"
#include "program/child_process.h"
#include "program/session_manager.h"
#include "records/record_files.h"

using namespace wb;
using namespace wb::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* kProgram = WB_PROGRAM;
constexpr const char* kNotSavedTitle = "Weight & Balance on screen not saved";

// A virtual X display of the test's own, gone with it. Its messages go to `log`.
// It never resets: by default Xvfb starts anew whenever its last client
// leaves, and a client that comes meanwhile (the program, while an xdotool
// query ends) is refused.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& log) : log_(log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        ChildProcess::Options quiet;
        quiet.log = log;
        quiet.keepOpen = fds[1];
        xvfb_.emplace(std::vector<std::string>{commandOutput("command -v Xvfb"), "-displayfd", std::to_string(fds[1]),
                                               "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                      quiet);
        close(fds[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (xvfb_) xvfb_->stop(SIGTERM, 10s);
    }
    const std::string& name() const { return name_; }  // empty when Xvfb did not start
    // What became of it, for a failure's message.
    std::string state() {
        return std::string(xvfb_ && !xvfb_->endedWithin(0ms) ? "Xvfb runs" : "Xvfb has ended") + "; its log:\n" +
               fileBytes(log_);
    }

private:
    std::string log_;
    std::optional<ChildProcess> xvfb_;
    std::string name_;
};

// Sends the top-level window the window manager's request to close it, as a
// click on the close button of its title bar does.
void pressCloseButton(const std::string& display, unsigned long window) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // A round trip: the server has taken the message before the connection goes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xprop"})
            if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed (./wb test installs it)";
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.name().c_str(), 1);

        const std::string data = files.subFolder("data");
        files.settings(data);
        files.recordDatabase(data, OpeningFixture::fullShop())->Close();
        dataFolder = data;

        // The program started in the working folder, on the display.
        const std::string folder = files.folder.path();
        ChildProcess::Options onDisplay;
        onDisplay.folder = folder;
        // No desktop session but the test's own, if any.
        onDisplay.env = {"DISPLAY=" + display.name(), "HOME=" + folder, "XDG_RUNTIME_DIR=" + folder,
                         "QT_QPA_PLATFORM=xcb",
                         sessionAddress().empty() ? "SESSION_MANAGER" : "SESSION_MANAGER=" + sessionAddress()};
        program.emplace(std::vector<std::string>{kProgram}, onDisplay);
        mainWindow = findMainWindow();
        if (const std::optional<int> status = program->endedWithin(0ms))
            FAIL() << "the program ended with status " << *status << " before its main window opened on "
                   << display.name() << "; " << display.state();
        ASSERT_NE(mainWindow, 0ul) << "no main window within 60 s";
        xdotool("windowfocus --sync " + std::to_string(mainWindow));
    }

    // The shown top-level window of the program titled "Weight and Balance"
    // whose window type is the normal one (the splash window's is the splash type).
    unsigned long findMainWindow() {
        for (int i = 0; i < 300; ++i) {
            if (program->endedWithin(0ms)) return 0;
            for (const std::string& w : shownWindows("^Weight and Balance$"))
                if (commandOutput("xprop -id " + w + " _NET_WM_WINDOW_TYPE").find("= _NET_WM_WINDOW_TYPE_NORMAL") !=
                    std::string::npos)
                    return std::stoul(w);
            waitAWhile();
        }
        return 0;
    }

    // The address of the program's desktop session; empty: none.
    virtual std::string sessionAddress() { return ""; }
    // While the program starts.
    virtual void waitAWhile() { std::this_thread::sleep_for(200ms); }

    std::vector<std::string> shownWindows(const std::string& title) {
        return words(commandOutput("xdotool search --all --onlyvisible --pid " + std::to_string(program->pid()) +
                            " --name '" + title + "' 2>/dev/null"));
    }

    void xdotool(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()), 0) << "xdotool " << arguments;
    }

    // Clicks the middle of a button of the main window's toolbar. The form is
    // drawn centred in the window, as large as fits in its own proportions.
    void clickToolbarButton(const Control& button) {
        int x = 0, y = 0, width = 0, height = 0;
        const std::string geometry = commandOutput("xdotool getwindowgeometry --shell " + std::to_string(mainWindow));
        for (const std::string& line : words(geometry))
            std::sscanf(line.c_str(), "X=%d", &x) || std::sscanf(line.c_str(), "Y=%d", &y) ||
                std::sscanf(line.c_str(), "WIDTH=%d", &width) || std::sscanf(line.c_str(), "HEIGHT=%d", &height);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        const double scale = std::min(double(width) / Form1::kClientWidth, double(height) / Form1::kClientHeight);
        const double left = x + (width - Form1::kClientWidth * scale) / 2;
        const double top = y + (height - Form1::kClientHeight * scale) / 2;
        const int cx = static_cast<int>(left + (button.left() + button.width() / 2.0) * scale);
        const int cy = static_cast<int>(top + (button.top() + button.height() / 2.0) * scale);
        xdotool("mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " click 1");
    }

    // The unsaved-changes question, once it is on screen (empty when it does
    // not come within 10 s).
    std::string waitForQuestion() {
        const auto until = std::chrono::steady_clock::now() + 10s;
        do {
            const std::vector<std::string> boxes = shownWindows(std::string("^") + kNotSavedTitle + "$");
            if (!boxes.empty()) return boxes.front();
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < until);
        return "";
    }

    // Answers the question with the key of its button: "y" Yes, "n" No.
    void answer(const char* key) {
        const std::string box = waitForQuestion();
        ASSERT_FALSE(box.empty()) << "the question \"" << kNotSavedTitle << "\" did not come";
        xdotool("windowfocus --sync " + box + " key " + key);
    }

    // The program answered No: it runs on, its main window shown, the question gone.
    void expectStillRunning() {
        EXPECT_EQ(program->endedWithin(2s), std::nullopt) << "the program ended";
        EXPECT_EQ(shownWindows(std::string("^") + kNotSavedTitle + "$").size(), 0u);
        EXPECT_EQ(shownWindows("^Weight and Balance$").size(), 1u);
    }

    void typeTailNumber(const char* tail) { xdotool(std::string("type --delay 20 ") + tail); }

    OpeningFixture files;  // the working folder, made current
    VirtualDisplay display{files.folder.file("xvfb.log")};
    std::string dataFolder;
    std::optional<ChildProcess> program;
    unsigned long mainWindow = 0;
    // The main window's layout, to find its buttons on screen.
    SettingsStore layoutStore{files.services};
    Form1 layout{files.services, layoutStore};
};

TEST_F(ProgramEnd, ExitAnsweredYesOnAnUnsavedWorksheetEnds) {
    typeTailNumber("N4471");
    clickToolbarButton(layout.Command3D12);
    answer("n");
    expectStillRunning();

    clickToolbarButton(layout.Command3D12);
    answer("y");
    EXPECT_EQ(program->endedWithin(5s), 0);
}

TEST_F(ProgramEnd, ExitAfterASaveEndsWithoutAQuestion) {
    typeTailNumber("N4471");
    clickToolbarButton(layout.Command3D13);
    clickToolbarButton(layout.Command3D12);
    EXPECT_EQ(program->endedWithin(5s), 0);  // no question holds it

    // The record was saved before the end.
    auto db = openRecordDatabase(*files.engine, dataFolder + "/" + kRecordDatabaseName);
    auto aircraft = db->CreateDynaset("Aircraft");
    ASSERT_EQ(aircraft->RecordCount(), 1);
    EXPECT_EQ(aircraft->field("Tail").toText(), "N4471");
    db->Close();
}

TEST_F(ProgramEnd, TheCloseButtonAnsweredNoKeepsTheProgramAndYesEndsIt) {
    typeTailNumber("N4471");
    pressCloseButton(display.name(), mainWindow);
    answer("n");
    expectStillRunning();

    pressCloseButton(display.name(), mainWindow);
    answer("y");
    EXPECT_EQ(program->endedWithin(5s), 0);
}

// The program in a desktop session of the test's own, whose manager it
// registers with as it starts.
class ProgramEndInASession : public ProgramEnd {
protected:
    std::string sessionAddress() override { return session.address(); }
    void waitAWhile() override {
        session.serve([] { return false; }, 200ms);
    }
    SessionManager session;
};

// The desktop session ends, as at a log-out: the program ends at once, with
// status 0 and without a question, although the worksheet holds unsaved work.
TEST_F(ProgramEndInASession, TheEndOfTheSessionEndsItWithoutAQuestion) {
    ASSERT_FALSE(session.address().empty()) << "the session manager does not listen";
    ASSERT_TRUE(session.serve([this] { return session.registered() > 0; }, 10s))
        << "the program did not register with the session manager";
    typeTailNumber("N4471");
    session.endSession();
    session.serve([this] { return program->endedWithin(0ms).has_value(); }, 5s);
    EXPECT_EQ(program->endedWithin(0ms), 0);
    // It said it had saved itself (and was told to die).
    session.serve([this] { return session.savedForShutdown() > 0; }, 2s);
    EXPECT_EQ(session.savedForShutdown(), 1);
}

}  // namespace
