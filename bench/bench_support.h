#pragma once
// What the benchmarks share: the median of their timings, the generated folder kept between
// runs, and a prepared statement on the raw SQLite handle for filling it fast.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "foundation/engine/sql_error.h"

// The middle value (the mean of the two middle ones for an even count); 0 without values.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The data folder to time on: BENCH_FOLDER when set, else "data" in `temp`. Filled by
// `fill` (after printing `what`) when it holds no database yet, so a kept folder is reused.
inline QString GeneratedFolder(const QTemporaryDir& temp, const QString& what, const std::function<void(const QString&)>& fill)
{
    const QString kept = qEnvironmentVariable("BENCH_FOLDER");
    const QString folder = kept.isEmpty() ? temp.path() + QStringLiteral("/data") : kept;
    if (!QFile::exists(folder + QStringLiteral("/morzsa.db"))) {
        QElapsedTimer timer;
        timer.start();
        std::printf("generating %s ...\n", qPrintable(what));
        std::fflush(stdout);
        fill(folder);
        std::printf("  %.1f s\n", timer.elapsed() / 1000.0);
    }
    return folder;
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql));
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    void text(int i, const QString& v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    void integer(int i, qint64 v) { sqlite3_bind_int64(s, i, v); }
    void real(int i, double v) { sqlite3_bind_double(s, i, v); }
    void null(int i) { sqlite3_bind_null(s, i); }
    void run(sqlite3* db)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(s);
    }
};
