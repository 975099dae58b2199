/*
 * Defines how graphs and pictures are stored as table rows, how the rows are listed and searched,
 * and where the temporary files lie. RecordEntry and ItemOfEntry are the two directions of one
 * text format, and SplitKeywords prepares the list that Matches tests against one row at a time.
 */
#include "output/PictureTable.h"

#include "dao/DaoConstants.h"
#include "dao/Database.h"
#include "dao/Field.h"
#include "dao/FieldCollection.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "vb/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace output::picture_table {

// The suffix may stand anywhere: "Sales_pic" and "my_pictures" count, "SALES_PIC" does not.
bool IsPictureTable(const QString& tableName) {
    return tableName.contains(QLatin1String(Suffix));
}

void Create(dao::Database& db, const QString& tableName) {
    auto def = db.CreateTableDef(tableName);
    auto item = def->CreateField(QStringLiteral("Item"), dao::dbLong);
    item->SetAttributes(dao::dbAutoIncrField);
    auto name = def->CreateField(QStringLiteral("Name"), dao::dbText);
    name->SetAllowZeroLength(false);
    auto keyWords = def->CreateField(QStringLiteral("Key Words"), dao::dbText);
    keyWords->SetAllowZeroLength(true);
    auto type = def->CreateField(QStringLiteral("Type"), dao::dbBoolean);
    auto text = def->CreateField(QStringLiteral("GaphicsServerText"), dao::dbMemo);
    text->SetAllowZeroLength(true);
    auto picture = def->CreateField(QStringLiteral("Picture"), dao::dbLongBinary);
    // The order here must follow enum Column, since rows are read and written by index. The table
    // joins the database last, once its fields are complete.
    for (const auto& f : {item, name, keyWords, type, text, picture}) def->Fields().Append(f);
    db.TableDefs().Append(def);
}

QString RecordEntry(long long item, const QString& name) {
    return QString::number(item) + QStringLiteral("  ") + name;
}

// "12  Sales" gives 12; an empty entry or one that does not begin with a number gives 0.
long long ItemOfEntry(const QString& entry) {
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    bool ok = false;
    const long long item = (blank < 0 ? entry : entry.left(blank)).toLongLong(&ok);
    return ok ? item : 0;
}

QStringList SplitKeywords(QString text) {
    // The added comma makes the last piece always the empty one to drop: "a,b" and "a,b," both
    // give "a" and "b". An empty text gives one empty keyword.
    if (!text.endsWith(QLatin1Char(','))) text += QLatin1Char(',');
    QStringList pieces = text.split(QLatin1Char(','));
    pieces.removeLast(); // after the final comma
    return pieces;
}

bool Matches(const QString& keyWordsText, const QStringList& keywords, bool all) {
    // A keyword typed twice counts twice here and in keywords.size(), so duplicates do not spoil
    // the test for all.
    int found = 0;
    for (const QString& k : keywords) {
        if (!keyWordsText.contains(k, Qt::CaseInsensitive)) continue;
        if (!all) return true;
        ++found;
    }
    return all && found == keywords.size();
}

QString TempFolder() {
    // Static, so one folder, made on the first call, serves the whole run. If it could not be
    // made, later calls throw again without another try.
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tessary-graph-XXXXXX")));
    if (!dir.isValid())
        throw vb::AppError(vb::err::PathFileAccess,
                           QStringLiteral("No temporary folder: %1").arg(dir.errorString()));
    // QTemporaryDir makes its folder for the owner alone; kept so whatever the umask.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.path();
}

QString TempTemplatePath() {
    return QDir(TempFolder()).filePath(QStringLiteral("Temp.GSP"));
}

QString TempBitmapPath() {
    return QDir(TempFolder()).filePath(QStringLiteral("temp.bmp"));
}

} // namespace output::picture_table
