#include "dao/XlsLoader.h"

#include "dao/DaoConstants.h"
#include "dao/Identifier.h"
#include "dao/JetError.h"
#include "dao/SqliteBackend.h"
#include "dao/SqliteConnection.h"
#include "vb/DateSerial.h"
#include "vb/Numbers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <freexl.h>
#include <vector>

namespace dao {

namespace {

[[noreturn]] void fail(const QString& path, const QString& why) {
    Raise(jet::UnrecognisedFormat, QStringLiteral("Unrecognized database format '%1': %2").arg(path, why));
}

struct Handle {
    const void* h = nullptr;
    ~Handle() {
        if (h) freexl_close(h);
    }
};

QString versionName(unsigned biff) {
    switch (biff) {
    case FREEXL_BIFF_VER_2:
        return QStringLiteral("an Excel 2.1 file");
    case FREEXL_BIFF_VER_3:
        return QStringLiteral("an Excel 3.0 file");
    case FREEXL_BIFF_VER_4:
        return QStringLiteral("an Excel 4.0 file");
    case FREEXL_BIFF_VER_5:
        return QStringLiteral("an Excel 5.0/95 file");
    case FREEXL_BIFF_VER_8:
        return QStringLiteral("an Excel 97-2003 file");
    default:
        return QStringLiteral("of an unknown Excel version");
    }
}

vb::Variant cellValue(const FreeXL_CellValue& c) {
    switch (c.type) {
    case FREEXL_CELL_INT:
        return vb::Variant(double(c.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return vb::Variant(c.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return vb::Variant(QString::fromUtf8(c.value.text_value));
    case FREEXL_CELL_DATE: {
        const QDate d =
            QDate::fromString(QString::fromLatin1(c.value.text_value), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? vb::Variant::date(vb::SerialFromDate(d))
                           : vb::Variant(QString::fromUtf8(c.value.text_value));
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime dt = QDateTime::fromString(QString::fromLatin1(c.value.text_value),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? vb::Variant::date(vb::SerialFromDateTime(dt))
                            : vb::Variant(QString::fromUtf8(c.value.text_value));
    }
    case FREEXL_CELL_TIME: {
        const QTime t =
            QTime::fromString(QString::fromLatin1(c.value.text_value), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? vb::Variant::date(t.msecsSinceStartOfDay() / 86400000.0)
                           : vb::Variant(QString::fromUtf8(c.value.text_value));
    }
    default:
        return vb::Variant::null();
    }
}

} // namespace

std::shared_ptr<SqliteBackend> XlsLoader::Open(const QString& path, const QString& connect) {
    static const QRegularExpression versionRe(QStringLiteral("^\\s*Excel\\s+(\\d+)\\.(\\d+)\\s*(;|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = versionRe.match(connect);
    if (!m.hasMatch())
        fail(path, QStringLiteral("the connect string '%1' names no Excel version.").arg(connect));
    const int version = m.captured(1).toInt();
    bool header = true;
    for (const QString& part : connect.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        if (p.compare(QLatin1String("HDR=NO"), Qt::CaseInsensitive) == 0)
            header = false;
        else if (p.compare(QLatin1String("HDR=YES"), Qt::CaseInsensitive) == 0)
            header = true;
    }
    QSet<unsigned> allowed;
    if (version == 8)
        allowed = {FREEXL_BIFF_VER_5, FREEXL_BIFF_VER_8};
    else if (version == 5 || version == 7)
        allowed = {FREEXL_BIFF_VER_5};
    else if (version == 3 || version == 4)
        fail(path, QStringLiteral("Excel %1.0 workbooks cannot be read yet.").arg(version));
    else
        fail(path, QStringLiteral("Excel %1.0 is not a version the engine reads.").arg(version));

    const QByteArray file = path.toLocal8Bit();
    Handle info;
    int rc = freexl_open_info(file.constData(), &info.h);
    if (rc != FREEXL_OK)
        fail(path, QStringLiteral(
                       "the file is damaged or is no Excel 97-2003 or 5.0/95 workbook (FreeXL error %1).")
                       .arg(rc));
    unsigned biff = 0, infoSheets = 0;
    freexl_get_info(info.h, FREEXL_BIFF_VERSION, &biff);
    freexl_get_info(info.h, FREEXL_BIFF_SHEET_COUNT, &infoSheets);
    // FreeXL finds no worksheet in some valid workbooks; that is said as it is, never shown as empty.
    if (infoSheets == 0) fail(path, QStringLiteral("no worksheet can be read from the workbook."));
    if (!allowed.contains(biff))
        fail(path, QStringLiteral("the workbook is %1, which the connect string '%2' does not read.")
                       .arg(versionName(biff), connect));
    Handle book;
    rc = freexl_open(file.constData(), &book.h);
    if (rc != FREEXL_OK) fail(path, QStringLiteral("the workbook cannot be read (FreeXL error %1).").arg(rc));
    unsigned sheets = 0;
    freexl_get_info(book.h, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (sheets == 0) fail(path, QStringLiteral("no worksheet can be read from the workbook."));

    auto conn = SqliteConnection::OpenMemory(path);
    auto backend = std::make_shared<SqliteBackend>(conn, false, QString());
    QSet<QString> used;
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* rawName = nullptr;
        if (freexl_get_worksheet_name(book.h, s, &rawName) != FREEXL_OK ||
            freexl_select_active_worksheet(book.h, s) != FREEXL_OK)
            fail(path, QStringLiteral("worksheet %1 cannot be read.").arg(s + 1));
        QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (name.isEmpty()) name = QStringLiteral("Sheet%1").arg(s + 1);
        while (used.contains(name.toLower())) name += QLatin1Char('_');
        used.insert(name.toLower());
        unsigned rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(book.h, &rows, &cols) != FREEXL_OK)
            fail(path, QStringLiteral("the size of worksheet '%1' cannot be read.").arg(name));
        std::vector<std::vector<vb::Variant>> data(cols, std::vector<vb::Variant>(rows, vb::Variant::null()));
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(book.h, r, c, &cell) != FREEXL_OK)
                    fail(path, QStringLiteral("a cell of worksheet '%1' cannot be read.").arg(name));
                data[c][r] = cellValue(cell);
            }
        const unsigned first = header && rows > 0 ? 1 : 0;
        std::vector<FieldInfo> fields;
        QSet<QString> names;
        for (unsigned short c = 0; c < cols; ++c) {
            FieldInfo f;
            f.allowZeroLength = true;
            if (header && rows > 0 && !data[c][0].isNull()) f.name = data[c][0].toString().trimmed();
            if (f.name.isEmpty() || names.contains(f.name.toLower()))
                f.name = QStringLiteral("F%1").arg(c + 1);
            names.insert(f.name.toLower());
            bool text = false, number = false, date = false, longText = false;
            for (unsigned r = first; r < rows; ++r) {
                const vb::Variant& v = data[c][r];
                if (v.isString()) {
                    text = true;
                    longText = longText || v.toString().size() > 255;
                } else if (v.isDate()) {
                    date = true;
                } else if (!v.isNull()) {
                    number = true;
                }
            }
            f.type = text                ? (longText ? dbMemo : dbText)
                     : (date && !number) ? dbDate
                     : (number || date)  ? dbDouble
                                         : dbText;
            fields.push_back(f);
        }
        if (fields.empty()) {
            FieldInfo f;
            f.name = QStringLiteral("F1");
            f.allowZeroLength = true;
            fields.push_back(f);
        }
        backend->createTable(name, fields, false);
        QStringList marks;
        for (size_t i = 0; i < fields.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
        SqliteStatement insert(conn->handle(), QStringLiteral("INSERT INTO ") + Identifier::Quote(name) +
                                                   QStringLiteral(" VALUES (") +
                                                   marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
        conn->beforeWrite();
        for (unsigned r = first; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                vb::Variant v = data[c][r];
                if (!v.isNull()) {
                    if (fields[c].type == dbText || fields[c].type == dbMemo)
                        v = vb::Variant(v.toString());
                    else if (fields[c].type == dbDouble && v.isDate())
                        v = vb::Variant(v.toDateSerial());
                }
                insert.bind(int(c) + 1, v);
            }
            insert.step();
            insert.reset();
        }
        conn->flush();
    }
    backend->setReadOnly(true,
                         QStringLiteral("Cannot update. The workbook '%1' is opened read-only.").arg(path));
    return backend;
}

} // namespace dao
