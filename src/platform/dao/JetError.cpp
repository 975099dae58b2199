/*
 * Turns the engine's error numbers into thrown vb::AppError exceptions with the engine's wording.
 * Raise is the one place here that throws: a caller's own text wins, and without one it asks
 * JetDescription. RaiseObjectNotFound goes through Raise too, with a text that carries the name.
 */
#include "dao/JetError.h"

namespace dao {

// The texts are fixed, so a message that has to name a field, table or token must be built by the
// caller and handed to Raise.
QString JetDescription(int number) {
    switch (number) {
    case jet::ReservedError:
        return QStringLiteral("Reserved error; there is no message for this error.");
    case jet::InvalidArgument:
        return QStringLiteral("Invalid argument.");
    case jet::UpdateWithoutEdit:
        return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case jet::TooFewParameters:
        return QStringLiteral("Too few parameters. Expected 1.");
    case jet::CannotExecuteSelect:
        return QStringLiteral("Cannot execute a select query.");
    case jet::InputTableNotFound:
        return QStringLiteral("The database engine cannot find the input table or query.");
    case jet::SyntaxError:
        return QStringLiteral("Syntax error in query expression.");
    case jet::InvalidSqlStatement:
        return QStringLiteral(
            "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
    case jet::SyntaxErrorInFrom:
        return QStringLiteral("Syntax error in FROM clause.");
    case jet::CharactersAfterEnd:
        return QStringLiteral("Characters found after end of SQL statement.");
    case jet::NotAValidBookmark:
        return QStringLiteral("Not a valid bookmark.");
    case jet::FieldCannotBeUpdated:
        return QStringLiteral("Field cannot be updated.");
    case jet::RecordIsDeleted:
        return QStringLiteral("Record is deleted.");
    case jet::FieldDefinedTwice:
        return QStringLiteral("Cannot define field more than once.");
    case jet::InvalidOperation:
        return QStringLiteral("Invalid operation.");
    case jet::NoFieldDefined:
        return QStringLiteral("No field defined--cannot append TableDef or Index.");
    case jet::SyntaxErrorInCreateTable:
        return QStringLiteral("Syntax error in CREATE TABLE statement.");
    case jet::SyntaxErrorInAlterTable:
        return QStringLiteral("Syntax error in ALTER TABLE statement.");
    case jet::ZeroLengthString:
        return QStringLiteral("Field cannot be a zero-length string.");
    case jet::NumericOverflow:
        return QStringLiteral("Numeric field overflow.");
    case jet::TableDoesNotExist:
        return QStringLiteral("Table does not exist.");
    case jet::FieldExists:
        return QStringLiteral("Field already exists in table.");
    case jet::ObjectInvalid:
        return QStringLiteral("Object invalid or no longer set.");
    // Numbers without a case above take their text from the program's standard table. This also
    // serves callers that raise a bare number, such as 3134 in the translator.
    default:
        return vb::AppError::standardDescription(number);
    }
}

// An empty description counts as none given, so a blank message cannot be passed on purpose.
// Control never comes back, which lets callers go on without a return after it.
void Raise(int number, const QString& description) {
    throw vb::AppError(number, description.isEmpty() ? JetDescription(number) : description);
}

// Passes a finished text because ObjectNotFound has no case in JetDescription.
void RaiseObjectNotFound(const QString& name) {
    Raise(jet::ObjectNotFound,
          QStringLiteral("The database engine could not find the object '%1'. Make sure the object exists "
                         "and that you spell its name correctly.")
              .arg(name));
}

} // namespace dao
