/*
 * Reads and writes the printer profile file, Nyomtato.csv, and keeps the profile editor's table.
 * The file holds quoted, comma-separated lines: an optional version line, an optional field
 * definition block, a caption header and one line per profile. Writing always emits all of these,
 * Win1250-encoded with CR LF line ends. Reading decodes the bytes and skips the optional blocks.
 * It maps header captions to fields, including captions the definition block declares, and counts
 * data lines it cannot read. FindPrinterProfile rereads the file on every call. ProfileTable gives
 * each row a lasting id, so edits and moves find it again after every re-sort.
 */
#include "printing/printer_profile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>

#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"

namespace {

enum class FieldType { Integer, String, Boolean };

// size is the declared string length written into the definition line; caption is the header text
// for the column.
struct FieldDef {
    const char* name;
    FieldType type;
    int size;
    const char16_t* caption;
};

// The columns in file order, with their declared sizes and captions.
constexpr std::array<FieldDef, 13> kFields{{
    {"nyomtato", FieldType::Integer, 0, u"sorszám"},
    {"nyomtato_nev", FieldType::String, 50, u"nyomtató"},
    {"nyomtipus", FieldType::Integer, 0, u"nyomtipus"},
    {"kodlapkonv", FieldType::Integer, 0, u"kodlapkonv"},
    {"betutipus", FieldType::String, 20, u"betűtípus"},
    {"betumeret", FieldType::Integer, 0, u"betűméret"},
    {"szeles", FieldType::Integer, 0, u"széles"},
    {"extrasor", FieldType::Integer, 0, u"extra sor"},
    {"marka", FieldType::Integer, 0, u"marka"},
    {"cutter", FieldType::Boolean, 0, u"cutter"},
    {"nyomtipus_nev", FieldType::String, 50, u"nyomt.típusa"},
    {"kodlapkonv_nev", FieldType::String, 50, u"kódlap"},
    {"marka_nev", FieldType::String, 50, u"márka"},
}};

QString Caption(const FieldDef& f)
{
    return QString::fromUtf16(f.caption);
}

// Gives the optional integer member for a column index, or null for string and boolean columns.
// The cases must follow kFields' order.
std::optional<int>* IntField(ProfileRow& r, int i)
{
    switch (i) {
    case 0:
        return &r.nyomtato;
    case 2:
        return &r.nyomtipus;
    case 3:
        return &r.kodlapkonv;
    case 5:
        return &r.betumeret;
    case 6:
        return &r.szeles;
    case 7:
        return &r.extrasor;
    case 8:
        return &r.marka;
    default:
        return nullptr;
    }
}

// Gives the string member for a column index, or null for integer and boolean columns, in kFields'
// order.
QString* StringField(ProfileRow& r, int i)
{
    switch (i) {
    case 1:
        return &r.nyomtato_nev;
    case 4:
        return &r.betutipus;
    case 10:
        return &r.nyomtipus_nev;
    case 11:
        return &r.kodlapkonv_nev;
    case 12:
        return &r.marka_nev;
    default:
        return nullptr;
    }
}

// ---- writing ---------------------------------------------------------------------------

QString Quoted(const QString& value)
{
    // Doubles every inner quote before wrapping the value in quotes, which is the form SplitLine
    // reads back.
    QString out = value;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// NUL, LF, CR and "%" would break the line or the escaping itself.
QString Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case 0:
            out += QStringLiteral("%0");
            break;
        case '\n':
            out += QStringLiteral("%n");
            break;
        case '\r':
            out += QStringLiteral("%c");
            break;
        case '%':
            out += QStringLiteral("%%");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone % at the end of the value is copied as it is.
        if (c != QLatin1Char('%') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[i + 1];
        if (next == QLatin1Char('0'))
            out += QChar(0);
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('c'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('%'))
            out += QLatin1Char('%');
        else {
            // A % before any other character is kept, and that character is read normally on the
            // next pass: "50%x" stays "50%x".
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

// Example: nyomtato_nev gives nyomtato_nev=String,50,"nyomtató","",50,Data,"", and Quoted then
// doubles its inner quotes. The width column is 10 for integers, the size for strings and 5 for
// booleans.
QString DefinitionLine(const FieldDef& f)
{
    const char* type = f.type == FieldType::Integer ? "Integer" : f.type == FieldType::String ? "String" : "Boolean";
    const int width = f.type == FieldType::Integer ? 10 : f.type == FieldType::String ? f.size : 5;
    const QString content = QStringLiteral("%1=%2,%3,\"%4\",\"\",%5,Data,\"\"")
                                .arg(QLatin1String(f.name), QLatin1String(type))
                                .arg(f.size)
                                .arg(Caption(f))
                                .arg(width);
    return Quoted(content);
}

// ---- reading ---------------------------------------------------------------------------

struct Cell {
    QString text;
    bool quoted = false;
};

// Splits one line into fields; false for an unterminated quote or text after a closing
// quote.
bool SplitLine(const QString& line, std::vector<Cell>* cells)
{
    cells->clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        Cell cell;
        if (i < n && line[i] == QLatin1Char('"')) {
            cell.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        cell.text += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                cell.text += line[i++];
            }
            if (!closed)
                return false;
            if (i < n && line[i] != QLatin1Char(','))
                return false;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            cell.text = line.mid(i, end - i);
            i = end;
        }
        cells->push_back(cell);
        if (i >= n)
            break;
        ++i;  // the comma
        if (i >= n)
            break;  // the closing comma of every line: no field after it
    }
    return true;
}

// CR, LF and CR LF each end a line. Empty lines in between stay as empty strings, and text ending
// in a line break gives no trailing empty line.
QStringList SplitFileLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// Compares only the first cell's text, whether or not it was quoted.
bool IsMarker(const std::vector<Cell>& cells, const char* marker)
{
    return !cells.empty() && cells[0].text == QLatin1String(marker);
}

// Matches a definition-block field name without regard to case; -1 means unknown.
int FieldIndexByName(const QString& name)
{
    for (size_t i = 0; i < kFields.size(); ++i)
        if (name.compare(QLatin1String(kFields[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}  // namespace

// ---- record ----------------------------------------------------------------------------

TNyomtato ProfileRow::profile() const
{
    // Missing numbers become 0 and a missing cutter becomes false.
    TNyomtato p;
    p.nyomtato = nyomtato.value_or(0);
    p.nyomtato_nev = nyomtato_nev;
    p.nyomtipus = nyomtipus.value_or(0);
    p.kodlapkonv = kodlapkonv.value_or(0);
    p.betutipus = betutipus;
    p.betumeret = betumeret.value_or(0);
    p.szeles = szeles.value_or(0);
    p.extrasor = extrasor.value_or(0);
    p.marka = marka.value_or(0);
    p.cutter = cutter.value_or(false);
    p.nyomtipus_nev = nyomtipus_nev;
    p.kodlapkonv_nev = kodlapkonv_nev;
    p.marka_nev = marka_nev;
    return p;
}

QStringList PrintTypeNames()
{
    return {QStringLiteral("Windows nyomtatás (grafikus)"), QStringLiteral("Windows nyomtatás (szöveges)"),
            QStringLiteral("Direkt nyomtatás (Port)")};
}

QStringList CodePageNames()
{
    return {QStringLiteral("Windows1250"), QStringLiteral("PC850"), QStringLiteral("PC852"), QStringLiteral("PC437")};
}

QStringList MakeNames()
{
    return {QStringLiteral("Star"), QStringLiteral("Samsung"), QStringLiteral("Elzab"), QStringLiteral("Egyéb nyomtató")};
}

QStringList PortNames()
{
    return {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
            QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
            QStringLiteral("COM6"), QStringLiteral("FILE")};
}

// QStringList::value gives an empty string for an index outside the list.
QString PrintTypeName(int nyomtipus)
{
    return PrintTypeNames().value(nyomtipus);
}

QString CodePageName(int kodlapkonv)
{
    return CodePageNames().value(kodlapkonv);
}

QString MakeName(int marka)
{
    return MakeNames().value(marka);
}

// A missing number counts as 0. Only numbers inside each list's range replace the stored name;
// others keep whatever name the row already had.
void SetDisplayNames(ProfileRow& row)
{
    const int type = row.nyomtipus.value_or(0);
    if (type >= 0 && type <= 2)
        row.nyomtipus_nev = PrintTypeName(type);
    const int page = row.kodlapkonv.value_or(0);
    if (page >= 0 && page <= 3)
        row.kodlapkonv_nev = CodePageName(page);
    const int make = row.marka.value_or(0);
    if (make >= 0 && make <= 3)
        row.marka_nev = MakeName(make);
}

// ---- file ------------------------------------------------------------------------------

QString ProfileFileName()
{
    return ConfigFolder() + QStringLiteral("/Nyomtato.csv");
}

// Builds the whole file in memory; SaveProfileRows writes it out.
QByteArray WriteProfileFile(const std::vector<ProfileRow>& rows)
{
    QStringList lines;
    lines << QStringLiteral("\"@@FILE VERSION@@\",\"251\"") << QStringLiteral("\"@@TABLEDEF START@@\"");
    for (const FieldDef& f : kFields)
        lines << DefinitionLine(f);
    lines << QStringLiteral("\"@@INDEXDEF START@@\"") << QStringLiteral("\"@@INDEXDEF END@@\"")
          << QStringLiteral("\"@@TABLEDEF END@@\"");
    QString header;
    for (const FieldDef& f : kFields)
        header += Quoted(Caption(f)) + QLatin1Char(',');
    lines << header;

    // The row is copied because IntField and StringField need a non-const row.
    for (ProfileRow row : rows) {
        QString line;
        for (int i = 0; i < int(kFields.size()); ++i) {
            QString value;
            // An empty optional or an empty string leaves nothing between the commas, and every
            // line, header included, ends with a comma.
            if (auto* number = IntField(row, i)) {
                if (number->has_value())
                    value = Quoted(QString::number(**number));
            } else if (auto* text = StringField(row, i)) {
                if (!text->isEmpty())
                    value = Quoted(Escape(*text));
            } else if (row.cutter.has_value()) {
                value = Quoted(*row.cutter ? QStringLiteral("True") : QStringLiteral("False"));
            }
            line += value + QLatin1Char(',');
        }
        lines << line;
    }
    QByteArray out;
    for (const QString& line : lines)
        out += ToWin1250(line) + "\r\n";
    return out;
}

std::vector<ProfileRow> ReadProfileFile(const QByteArray& bytes, int* skipped, bool* headerRead)
{
    std::vector<ProfileRow> rows;
    int bad = 0;
    if (headerRead)
        *headerRead = false;
    const QStringList lines = SplitFileLines(FromWin1250(bytes));

    // Captions that name a field: the standard ones, and those the definition block gives.
    std::vector<std::pair<QString, int>> captions;
    // The standard captions come first, so they win over a definition-block caption with the same
    // text.
    for (size_t i = 0; i < kFields.size(); ++i)
        captions.emplace_back(Caption(kFields[i]), int(i));

    std::vector<Cell> cells;
    qsizetype at = 0;
    // The version line and the definition block are optional.
    while (at < lines.size()) {
        // Any number of empty lines and version lines are skipped.
        if (lines[at].isEmpty() || (SplitLine(lines[at], &cells) && IsMarker(cells, "@@FILE VERSION@@"))) {
            ++at;
            continue;
        }
        break;
    }
    if (at < lines.size() && SplitLine(lines[at], &cells) && IsMarker(cells, "@@TABLEDEF START@@")) {
        for (++at; at < lines.size(); ++at) {
            if (!SplitLine(lines[at], &cells) || cells.empty())
                continue;
            if (IsMarker(cells, "@@TABLEDEF END@@")) {
                ++at;
                break;
            }
            // name=Type,size,"label",...
            const QString def = cells[0].text;
            const qsizetype eq = def.indexOf(QLatin1Char('='));
            // eq <= 0 rejects a definition with no "=" or with an empty name.
            if (eq <= 0)
                continue;
            const int field = FieldIndexByName(def.left(eq));
            std::vector<Cell> parts;
            // For nyomtato_nev=String,50,"nyomtató",... the parts are String, 50 and nyomtató, so
            // parts[2] is the caption.
            if (field < 0 || !SplitLine(def.mid(eq + 1), &parts) || parts.size() < 3)
                continue;
            captions.emplace_back(parts[2].text, field);
        }
    }
    while (at < lines.size() && lines[at].isEmpty())
        ++at;
    // Nothing after the blocks: no rows, nothing skipped, and headerRead stays false.
    if (at >= lines.size()) {
        if (skipped)
            *skipped = 0;
        return rows;
    }

    // The header line: column -> field by caption, without regard to case.
    std::vector<int> columnField;
    bool anyField = false;
    if (SplitLine(lines[at], &cells)) {
        for (const Cell& cell : cells) {
            int field = -1;
            for (const auto& [caption, index] : captions) {
                if (cell.text.compare(caption, Qt::CaseInsensitive) == 0) {
                    field = index;
                    break;
                }
            }
            columnField.push_back(field);
            anyField = anyField || field >= 0;
        }
    }
    ++at;
    // Every line after the header is counted as skipped, empty lines included.
    if (!anyField) {
        // Without a readable header no value can be placed.
        if (skipped)
            *skipped = int(lines.size() - at);
        return rows;
    }
    if (headerRead)
        *headerRead = true;

    for (; at < lines.size(); ++at) {
        if (lines[at].isEmpty())
            continue;
        if (!SplitLine(lines[at], &cells)) {
            ++bad;
            continue;
        }
        ProfileRow row;
        bool ok = true;
        // Cells past the header's columns are ignored, and a short line leaves the remaining
        // fields unset.
        for (size_t c = 0; c < cells.size() && c < columnField.size() && ok; ++c) {
            const int field = columnField[c];
            if (field < 0 || cells[c].text.isEmpty())
                continue;
            const QString& text = cells[c].text;
            if (auto* number = IntField(row, field)) {
                bool isNumber = false;
                // Trimmed, so " 3" still reads as 3; any field that is not a number rejects the
                // whole line.
                const int value = text.trimmed().toInt(&isNumber);
                if (!isNumber)
                    ok = false;
                else
                    *number = value;
            } else if (auto* str = StringField(row, field)) {
                *str = Unescape(text);
            } else {
                // Any text other than exactly "True" reads as false.
                row.cutter = text == QLatin1String("True");
            }
        }
        if (!ok) {
            ++bad;
            continue;
        }
        rows.push_back(row);
    }
    if (skipped)
        *skipped = bad;
    return rows;
}

// The problem text is dropped here; callers that need it use ReadProfileFileContents.
std::vector<ProfileRow> LoadProfileRows(bool* exists)
{
    ProfileFileContents file = ReadProfileFileContents();
    if (exists)
        *exists = file.exists;
    return std::move(file.rows);
}

// A missing file is not a problem, only exists = false. Open and read errors carry the file's
// error string, and rows stay empty.
ProfileFileContents ReadProfileFileContents()
{
    ProfileFileContents contents;
    QFile file(ProfileFileName());
    contents.exists = file.exists();
    if (!contents.exists)
        return contents;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.problem = file.errorString();
        return contents;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        contents.problem = file.errorString();
        return contents;
    }
    bool headerRead = false;
    // Without a readable header a problem is set even when some rows were returned.
    contents.rows = ReadProfileFile(bytes, &contents.skipped, &headerRead);
    // The editor always writes the header: a file without one was cut short or is not ours.
    if (!headerRead)
        contents.problem = QStringLiteral("Nincs benne olvasható fejléc sor.");
    return contents;
}

// Returns the reason to refuse overwriting the file, or an empty string. The file's problem comes
// first; otherwise the file is refused when no data line could be read, e.g. 3 bad lines give "3
// sora közül egy sem olvasható."
QString ProfileFileContents::overwriteRefusal() const
{
    if (!problem.isEmpty())
        return problem;
    if (rows.empty() && skipped > 0)
        return QStringLiteral("%1 sora közül egy sem olvasható.").arg(skipped);
    return QString();
}

QString UnreadableProfilesText(const QString& consequence, const QString& problem)
{
    return QStringLiteral("A nyomtatók beállítása nem olvasható, %1:\r\n%2\r\n%3")
        .arg(consequence, QDir::toNativeSeparators(ProfileFileName()), problem);
}

bool SaveProfileRows(const std::vector<ProfileRow>& rows, QString* error)
{
    // Creates the folder first so the first save works. QSaveFile writes to a temporary file and
    // commit replaces the target, so a failed save leaves the old file in place.
    QDir().mkpath(ConfigFolder());
    QSaveFile file(ProfileFileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteProfileFile(rows)) < 0 || !file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The profile is reset first, so every result other than Found leaves a default TNyomtato. The
// first row with the number wins.
ProfileLookup FindPrinterProfile(int number, TNyomtato* profile, QString* problem)
{
    *profile = TNyomtato();
    if (problem)
        problem->clear();
    const auto unreadable = [&](const QString& why) {
        if (problem)
            *problem = why;
        return ProfileLookup::Unreadable;
    };
    const ProfileFileContents file = ReadProfileFileContents();
    if (!file.exists)
        return ProfileLookup::Missing;
    if (!file.problem.isEmpty())
        return unreadable(file.problem);
    const std::vector<ProfileRow>& rows = file.rows;
    const int skipped = file.skipped;
    for (const ProfileRow& row : rows) {
        if (row.number() == number) {
            *profile = row.profile();
            return ProfileLookup::Found;
        }
    }
    // The profile may be one of the lines that could not be read.
    if (skipped > 0)
        return unreadable(
            QStringLiteral("A(z) %1. nyomtató nincs az olvasható sorai között, %2 sora nem olvasható.").arg(number).arg(skipped));
    return ProfileLookup::Missing;
}

bool LoadPrinterProfile(int number, TNyomtato* profile)
{
    return FindPrinterProfile(number, profile) == ProfileLookup::Found;
}

void InstallPrinterProfileHooks()
{
    // Rereads the file on each call and gives 0 when profile 1 is missing or the file is
    // unreadable.
    Services().profileOneWidth = [] {
        TNyomtato profile;
        return LoadPrinterProfile(1, &profile) ? profile.szeles : 0;
    };
}

// ---- the editor's table ------------------------------------------------------------------

ProfileTable::ProfileTable(const std::vector<ProfileRow>& rows)
{
    // Ids are handed out in file order and never reused within the table.
    for (const ProfileRow& row : rows)
        m_rows.push_back({m_nextId++, row});
    sort();
}

std::vector<ProfileRow> ProfileTable::rows() const
{
    std::vector<ProfileRow> out;
    out.reserve(m_rows.size());
    for (const Entry& e : m_rows)
        out.push_back(e.row);
    return out;
}

int ProfileTable::indexOfId(int id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return int(i);
    return -1;
}

int ProfileTable::indexOfNumber(int number) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].row.number() == number)
            return int(i);
    return -1;
}

int ProfileTable::nextNumber() const
{
    // After sorting, the last row holds the highest number: rows 1, 2 and 5 give 6. An empty table
    // gives 1.
    return m_rows.empty() ? 1 : m_rows.back().row.number() + 1;
}

void ProfileTable::sort()
{
    // stable_sort keeps rows with equal numbers in their current order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Entry& a, const Entry& b) { return a.row.number() < b.row.number(); });
}

// An id that is negative or not in the table adds a new row with a fresh id; otherwise that row is
// replaced. Display names are refreshed and the table is re-sorted either way.
int ProfileTable::post(const ProfileRow& row, int id)
{
    ProfileRow stored = row;
    SetDisplayNames(stored);
    const int index = id < 0 ? -1 : indexOfId(id);
    if (index < 0) {
        id = m_nextId++;
        m_rows.push_back({id, stored});
    } else {
        m_rows[size_t(index)].row = stored;
    }
    sort();
    return id;
}

void ProfileTable::remove(int id)
{
    const int index = indexOfId(id);
    if (index >= 0)
        m_rows.erase(m_rows.begin() + index);
}

void ProfileTable::renumber()
{
    // Posting each row in table order keeps the order: the numbers only grow from 1.
    std::vector<int> ids;
    for (const Entry& e : m_rows)
        ids.push_back(e.id);
    for (size_t i = 0; i < ids.size(); ++i) {
        ProfileRow row = m_rows[size_t(indexOfId(ids[i]))].row;
        row.nyomtato = int(i) + 1;
        post(row, ids[i]);
    }
}

bool ProfileTable::move(int id, int step)
{
    const int index = indexOfId(id);
    if (index < 0)
        return false;
    const int number = m_rows[size_t(index)].row.number();
    // Up is refused from number 1 and down from a number at or past the row count.
    if (step < 0 ? number <= 1 : number >= rowCount())
        return false;
    const int target = number + step;

    ProfileRow moving = m_rows[size_t(index)].row;
    // A three-step swap: the moving row is parked on kSwapNumber, the neighbour takes its number,
    // then the moving row takes the target. Example: moving 3 up parks it, turns 2 into 3 and sets
    // the parked row to 2.
    moving.nyomtato = kSwapNumber;
    post(moving, id);
    // The neighbour is found by its number; the parked row by identity, so a profile that
    // really is numbered 99 (a hand-made file) is never taken for it.
    for (const Entry& e : m_rows) {
        if (e.id != id && e.row.number() == target) {
            ProfileRow other = e.row;
            other.nyomtato = number;
            post(other, e.id);
            break;
        }
    }
    // Looked up again by id because each post re-sorted the table.
    moving = m_rows[size_t(indexOfId(id))].row;
    moving.nyomtato = target;
    post(moving, id);
    return true;
}

bool ProfileTable::moveUp(int id)
{
    return move(id, -1);
}

bool ProfileTable::moveDown(int id)
{
    return move(id, +1);
}
