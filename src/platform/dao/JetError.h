#pragma once

#include "vb/AppError.h"

#include <QString>

namespace dao {

// The engine's error numbers are in the program's one table; the layer calls it jet.
namespace jet = vb::err;

// Raises the engine's error with its standard text, or with the text given.
[[noreturn]] void Raise(int number, const QString& description = {});

// Raises 3011 for a table that is not in the database.
[[noreturn]] void RaiseObjectNotFound(const QString& name);

// The engine's wording of a number.
QString JetDescription(int number);

} // namespace dao
