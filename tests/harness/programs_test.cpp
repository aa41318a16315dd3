// The test programs run as a developer runs them, with HOME and the temporary folder
// pointed at folders of this test's own: whatever they do, the user's settings folder
// stays as it was and no temporary file outlives the run.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Program {
    const char* name;
    const char* path;
    const char* filter;  // the tests that touch settings, printer profiles and remembered geometry
};

const Program kPrograms[] = {
    {"test_engine", MORZSA_TEST_ENGINE, "*Statement*:*Open*"},
    {"test_core", MORZSA_TEST_CORE, "Settings*:PrintBlocks.*"},
    {"test_report", MORZSA_TEST_REPORT, "*"},
    {"test_foundation_ui", MORZSA_TEST_FOUNDATION_UI, "*"},
    {"test_exports", MORZSA_TEST_EXPORTS, "*Dialog*:ExportDialogs*"},
    {"test_printing", MORZSA_TEST_PRINTING, "ProfileFileTest.*:PrintingWindowTest.*:ReceiptTest.*"},
    {"test_customers", MORZSA_TEST_CUSTOMERS, "CustomerForm*:CustomerHistory*"},
    {"test_orders", MORZSA_TEST_ORDERS, "OrderRoad*:OrderForm*"},
    {"test_admin", MORZSA_TEST_ADMIN, "*"},
    {"test_desk", MORZSA_TEST_DESK, "AppSetup.*:MainWindow*:MainStartup*:Startup*"},
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

// Every file under `root` with a hash of its bytes; folders as "/".
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            files.insert(relative, "/");
            continue;
        }
        QFile file(path);
        files.insert(relative, file.open(QIODevice::ReadOnly)
                                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                                   : QByteArray("?"));
    }
    return files;
}

QString Describe(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList lines;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            lines << QStringLiteral("new: ") + it.key();
        else if (before.value(it.key()) != it.value())
            lines << QStringLiteral("changed: ") + it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            lines << QStringLiteral("gone: ") + it.key();
    return lines.join(QLatin1Char('\n'));
}

class TestProgram : public ::testing::TestWithParam<Program> {
protected:
    // Runs the program with `arguments` under the temporary HOME and TMPDIR; its output.
    QString run(const QStringList& arguments, int* exitCode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home());
        environment.insert(QStringLiteral("TMPDIR"), temp());
        // Else Qt makes one in the temporary folder.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path() + QStringLiteral("/run"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* name : {"MORZSA_CONFIG_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(temp());
        process.start(QString::fromLocal8Bit(GetParam().path), arguments);
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            *exitCode = -1;
        } else {
            *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        }
        return QString::fromLocal8Bit(process.readAll());
    }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString temp() const { return m_dir.path() + QStringLiteral("/tmp"); }
    QString userSettings() const { return home() + QStringLiteral("/.local/share/Morzsa"); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(temp()));
        // Open to others like /tmp: a test that reads as "nobody" must reach its own files.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                          QFile::ReadGroup | QFile::ExeGroup;
        QFile::setPermissions(m_dir.path(), open);
        QFile::setPermissions(temp(), open);
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/run")));
        QFile::setPermissions(m_dir.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The user's own settings, which the tests must neither read into their runs nor change.
        ASSERT_TRUE(QDir().mkpath(userSettings()));
        QFile ini(userSettings() + QStringLiteral("/Morzsa.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Adatbazis]\r\nConStr1=Valódi;/nincs/ilyen/mappa;\r\n[Kepernyo]\r\nTeljesKep=1\r\n");
    }

    QTemporaryDir m_dir;
};

TEST_P(TestProgram, LeavesTheUsersSettingsAndTheTemporaryFolderAsTheyWere)
{
    const QMap<QString, QByteArray> before = Snapshot(home());
    int exitCode = 0;
    const QString output = run({QStringLiteral("--gtest_filter=") + QString::fromLatin1(GetParam().filter)}, &exitCode);
    EXPECT_EQ(exitCode, 0) << output.right(4000).toStdString();
    // A filter that matches nothing would prove nothing.
    const QRegularExpressionMatch ran =
        QRegularExpression(QStringLiteral("\\[==========\\] (\\d+) tests? from")).match(output);
    ASSERT_TRUE(ran.hasMatch()) << output.right(2000).toStdString();
    EXPECT_GT(ran.captured(1).toInt(), 0);

    EXPECT_EQ(Describe(before, Snapshot(home())).toStdString(), "");
    EXPECT_EQ(Describe({}, Snapshot(temp())).toStdString(), "");
}

// Parameter values are printed by name in test names, never as the bytes of a struct,
// so the names the test runner lists stay the same from one build to the next.
TEST_P(TestProgram, ListsTestNamesWithoutObjectBytes)
{
    int exitCode = 0;
    const QString output = run({QStringLiteral("--gtest_list_tests")}, &exitCode);
    ASSERT_EQ(exitCode, 0) << output.right(2000).toStdString();
    QStringList raw;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.contains(QRegularExpression(QStringLiteral("-byte object <"))))
            raw << line.trimmed();
    EXPECT_EQ(raw.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, TestProgram, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
