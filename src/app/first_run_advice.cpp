/*
 * Builds the advice text shown when no record database is open, and the title and text for a data
 * folder that cannot be stored in the settings file. settingsNotStoredText sorts the error number
 * of a failed settings open or write into three kinds of advice: the start folder cannot be
 * written, another program holds the file, or the file itself must be moved away.
 * noRecordDatabaseAdvice reads DataPath from the settings row and falls back to that same text
 * when the read itself fails.
 */
#include "app/first_run_advice.h"

#include "app/settings_store.h"
#include "platform/database.h"

namespace wb {

namespace {

constexpr const char* kOpensAtNextStart = "the record database opens when the program is started again.";

}  // namespace

std::string settingsNotStoredTitle() {
    return std::string("Not saved: the settings file ") + SettingsStore::kFileName + " cannot be used";
}

std::string settingsNotStoredText(const RuntimeError& why) {
    const std::string kept = std::string("The data folder is kept in ") + SettingsStore::kFileName +
                             " in the folder the program is started from.";
    const std::string file = SettingsStore::kFileName;
    std::string problem;
    // The unwritable-folder and file-in-use cases return their own complete advice at once. Every
    // other case only fills in `problem` and shares the closing sentence, which asks the user to
    // move the file away.
    switch (why.number()) {
    case dberr::kReadOnly:
    case dberr::kInvalidPath:
    case kObjectNotSet:
        return kept + " Start the program from a folder where it can write that file, then choose the data "
                      "folder again.";
    case dberr::kLocked:
    case dberr::kFileInUse:
        return kept + " Another program is using " + file + "; choose the data folder again once it is done.";
    case dberr::kNotOurs: problem = "is not a settings database of this program"; break;
    case dberr::kDamaged: problem = "is damaged"; break;
    case dberr::kNewerFormat: problem = "is of a newer format than this program knows"; break;
    case dberr::kNoPermission: problem = "may not be read by this user"; break;
    case dberr::kNotAFile:
    case dberr::kBrokenLink: {
        const auto* refusal = dynamic_cast<const FileRefusal*>(&why);
        // When `why` is a FileRefusal with a non-empty `found`, that text follows "is". Otherwise,
        // including when `why` is some other RuntimeError, the text reads "is not a file".
        problem = "is " + (refusal && !refusal->found.empty() ? refusal->found : std::string("not a file"));
        break;
    }
    default: problem = "cannot be opened"; break;
    }
    return kept + " That " + file + " " + problem + ": move it out of that folder, start the program again, "
                  "then choose the data folder again.";
}

std::string noRecordDatabaseAdvice(SettingsStore& settings) {
    Value dataPath;
    // Reading the row can throw when the settings file cannot be opened. The advice is then the
    // same text given when storing the data folder fails.
    try {
        dataPath = settings.row().field("DataPath");
    } catch (const RuntimeError& e) {
        return settingsNotStoredText(e);
    }
    if (namesNoFolder(dataPath))
        return std::string("No data folder is chosen yet. Choose it with Set-up, Path and Save; ") +
               kOpensAtNextStart;
    return "The data folder is " + dataPath.toText() + "; " + kOpensAtNextStart;
}

}  // namespace wb
