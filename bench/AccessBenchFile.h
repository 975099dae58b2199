// The Access table the Access benchmarks read: TESSARY_BENCH_MDB / TESSARY_BENCH_TABLE when set (a
// large table, e.g. 100,000 rows), else Table1 of the Access 97 fixture.
#pragma once

#include <QString>

inline QString AccessBenchFile() {
    const QByteArray env = qgetenv("TESSARY_BENCH_MDB");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral(TESSARY_SOURCE_DIR "/tests/fixtures/access/testV1997.mdb");
}

inline QString AccessBenchTable() {
    const QByteArray env = qgetenv("TESSARY_BENCH_TABLE");
    return env.isEmpty() ? QStringLiteral("Table1") : QString::fromLocal8Bit(env);
}
