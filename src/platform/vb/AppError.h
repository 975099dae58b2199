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

// The error numbers the program raises and branches on, each with its one name: the run time's,
// the database engine's (dao::jet is this table) and the program's own.
namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectUnloaded = 364;
constexpr int InvalidPropertyValue = 380;
constexpr int PropertyReadOnly = 383;
constexpr int CannotCreateObject = 429;
constexpr int ObjectNoSuchMember = 438;
constexpr int InvalidPicture = 481;
constexpr int NoPrinter = 482;
// The database engine's.
constexpr int ReservedError = 3000;
constexpr int InvalidArgument = 3001;
constexpr int TableExists = 3010;
constexpr int ObjectNotFound = 3011;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int DbFileNotFound = 3024;
constexpr int ReadOnlyDatabase = 3027;
constexpr int ResourceExceeded = 3035; // the disk or the database is full
constexpr int FileInUse = 3045;
constexpr int CannotOpenFile = 3051;
constexpr int TooFewParameters = 3061;
constexpr int CannotExecuteSelect = 3065;
constexpr int SyntaxError = 3075;
constexpr int InputTableNotFound = 3078;
constexpr int InvalidName = 3125;
constexpr int InvalidSqlStatement = 3129;
constexpr int SyntaxErrorInFrom = 3131;
constexpr int CharactersAfterEnd = 3142;
constexpr int NotAValidBookmark = 3159;
constexpr int FieldCannotBeUpdated = 3164;
constexpr int RecordIsDeleted = 3167;
constexpr int FieldDefinedTwice = 3191;
constexpr int DatabaseExists = 3204;
constexpr int TableInUse = 3211;
constexpr int CurrentlyLocked = 3218;
constexpr int InvalidOperation = 3219;
constexpr int NoFieldDefined = 3264;
constexpr int ItemNotFound = 3265;
constexpr int SyntaxErrorInCreateTable = 3290;
constexpr int SyntaxErrorInAlterTable = 3293;
constexpr int ZeroLengthString = 3315;
constexpr int UnrecognisedFormat = 3343;
constexpr int NumericOverflow = 3349;
constexpr int TableDoesNotExist = 3376;
constexpr int FieldExists = 3380;
constexpr int ObjectInvalid = 3420;
constexpr int DataTypeConversion = 3421;
// The program's own.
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
