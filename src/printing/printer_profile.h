#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Printer profiles: the numbered list in Nyomtato.csv that says how each printer is
// reached. Profile 1 takes the receipt and every report; 1..10 are kitchen printers.

// Print types (nyomtipus).
enum : int { kPrintGraphic = 0, kPrintSpooled = 1, kPrintPort = 2 };
// Code pages (kodlapkonv).
enum : int { kCodeWin1250 = 0, kCodePc850 = 1, kCodePc852 = 2, kCodePc437 = 3 };
// Makes (marka).
enum : int { kMakeStar = 0, kMakeSamsung = 1, kMakeElzab = 2, kMakeOther = 3 };

// A profile as the printing code uses it: empty fields read as 0, "" and false.
struct TNyomtato {
    int nyomtato = 0;
    QString nyomtato_nev;
    int nyomtipus = 0;
    int kodlapkonv = 0;
    QString betutipus;
    int betumeret = 0;
    int szeles = 0;
    int extrasor = 0;
    int marka = 0;
    bool cutter = false;
    QString nyomtipus_nev;
    QString kodlapkonv_nev;
    QString marka_nev;

    bool operator==(const TNyomtato&) const = default;
};

// One row of the file as stored: an empty field stays empty, so that a row read and
// written again keeps its bytes (an empty `betumeret` is not "0", an empty `cutter` not
// "False"). Strings have no separate empty state: an empty string is written as nothing.
struct ProfileRow {
    std::optional<int> nyomtato;
    QString nyomtato_nev;
    std::optional<int> nyomtipus;
    std::optional<int> kodlapkonv;
    QString betutipus;
    std::optional<int> betumeret;
    std::optional<int> szeles;
    std::optional<int> extrasor;
    std::optional<int> marka;
    std::optional<bool> cutter;
    QString nyomtipus_nev;
    QString kodlapkonv_nev;
    QString marka_nev;

    TNyomtato profile() const;
    int number() const { return nyomtato.value_or(0); }
    bool operator==(const ProfileRow&) const = default;
};

// The display names the editor writes; an empty text for a code it does not know.
QString PrintTypeName(int nyomtipus);  // 0..2
QString CodePageName(int kodlapkonv);  // 0..3
QString MakeName(int marka);  // 0..3
QStringList PrintTypeNames();
QStringList CodePageNames();
QStringList MakeNames();
QStringList PortNames();  // "LPT1".."LPT3", "COM1".."COM6", "FILE"

// Sets the three display names from the codes; a code out of range leaves its name.
void SetDisplayNames(ProfileRow& row);

// The file: Windows-1250, CR LF, definition block, caption header, one line per row.
QString ProfileFileName();  // ConfigFolder() + "/Nyomtato.csv"
QByteArray WriteProfileFile(const std::vector<ProfileRow>& rows);
// Reads what it can: a line that cannot be read (an unterminated quote, a number that is
// not a number) is left out and the others are kept. `skipped` counts the lines left out;
// `headerRead` tells whether a header line naming the columns was found.
std::vector<ProfileRow> ReadProfileFile(const QByteArray& bytes, int* skipped = nullptr, bool* headerRead = nullptr);
// From the file in the settings folder; empty when it does not exist. *exists tells.
std::vector<ProfileRow> LoadProfileRows(bool* exists = nullptr);

// The file in the settings folder as read: the rows that could be read and why the file
// cannot be read as a whole (it cannot be opened or read, or has no readable header line).
struct ProfileFileContents {
    bool exists = false;
    std::vector<ProfileRow> rows;
    int skipped = 0;  // lines left out
    QString problem;  // empty when the file reads (or is missing)

    // Why the file must not be written over by a list made of its rows: the problem above,
    // or lines that hold profiles of which none could be read. Empty when it may.
    QString overwriteRefusal() const;
};
ProfileFileContents ReadProfileFileContents();

// The error text of a profile file that cannot be read: what does not happen, the file and
// why ("A nyomtatók beállítása nem olvasható, <consequence>:\r\n<file>\r\n<problem>").
QString UnreadableProfilesText(const QString& consequence, const QString& problem);
// Replaces the file in one step (the old one stays whole when writing fails).
bool SaveProfileRows(const std::vector<ProfileRow>& rows, QString* error = nullptr);

// Reads Nyomtato.csv afresh and gives the profile of that number. Missing when there is no
// file or no such profile; Unreadable when the file is there but cannot be read, has no
// readable header line, or lacks the profile while some of its lines could not be read
// (the profile may be one of them). The record is empty unless Found; *problem says why
// the file is unreadable.
enum class ProfileLookup { Found, Missing, Unreadable };
ProfileLookup FindPrinterProfile(int number, TNyomtato* profile, QString* problem = nullptr);
// FindPrinterProfile(...) == Found.
bool LoadPrinterProfile(int number, TNyomtato* profile);

// Lets the shared list routines (PrintHeaderBlock, PrintFooterBlock) take profile 1's
// width. Called once at start.
void InstallPrinterProfileHooks();

// The editor's in-memory table: kept ordered by number; every change goes through post(),
// which sets the display names and re-sorts. Rows are followed by identity (an id), not
// by position, since posting moves them.
class ProfileTable {
public:
    // The moving row parks on this number while two rows swap.
    static constexpr int kSwapNumber = 99;
    // Numbers stay below the parking number.
    static constexpr int kMaxProfiles = kSwapNumber - 1;

    ProfileTable() = default;
    explicit ProfileTable(const std::vector<ProfileRow>& rows);

    int rowCount() const { return int(m_rows.size()); }
    const ProfileRow& row(int index) const { return m_rows[size_t(index)].row; }
    std::vector<ProfileRow> rows() const;
    int idAt(int index) const { return m_rows[size_t(index)].id; }
    int indexOfId(int id) const;  // -1 when gone
    int indexOfNumber(int number) const;  // first row with that number, -1 when none

    // The number a new row gets: the last row's plus one (1 in an empty table).
    int nextNumber() const;
    bool canAdd() const { return nextNumber() <= kMaxProfiles; }
    // Sets the display names, stores the row, re-sorts; returns the row's id.
    int post(const ProfileRow& row, int id = -1);
    void remove(int id);
    // Numbers 1, 2, 3 ... in table order.
    void renumber();
    // Swap with the neighbour above/below through the parking number; false when the row
    // is first (up) or its number is not below the row count (down).
    bool moveUp(int id);
    bool moveDown(int id);

private:
    struct Entry {
        int id;
        ProfileRow row;
    };
    std::vector<Entry> m_rows;
    int m_nextId = 1;

    void sort();
    bool move(int id, int step);
};
