#pragma once
// Runtime failures, numbered like the old runtime's and its database engine's
// errors.
#include <stdexcept>
#include <string>

namespace wb {

// The one table of error numbers, each named once: the old runtime's and its
// controls' as they were, then the old database engine's (dberr), those past
// 3700 this program's own. Each names one cause, so that a message can say why.
constexpr int kInvalidCall = 5;             // invalid procedure call or argument
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kTypeMismatch = 13;           // a value that does not convert (Value's conversions)
constexpr int kDeviceUnavailable = 68;      // a drive list's drive that is not there
constexpr int kPathNotFound = 76;
constexpr int kObjectNotSet = 91;           // object variable not set (no open database or record set)
constexpr int kInvalidUseOfNull = 94;
constexpr int kInvalidPropertyValue = 380;
constexpr int kPrinterError = 482;          // the printer failed (no printer, a device error)
constexpr int kInvalidRow = 30009;          // a grid row, or a count of rows, out of range
constexpr int kInvalidCol = 30010;          // a grid column, or a count of columns, out of range
constexpr int kCannotRemoveLastRow = 30015; // a grid keeps one row at the least

namespace dberr {
constexpr int kEngineFailure = 3000;        // the engine failed, for no cause below
constexpr int kUpdateWithoutEdit = 3020;    // Update or setField without AddNew or Edit
constexpr int kNoCurrentRecord = 3021;      // BOF or EOF, or an empty set
constexpr int kFileNotFound = 3024;
constexpr int kDiskFull = 3026;
constexpr int kReadOnly = 3027;
constexpr int kNoTransaction = 3034;        // CommitTrans or Rollback without BeginTrans
constexpr int kDiskError = 3043;            // the disk or the network failed reading or writing
constexpr int kInvalidPath = 3044;          // the folder does not exist
constexpr int kFileInUse = 3045;            // OpenDatabase on a file another program locks
constexpr int kDamaged = 3049;              // the file is damaged
constexpr int kCannotOpen = 3051;           // the engine cannot open the file (it names no cause)
constexpr int kNotAFile = 3055;             // a folder, pipe, socket or device (FileRefusal says which)
constexpr int kUnknownField = 3070;         // a criterion or order names no field of the table
constexpr int kTableNotFound = 3078;
constexpr int kNoPermission = 3112;         // this user may not read the file
constexpr int kFieldTooSmall = 3163;        // text longer than the column holds
constexpr int kRecordDeleted = 3167;
constexpr int kDatabaseExists = 3204;       // CreateDatabase on an existing file
constexpr int kLocked = 3218;               // another program holds the file locked
constexpr int kItemNotFound = 3265;         // field() / setField() of an unknown name
constexpr int kRefusedByRule = 3317;        // a constraint or trigger stored in the file refused a write
constexpr int kNotOurs = 3343;              // not a database of this program
constexpr int kTooMuchWork = 3360;          // a statement worked on past the engine's limit and was stopped
constexpr int kObjectClosed = 3420;         // use of a closed database or record set
constexpr int kDataTypeConversion = 3464;   // a value the column (or a criterion) cannot take
constexpr int kNewerFormat = 3710;          // a file of a newer format than this engine reads and writes
constexpr int kBrokenLink = 3711;           // a link to a file that is not there (FileRefusal says where)
}  // namespace dberr

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const std::string& what)
        : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }
private:
    int number_;
};

// Runs one step of a procedure that skips a failing step and goes on.
// Returns false when the step failed.
template <class Step>
bool skipOnFailure(Step&& step) {
    try {
        step();
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

}  // namespace wb
