// The ways out of the process: each road runs in a child (tests/exit/ExitRoads.cpp), which returns
// from main as the program does; under the sanitizers a fault on the way out fails the child.
#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Ended {
    QProcess::ExitStatus status;
    int code;
    QString errors;
};

Ended runRoad(const QStringList& args) {
    QProcess child;
    child.start(QDir(QStringLiteral(TESSARY_BUILD_DIR)).filePath(QStringLiteral("tests/exit_roads")), args);
    EXPECT_TRUE(child.waitForFinished(60000)) << "the child did not end";
    return {child.exitStatus(), child.exitCode(), QString::fromLocal8Bit(child.readAllStandardError())};
}

TEST(ExitTest, AProgramReturningWithATransactionOpenEndsCleanlyAndWritesNothingOfIt) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("open-transaction.mdb"));
    const Ended e = runRoad({QStringLiteral("transaction"), db});
    EXPECT_EQ(e.status, QProcess::NormalExit) << e.errors.toStdString();
    EXPECT_EQ(e.code, 0) << e.errors.toStdString();
    auto opened = dao::DBEngine::Workspaces(0)->OpenDatabase(db);
    auto rows = opened->OpenRecordset(QStringLiteral("Kept"));
    EXPECT_TRUE(rows->Eof()) << "the row written inside the transaction was kept";
    rows->Close();
    opened->Close();
}

TEST(ExitTest, TheProgramEndsCleanlyAfterAGraphWasMadeAndClosed) {
    QTemporaryDir dir;
    const Ended e = runRoad({QStringLiteral("program"), dir.path()});
    EXPECT_EQ(e.status, QProcess::NormalExit) << e.errors.toStdString();
    EXPECT_EQ(e.code, 0) << e.errors.toStdString();
}

} // namespace
