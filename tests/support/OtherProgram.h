#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// Another program on a database file: the sqlite3 shell, a process of its own, taking statements
// while it runs (so that it can hold a lock across the test's own steps). It waits for a lock at most
// busyMs, as the shell's ".timeout" says.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path, int busyMs = 0) {
        // Its complaints come in order with its rows.
        shell_.setProcessChannelMode(QProcess::MergedChannels);
        shell_.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
        EXPECT_TRUE(shell_.waitForStarted(30000));
        run(QStringLiteral(".timeout %1").arg(busyMs));
    }
    ~OtherProgram() {
        shell_.write(".quit\n");
        shell_.closeWriteChannel();
        if (!shell_.waitForFinished(30000)) shell_.kill();
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Runs statements and returns what the shell printed: its rows and its complaints ("Error: ...").
    QString run(const QString& statements) {
        const QByteArray done = QByteArrayLiteral("-- done ") + QByteArray::number(++runs_);
        shell_.write(statements.toUtf8() + "\n.print '" + done + "'\n");
        QByteArray out;
        while (!out.contains(done) && shell_.waitForReadyRead(30000)) out += shell_.readAllStandardOutput();
        EXPECT_TRUE(out.contains(done)) << "the shell did not answer";
        out.truncate(out.indexOf(done));
        return QString::fromUtf8(out).trimmed();
    }

private:
    QProcess shell_;
    int runs_ = 0;
};

} // namespace testing_support
