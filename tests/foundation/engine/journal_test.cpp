// Where the folder lies decides the journal: on a local disk a write-ahead log, so that a long
// read (a report) never stops another desk's write; on a network share the rollback journal.
// A write that still meets another writer asks the operator to try again.
#include <sqlite3.h>

#include <QDir>
#include <functional>

#include "engine_fixture.h"

namespace {

// File system type numbers as the probe reports them, each named for the file system the cases
// below label it as.
constexpr qint64 kExt4 = 0xEF53;
constexpr qint64 kNfs = 0x6969;
constexpr qint64 kSmb2 = 0xFE534D42;
constexpr qint64 kFuse = 0x65735546;

TEST(FileSystemTest, NetworkFileSystemsAreKnownByTheirType)
{
    // Each entry pairs a type number with the verdict IsNetworkFileSystem must give. The signed
    // CIFS case sign-extends the 32-bit value to a negative qint64, so the check must accept that
    // form as well as the unsigned one.
    const struct {
        qint64 type;
        bool network;
        const char* what;
    } cases[] = {
        {kNfs, true, "NFS"},
        {0x517B, true, "SMB"},
        {0xFF534D42, true, "CIFS"},
        {qint64(qint32(0xFF534D42)), true, "CIFS with a signed 32-bit f_type"},
        {kSmb2, true, "SMB2"},
        {kFuse, true, "FUSE (sshfs)"},
        {kExt4, false, "ext4"},
        {0x58465342, false, "xfs"},
        {0x9123683E, false, "btrfs"},
        {0x01021994, false, "tmpfs"},
        {0x794C7630, false, "overlay"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNetworkFileSystem(c.type), c.network) << c.what;
    // With no probe installed by SeenAs, the real probe must report some nonzero type for the
    // system's temporary folder.
    EXPECT_NE(FileSystemType(QDir::tempPath()), 0);
}

class JournalTest : public ::testing::Test {
protected:
    // Clears the probe so that a type set by one test does not carry over into later tests.
    void TearDown() override { SetFileSystemProbe({}); }

    // Makes the engine see every folder as the given file system type.
    static void SeenAs(qint64 type)
    {
        SetFileSystemProbe([type](const QString&) { return type; });
    }

    // Reads through an engine connection named by string and renders the rows as RowsText does,
    // giving a journal mode as wal or delete.
    static QString Text(const QString& connection, const QString& sql)
    {
        Query q(connection);
        q.setSql(sql);
        q.open();
        return RowsText(q);
    }
};

TEST_F(JournalTest, LocalDiskRunsWithAWriteAheadLogANetworkShareWithTheRollbackJournal)
{
    const struct {
        qint64 first;
        qint64 then;
        const char* firstMode;
        const char* thenMode;
    } cases[] = {
        {kExt4, kExt4, "wal", "wal"},
        {kNfs, kNfs, "delete", "delete"},
        {kExt4, kSmb2, "wal", "delete"},  // a local folder later shared leaves WAL mode
        {kFuse, kExt4, "delete", "delete"},  // once reached over the network, shared for good
    };
    for (const auto& c : cases) {
        // Labels failures with both types in hex, e.g. "ef53 then fe534d42".
        SCOPED_TRACE(QStringLiteral("%1 then %2").arg(c.first, 0, 16).arg(c.then, 0, 16).toStdString());
        QTemporaryDir dir;
        const QString name = QStringLiteral("journal");
        SeenAs(c.first);
        // The first opening creates the table and one row, so the reopened file must still hold
        // that row whatever journal mode it ends in.
        ExecStatement(OpenEngine(dir.path(), name, true), QStringLiteral("CREATE TABLE t (a INT, PRIMARY KEY (a));"));
        ExecStatement(EngineConnection(name), QStringLiteral("INSERT INTO t (a) VALUES (1);"));
        EXPECT_EQ(Text(name, QStringLiteral("PRAGMA journal_mode")), QLatin1String(c.firstMode));
        // Closing before the type changes makes the second OpenEngine a new opening, which settles
        // its mode again.
        CloseEngine(name);
        SeenAs(c.then);
        OpenEngine(dir.path(), name);
        EXPECT_EQ(Text(name, QStringLiteral("PRAGMA journal_mode")), QLatin1String(c.thenMode));
        EXPECT_EQ(Text(name, QStringLiteral("SELECT a FROM t")), QStringLiteral("1"));
        CloseEngine(name);
    }
}

TEST_F(JournalTest, ANetworkShareThatADeskHoldsInWalModeIsNotOpened)
{
    QTemporaryDir dir;
    // The local desk opens first and keeps its WAL-mode connection through the rest of the test.
    SeenAs(kExt4);
    QSqlDatabase local = OpenEngine(dir.path(), QStringLiteral("journal-local"), true);
    ExecStatement(local, QStringLiteral("CREATE TABLE t (a INT, PRIMARY KEY (a));"));
    SeenAs(kNfs);
    try {
        // The same folder is now seen as NFS while the local desk holds it in WAL mode. The
        // opening must throw a SqlError that names WAL and must leave no connection registered
        // under its name.
        OpenEngine(dir.path(), QStringLiteral("journal-remote"));
        ADD_FAILURE() << "opened in WAL mode over the network";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("WAL"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("journal-remote")));
    ExecStatement(local, QStringLiteral("INSERT INTO t (a) VALUES (1);"));  // the local desk goes on
    // The handle is released before CloseEngine, as the fixture does.
    local = QSqlDatabase();
    CloseEngine(QStringLiteral("journal-local"));
    // The share is marked: the next local opening keeps the rollback journal.
    SeenAs(kExt4);
    OpenEngine(dir.path(), QStringLiteral("journal-local"));
    EXPECT_EQ(Text(QStringLiteral("journal-local"), QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    CloseEngine(QStringLiteral("journal-local"));
}

// Another desk's process: a connection of its own, outside the engine.
class OtherDesk {
public:
    // Opens the database file without the create flag, so the file must already exist; each test
    // creates its table through the engine first.
    explicit OtherDesk(const QString& folder)
    {
        EXPECT_EQ(sqlite3_open_v2(DatabaseFile(folder).toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    ~OtherDesk()
    {
        // The pending statement is finalized before the close, because sqlite3_close refuses a
        // connection with unfinalized statements. Finalizing nullptr, when startReading never ran,
        // does nothing.
        sqlite3_finalize(m_reading);
        sqlite3_close(m_db);
    }
    // Returns SQLite's result code, SQLITE_OK on success.
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // A report half read: BEGIN, and the first row of a SELECT stepped.
    void startReading()
    {
        // BEGIN plus one stepped row keeps a read transaction open until the destructor, so the
        // reader holds its snapshot while the test writes.
        ASSERT_EQ(exec("BEGIN"), SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "SELECT a FROM t", -1, &m_reading, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(m_reading), SQLITE_ROW);
    }
    int count()
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT COUNT(*) FROM t", -1, &st, nullptr);
        // Gives -1 if no row comes back. It runs on the same connection, so it reads inside the
        // transaction that startReading opened.
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_reading = nullptr;
};

using WriteWhileOthersWorkTest = EngineTest;

TEST_F(WriteWhileOthersWorkTest, ALongReadDoesNotStopAWriteOnALocalDisk)
{
    Exec(QStringLiteral("CREATE TABLE t (a INT, PRIMARY KEY (a));"));
    Exec(QStringLiteral("INSERT INTO t (a) VALUES (1);"));
    Exec(QStringLiteral("PRAGMA busy_timeout=100"));  // no waiting out the report here
    OtherDesk report(m_dir.path());
    report.startReading();
    // Each value is written twice: once as a lone statement and once inside a Transaction. Both
    // write paths must get past the open read.
    for (int a = 2; a <= 3; ++a) {
        Exec(QStringLiteral("INSERT INTO t (a) VALUES (:a);"), {{QStringLiteral("a"), a}});
        Transaction tr(m_db);
        Exec(QStringLiteral("UPDATE t SET a = a WHERE a = :a;"), {{QStringLiteral("a"), a}});
        tr.commit();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("3"));
    EXPECT_EQ(report.count(), 1);  // the report reads on from where it started
}

TEST_F(WriteWhileOthersWorkTest, AWriteMeetingAnotherWriterAsksToTryAgain)
{
    Exec(QStringLiteral("CREATE TABLE t (a INT, PRIMARY KEY (a));"));
    Exec(QStringLiteral("PRAGMA busy_timeout=100"));
    OtherDesk writer(m_dir.path());
    // BEGIN IMMEDIATE takes the write lock and holds it until the COMMIT below.
    ASSERT_EQ(writer.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    // The three ways the engine writes. The transaction road only constructs an immediate
    // Transaction, so the opening itself must meet the lock and throw.
    const struct {
        const char* road;
        std::function<void()> write;
    } roads[] = {
        {"statement", [&] { Exec(QStringLiteral("INSERT INTO t (a) VALUES (1);")); }},
        {"transaction", [&] { Transaction tr(m_db, Transaction::Immediate); }},
        {"schema change", [&] { Exec(QStringLiteral("CREATE TABLE u (a INT, PRIMARY KEY (a));")); }},
    };
    for (const auto& r : roads) {
        try {
            r.write();
            ADD_FAILURE() << r.road << " went through";
        } catch (const SqlError& e) {
            // Every road must fail the same way: flagged busy, with kDatabaseBusyText as both the
            // message and what().
            EXPECT_TRUE(e.busy()) << r.road;
            EXPECT_EQ(e.message(), QString::fromUtf8(kDatabaseBusyText)) << r.road;
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(kDatabaseBusyText)) << r.road;
        }
    }
    // Once the other writer commits, the same insert goes through and leaves exactly one row.
    ASSERT_EQ(writer.exec("COMMIT"), SQLITE_OK);
    Exec(QStringLiteral("INSERT INTO t (a) VALUES (1);"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM t")), QStringLiteral("1"));
}

}  // namespace
