// morzsa-sql: runs statements against a data folder through the program's own engine.
//   morzsa-sql FOLDER [-p name=value]... [STATEMENT]...
//   morzsa-sql --create FOLDER [--demo]   (deletion password: UjTorolJelszo of Morzsa.ini)
//   morzsa-sql --check FOLDER             (exit 0 sound, 1 problems found, 2 could not check)
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

#include "foundation/core/folder_check.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/core/sql_script.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {

// Messages go to standard error in the local 8-bit encoding, one per line, apart from the UTF-8
// rows on standard output.
void Err(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputs("\n", stderr);
}

// A null or invalid value gives an empty cell; dates, times, reals and booleans get fixed formats,
// a real with up to 15 significant digits, so 0.1 prints "0.1" and 1e20 prints "1e+20".
QString Cell(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    QString s;
    switch (v.typeId()) {
    case QMetaType::QDate:
        s = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QTime:
        s = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case QMetaType::Double:
        s = QString::number(v.toDouble(), 'g', 15);
        break;
    case QMetaType::Bool:
        s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    default:
        s = v.toString();
    }
    // A cell holding the separator, a quote or a newline is quoted with its quotes doubled: a"b;c
    // becomes "a""b;c".
    if (s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n'))) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

// Types a -p value by its shape, and the order of tests matters since a date shape is tried before
// an integer one. "08:30" becomes a QTime read as HH:mm, "-12" a 64-bit integer, "3.5" a double;
// anything else, such as "1e3" or "3.", stays text.
QVariant ParamValue(const QString& text)
{
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}(:\\d{2})?$"));
    static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression real(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (date.match(text).hasMatch())
        return QDate::fromString(text, Qt::ISODate);
    if (time.match(text).hasMatch())
        return QTime::fromString(text, text.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    if (integer.match(text).hasMatch())
        return text.toLongLong();
    if (real.match(text).hasMatch())
        return text.toDouble();
    return text;
}

int Usage()
{
    Err(
        QStringLiteral("usage: morzsa-sql FOLDER [-p name=value]... [STATEMENT]...\n"
                       "       morzsa-sql --create FOLDER [--demo]\n"
                       "       morzsa-sql --check FOLDER"));
    return 2;
}

// The report goes to standard output; a check that could not run says why on standard error.
int CheckFolder(const QString& folder)
{
    // A connection of its own, closed on both paths before the report or the failure is written.
    const QString connection = QStringLiteral("morzsa-check");
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    try {
        const FolderCheck check = CheckDataFolder(OpenEngine(folder, connection));
        CloseEngine(connection);
        out << FolderCheckReport(check);
        return check.verdict();
    } catch (const SqlError& e) {
        CloseEngine(connection);
        // Standard output still gets a verdict line, so a reader of the report alone sees that no
        // check ran.
        out << QStringLiteral("Eredmény: NEM ELLENŐRIZHETŐ\n");
        out.flush();
        Err(QStringLiteral("Az ellenőrzés nem futott le: ") + e.message());
        return 2;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();

    // --check may stand anywhere; what remains must be exactly the folder, so "--check a b" or
    // "--check --demo" shows the usage.
    if (args.removeAll(QStringLiteral("--check")) > 0) {
        if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
            return Usage();
        return CheckFolder(args.first());
    }

    // The options of --create may come in any order; what is left is the folder.
    if (args.contains(QStringLiteral("--create"))) {
        NewFolderOptions options;
        // --demo and --create are removed wherever they stand, so "--demo --create DIR" and
        // "--create DIR --demo" both leave DIR.
        options.demoData = args.removeAll(QStringLiteral("--demo")) > 0;
        args.removeAll(QStringLiteral("--create"));
        if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
            return Usage();
        options.deletePassword = NewFolderDeletePassword();
        try {
            CreateDataFolder(args.first(), options);
        } catch (const SqlError& e) {
            Err(e.message());
            return 1;
        }
        return 0;
    }

    // The first argument is always the folder; -p pairs and statements may follow in any mix,
    // statements running in the order given.
    const QString folder = args.takeFirst();
    std::vector<std::pair<QString, QVariant>> params;
    QStringList scripts;
    for (int i = 0; i < args.size(); ++i) {
        // A -p with no argument after it is taken as a statement text.
        if (args.at(i) == QLatin1String("-p") && i + 1 < args.size()) {
            const QString p = args.at(++i);
            const int eq = p.indexOf(QLatin1Char('='));
            // eq is -1 without '=' and 0 for an empty name, and both show the usage; "-p a=b=c"
            // splits at the first '=', binding a to "b=c".
            if (eq <= 0)
                return Usage();
            params.emplace_back(p.left(eq), ParamValue(p.mid(eq + 1)));
        } else {
            scripts << args.at(i);
        }
    }
    // With no statement on the command line, the whole of standard input, read as UTF-8, is one
    // script.
    if (scripts.isEmpty()) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return Usage();
        scripts << QString::fromUtf8(in.readAll());
    }

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    try {
        QSqlDatabase db = OpenEngine(folder);
        for (const QString& script : scripts) {
            // A script: its statements one by one; a last one without its ";" runs too.
            ExecScript(db, script, [&](Query& q) {
                // The engine matches parameter names without regard to case and passes
                // over values a statement does not use.
                for (const auto& [name, value] : params)
                    q.bind(name, value);
                // A statement IsSelectStatement accepts prints a header line of field names, then
                // one line per row, cells joined by ';'; any other is only executed.
                if (IsSelectStatement(q.sql())) {
                    q.open();
                    out << q.fieldNames().join(QLatin1Char(';')) << '\n';
                    for (int r = 0; r < q.rowCount(); ++r) {
                        QStringList cells;
                        for (int c = 0; c < q.columnCount(); ++c)
                            cells << Cell(q.value(r, c));
                        out << cells.join(QLatin1Char(';')) << '\n';
                    }
                } else {
                    q.exec();
                }
            });
        }
        out.flush();
    } catch (const SqlError& e) {
        // Output is flushed first, so rows already printed come before the error on standard
        // error.
        out.flush();
        Err(QStringLiteral("SQL hiba: ") + e.message());
        // A SqlError reaching here ends the run: remaining scripts do not run, and the exit code
        // is 1.
        CloseEngine();
        return 1;
    }
    CloseEngine();
    return 0;
}
