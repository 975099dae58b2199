#pragma once

#include "vb/AppError.h"

#include <QString>

namespace dao {

// The engine's error numbers that the layer raises, beyond those vb::err names.
namespace jet {
constexpr int ReservedError = 3000;
constexpr int InvalidArgument = 3001;
constexpr int TableExists = 3010;
constexpr int ObjectNotFound = 3011;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int FileNotFound = 3024;
constexpr int ReadOnly = 3027;
constexpr int FileInUse = 3045;
constexpr int TooFewParameters = 3061;
constexpr int CannotExecuteSelect = 3065;
constexpr int InputTableNotFound = 3078;
constexpr int InvalidName = 3125;
constexpr int InvalidSqlStatement = 3129;
constexpr int SyntaxErrorInFrom = 3131;
constexpr int CharactersAfterEnd = 3142;
constexpr int RecordIsDeleted = 3167;
constexpr int NotAValidBookmark = 3159;
constexpr int FieldCannotBeUpdated = 3164;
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
constexpr int SyntaxError = 3075;
constexpr int ObjectNotSet = 91;
} // namespace jet

// Raises the engine's error with its standard text, or with the text given.
[[noreturn]] void Raise(int number, const QString& description = {});

// The engine's wording of a number.
QString JetDescription(int number);

} // namespace dao
