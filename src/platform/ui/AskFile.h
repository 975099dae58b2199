#pragma once

#include <QString>
#include <optional>

namespace ui {

class CommonDialog;

// The kinds of file the program's dialogs offer, each in the dialogs' own words.
namespace filter {
inline const QString AccessDatabase = QStringLiteral("Access Database (*.mdb)|*.mdb|");
inline const QString AccessDatabases = QStringLiteral("Access Databases (*.mdb)|*.mdb|");
inline const QString ExcelWorkbook = QStringLiteral("Excel Workbook (*.xls)|*.xls|");
inline const QString TextFile = QStringLiteral("Text File (*.txt)|*.txt|");
inline const QString TextOrAnyFile = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
inline const QString Templates = QStringLiteral("Graphics Server Templates (*.GSP)|*.GSP|");
inline const QString Pictures =
    QStringLiteral("JPEG (*.jpg)|*.jpg|BitMap (*.bmp)|*.bmp|Metafiles (*.wmf)|*.wmf|Gif (*.gif)|*.gif|");
inline const QString TemplatesAndPictures = Templates + Pictures;
inline const QString GraphFormats =
    QStringLiteral("Graphics Server Template (*.gsp)|*.gsp|JPEG (*.jpg)|*.jpg|BitMap "
                   "(*.bmp)|*.bmp|Metafile (*.wmf)|*.wmf|Portable Network Graphic (*.png)|*.png|");
inline const QString Images =
    QStringLiteral("JPEG (*.jpg)|*.jpg|BitMap (*.bmp)|*.bmp|Portable Network Graphic (*.png)|*.png|");
} // namespace filter

// One question for a file. The dialog keeps every property of its last use that a question does
// not set, as the common dialog always has.
struct FileQuestion {
    QString title;
    QString filter;
    std::optional<QString> defaultExt = {};
    std::optional<int> flags = {};
};

// Asks with the main window's common dialog, the file name cleared first: the chosen path, or an
// empty text when the user cancelled. Any other error of the dialog goes on to the caller.
QString AskOpenFile(CommonDialog& dialog, const FileQuestion& question);
// A save dialog asks before it replaces a file, unless the question gives other flags.
QString AskSaveFile(CommonDialog& dialog, const FileQuestion& question);

} // namespace ui
