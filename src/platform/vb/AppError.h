#pragma once

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <string>

namespace vb {

// The one error type of the program. It carries the numbers the handlers branch on
// (VB run-time, Jet and the program's own), so a handler can compare numbers as it always did.
class AppError : public std::exception {
public:
    explicit AppError(int number, QString description = {});

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // The standard description of a number, as the run time and the engine word it.
    static QString standardDescription(int number);

private:
    int number_;
    QString description_;
    std::string what_;
};

// Well-known numbers, named where the code reads better with a name.
namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPropertyValue = 380;
constexpr int PropertyReadOnly = 383;
constexpr int ObjectNoSuchMember = 438;
constexpr int NoPrinter = 482;
constexpr int TableExists = 3010;
constexpr int ObjectNotFound = 3011;
constexpr int NoCurrentRecord = 3021;
constexpr int DbFileNotFound = 3024;
constexpr int ReadOnlyDatabase = 3027;
constexpr int CannotOpenFile = 3051;
constexpr int InvalidName = 3125;
constexpr int ResourceExceeded = 3035; // the disk or the database is full
constexpr int DatabaseExists = 3204;
constexpr int TableInUse = 3211;
constexpr int ItemNotFound = 3265;
constexpr int DataTypeConversion = 3421;
constexpr int UnrecognisedFormat = 3343;
constexpr int DialogCancelled = 32755;
// The name check's refusals (a new table, field or picture-table name).
constexpr int ErrFieldNamedAsTable = 32761;
constexpr int ErrTableExists = 32762;
constexpr int ErrSameFieldNames = 32763;
constexpr int ErrControlChars = 32764;
constexpr int ErrIllegalChars = 32765;
constexpr int ErrLeadingBlank = 32766;
constexpr int ErrEmptyName = 32767;
} // namespace err

// For a message that names only an error's number: the engine's own description on a line of its
// own ("\r\nSystem resource exceeded. (database or disk is full)") where the number alone would not
// tell the user the cause, as for a full disk; empty for any other error.
QString causeLine(const AppError& e);

// Logs an error a procedure ends on silently, so it is never lost entirely, under the category of
// the layer it arose in (see vb/Log.h).
void logSilentError(const QLoggingCategory& category, const char* where, const AppError& e);

} // namespace vb
