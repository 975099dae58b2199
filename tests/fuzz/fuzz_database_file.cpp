// A file the user points Open Database at is outside input: whatever its bytes, opening it as a
// database (the program's own or a genuine Access file, read by the reader process) gives a database
// or an AppError, never a crash or a hang. Workbooks have a target of their own.
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/TableDef.h"
#include "dao/TableDefCollection.h"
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
    const QString path =
        QDir::temp().filePath(QStringLiteral("tessary-fuzz-%1.bin").arg(QCoreApplication::applicationPid()));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        auto db = dao::DBEngine::Workspaces(0)->OpenDatabase(path, false, true, QString());
        auto& tables = db->TableDefs();
        for (int i = 0; i < tables.Count(); ++i) {
            auto rs = db->OpenRecordset(tables.Item(i)->Name());
            for (int n = 0; n < 50 && !rs->Eof(); ++n) rs->MoveNext();
        }
        db->Close();
    } catch (const vb::AppError&) {
    }
    QFile::remove(path);
    return 0;
}
