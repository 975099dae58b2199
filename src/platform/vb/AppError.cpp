/*
 * Builds the program's numbered errors and puts them into words for messages and the log. The
 * constructor settles the description and the what() text once, taking the standard wording when
 * none is given, and the free functions below only read the finished error.
 */
#include "vb/AppError.h"

#include "vb/Log.h"

#include <QDebug>

namespace vb {

// An empty description is replaced by the standard one, so AppError(3021) reads "Error 3021: No
// current record." from what(). The text is stored as a member because what() returns a pointer
// into it, which stays valid only as long as the error object does.
AppError::AppError(int number, QString description)
    : number_(number),
      description_(description.isEmpty() ? standardDescription(number) : std::move(description)) {
    what_ = QStringLiteral("Error %1: %2").arg(number_).arg(description_).toStdString();
}

// Numbers without a case, such as 364 or 3035, get the general text at the end, so code raising
// one of them has to pass its own description if the user is to learn the cause.
QString AppError::standardDescription(int number) {
    switch (number) {
    case 5:
        return QStringLiteral("Invalid procedure call or argument");
    case 6:
        return QStringLiteral("Overflow");
    case 7:
        return QStringLiteral("Out of memory");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 11:
        return QStringLiteral("Division by zero");
    case 13:
        return QStringLiteral("Type mismatch");
    case 52:
        return QStringLiteral("Bad file name or number");
    case 53:
        return QStringLiteral("File not found");
    case 61:
        return QStringLiteral("Disk full");
    case 70:
        return QStringLiteral("Permission denied");
    case 75:
        return QStringLiteral("Path/File access error");
    case 76:
        return QStringLiteral("Path not found");
    case 91:
        return QStringLiteral("Object variable or With block variable not set");
    case 94:
        return QStringLiteral("Invalid use of Null");
    case 380:
        return QStringLiteral("Invalid property value");
    case 383:
        return QStringLiteral("'Text' property is read-only");
    case 438:
        return QStringLiteral("Object doesn't support this property or method");
    case 482:
        return QStringLiteral("Printer error");
    case 3010:
        return QStringLiteral("Table already exists.");
    case 3011:
        return QStringLiteral("The database engine could not find the object.");
    case 3021:
        return QStringLiteral("No current record.");
    case 3024:
        return QStringLiteral("Could not find file.");
    case 3027:
        return QStringLiteral("Cannot update. Database or object is read-only.");
    case 3051:
        return QStringLiteral("The database engine cannot open the file.");
    case 3125:
        return QStringLiteral("Not a valid name.");
    case 3204:
        return QStringLiteral("Database already exists.");
    case 3211:
        return QStringLiteral("The database engine could not lock the table because it is already in use.");
    case 3265:
        return QStringLiteral("Item not found in this collection.");
    case 3343:
        return QStringLiteral("Unrecognized database format.");
    case 3421:
        return QStringLiteral("Data type conversion error.");
    case 32755:
        return QStringLiteral("Cancel was selected.");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

// The line break comes with the text, so a caller can append the result to its message without a
// test: for other errors nothing is added.
QString causeLine(const AppError& e) {
    if (e.number() != err::ResourceExceeded || e.description().isEmpty()) return {};
    return QStringLiteral("\r\n") + e.description();
}

// Logs at info level, below the warning ShowError uses, so a category limited to warnings drops
// these entries.
void logSilentError(const QLoggingCategory& category, const char* where, const AppError& e) {
    qCInfo(category).noquote() << where << ": error" << e.number() << e.description();
}

} // namespace vb
