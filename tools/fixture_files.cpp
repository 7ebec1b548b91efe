#include "fixture_files.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace wb::scenario {

namespace {

// Names are UTF-8 like every script text; the file system takes them as bytes.
fs::path inWorkingFolder(const std::string& name) {
    const FixtureError outside("not a name inside the working folder: " + name);
    fs::path relative(name);
    if (name.empty() || relative.is_absolute()) throw outside;
    for (const fs::path& part : relative)
        if (part == "..") throw outside;
    return fs::current_path() / relative;
}

// A pipe, socket or device NAME is removed, so that writing there does not wait.
void removeSpecialFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (!error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status) &&
        !fs::is_symlink(status))
        fs::remove(file, error);
}

}  // namespace

void writeFixtureFile(const std::string& name, const std::string& bytes) {
    fs::path file = inWorkingFolder(name);
    removeSpecialFile(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw FixtureError("cannot write " + name);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw FixtureError("cannot write " + name);
}

std::optional<std::string> readFixtureFile(const std::string& name) {
    fs::path file = inWorkingFolder(name);
    if (!fs::is_regular_file(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void makeFixtureFolder(const std::string& name) {
    fs::path folder = inWorkingFolder(name);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) throw FixtureError("cannot make the folder " + name);
}

void copyFixtureFile(const std::string& from, const std::string& to) {
    const std::optional<std::string> bytes = readFixtureFile(from);
    if (!bytes) throw FixtureError("no file " + from);
    writeFixtureFile(to, *bytes);
}

void makeFixturePipe(const std::string& name) {
    const fs::path pipe = inWorkingFolder(name);
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(pipe, error))) fs::remove(pipe, error);
    if (::mkfifo(pipe.c_str(), 0644) != 0) throw FixtureError("cannot make the pipe " + name);
}

int countFixtureFiles(const std::string& pattern) {
    const fs::path where = inWorkingFolder(pattern);
    std::error_code error;
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(where.parent_path(), error))
        if (::fnmatch(where.filename().c_str(), entry.path().filename().c_str(), FNM_PERIOD) == 0) ++count;
    return count;
}

}  // namespace wb::scenario
