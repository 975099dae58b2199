#pragma once

// The sqlite3 shell importing a CSV file of five numbers a line: the yardstick the import benchmarks
// set our own import against.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline double sqliteImportSeconds(const QString& dir, const QString& csv) {
    const QString file = dir + QStringLiteral("/import.sqlite");
    QFile::remove(file);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {file, QStringLiteral("CREATE TABLE t (a DOUBLE, b DOUBLE, c DOUBLE, d DOUBLE, e DOUBLE);"),
             QStringLiteral(".mode csv"), QStringLiteral(".import ") + csv + QStringLiteral(" t")});
    p.waitForFinished(-1);
    return t.elapsed() / 1000.0;
}
