#pragma once
// Other programs that a test starts and watches: a child process in a folder
// of its own with the test's environment (some variables replaced), its exit
// status, and what a shell command prints.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace wb::testing {

// What a shell command prints, its last line breaks taken off.
inline std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

inline bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string w; in >> w;) all.push_back(w);
    return all;
}

class ChildProcess {
public:
    struct Options {
        std::string folder;              // its working folder; empty: the test's
        std::vector<std::string> env;    // "NAME=value" in place of the test's own, "NAME" left out
        std::string log;                 // a file for its output and errors; empty: its errors
                                         // to the test's, its output nowhere
        int keepOpen = -1;               // a descriptor the child keeps, e.g. a pipe's end
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options) {
        // "NAME=value" replaces the variable; a bare "NAME" leaves it out.
        auto nameOf = [](const std::string& var) { return var.substr(0, var.find('=')) + "="; };
        std::vector<std::string> environment;
        for (const auto& e : options.env)
            if (e.find('=') != std::string::npos) environment.push_back(e);
        for (char** v = environ; *v; ++v) {
            bool replaced = false;
            for (const auto& e : options.env) replaced = replaced || nameOf(e) == nameOf(*v);
            if (!replaced) environment.push_back(*v);
        }
        std::vector<char*> args, vars;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& v : environment) vars.push_back(const_cast<char*>(v.c_str()));
        args.push_back(nullptr);
        vars.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        // A test program that is killed takes its children with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
        const int nowhere = open("/dev/null", O_RDWR);
        dup2(nowhere, 0);
        if (options.log.empty()) {
            dup2(nowhere, 1);
        } else {
            const int log = open(options.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, 1);
            dup2(log, 2);
        }
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != options.keepOpen) close(fd);
        execve(args[0], args.data(), vars.data());
        _exit(127);
    }
    ~ChildProcess() {
        if (pid_ > 0 && !status_) stop(SIGKILL, std::chrono::seconds(10));
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Its exit status once it has ended, within `limit`; nothing while it runs.
    // A process ended by a signal gives 128 + the signal.
    std::optional<int> endedWithin(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!status_ && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (std::chrono::steady_clock::now() >= until)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

    // Sends the signal and waits for the end; SIGKILL after `limit`.
    void stop(int signal, std::chrono::milliseconds limit) {
        if (pid_ <= 0 || status_) return;
        kill(pid_, signal);
        if (!endedWithin(limit)) {
            kill(pid_, SIGKILL);
            endedWithin(std::chrono::hours(1));
        }
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace wb::testing
