#pragma once

#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace output {

// Picture tables: tables of the open database whose name contains "_pic" (case-sensitive), with six
// columns addressed by index: "Item" (auto-numbered Long), "Name", "Key Words", "Type" (False: a
// template row, True: a picture row), "GaphicsServerText" (the template's text) and "Picture" (the
// image file's own bytes).
namespace picture_table {

inline constexpr const char* Suffix = "_pic";
enum Column { Item = 0, Name = 1, KeyWords = 2, Type = 3, GraphicsServerText = 4, Picture = 5 };

bool IsPictureTable(const QString& tableName);
// Creates the table with its six columns in the open database.
void Create(dao::Database& db, const QString& tableName);

// A row's entry in the dialog's lists: its Item, two blanks and its Name.
QString RecordEntry(long long item, const QString& name);
// The Item an entry begins with (the number before its first blank).
long long ItemOfEntry(const QString& entry);

// The keywords of a search text: cut at its commas, exactly as typed (blanks and empty pieces kept).
QStringList SplitKeywords(QString text);
// Whether a row's keyword text holds every keyword (all) or one of them, ignoring letter case; an
// empty keyword is held by every text.
bool Matches(const QString& keyWordsText, const QStringList& keywords, bool all);

// The program's private temporary folder (mode 0700, removed when the program ends) and the two
// temporary files of the picture database in it.
QString TempFolder();
QString TempTemplatePath();
QString TempBitmapPath();

} // namespace picture_table
} // namespace output
