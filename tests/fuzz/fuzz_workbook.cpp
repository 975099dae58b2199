// A workbook the user imports is outside input: whatever its bytes, the workbook reader gives a
// workbook or a WorkbookError, and a workbook it reads opens through the engine as tables or as an
// AppError, never a crash.
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
#include "dao/Workbook.h"
#include "dao/Workspace.h"
#include "vb/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        dao::ReadWorkbook(bytes);
    } catch (const dao::WorkbookError&) {
        return 0;
    }
    const QString path =
        QDir::temp().filePath(QStringLiteral("tessary-fuzz-%1.xls").arg(QCoreApplication::applicationPid()));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(bytes);
    }
    for (const char* connect : {"Excel 8.0;HDR=NO;", "Excel 8.0;HDR=YES;"}) {
        try {
            auto db =
                dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, true, QString::fromLatin1(connect));
            auto& tables = db->TableDefs();
            for (int i = 0; i < tables.Count(); ++i) {
                auto rs = db->OpenRecordset(tables.Item(i)->Name());
                for (int n = 0; n < 50 && !rs->Eof(); ++n) rs->MoveNext();
            }
            db->Close();
        } catch (const vb::AppError&) {
        }
    }
    QFile::remove(path);
    return 0;
}
