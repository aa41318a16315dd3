#include "foundation/engine/sqlite_functions.h"

#include "foundation/engine/phone_keys.h"

#include <sqlite3.h>
#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// ---- Collations -------------------------------------------------------------------------

UCollator* OpenCollator(UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("hu", &status);
    if (U_FAILURE(status))
        return nullptr;
    ucol_setStrength(c, strength);
    return c;
}

// Collators are only read after creation, which ICU allows from any thread.
UCollator* HuCollator()
{
    static UCollator* const c = OpenCollator(UCOL_TERTIARY);
    return c;
}

UCollator* HuCiCollator()
{
    static UCollator* const c = OpenCollator(UCOL_SECONDARY);
    return c;
}

int CompareUtf8(void* arg, int la, const void* a, int lb, const void* b)
{
    if (la == lb && std::memcmp(a, b, size_t(la)) == 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(static_cast<UCollator*>(arg), static_cast<const char*>(a), la,
                                                static_cast<const char*>(b), lb, &status);
    if (U_FAILURE(status)) {
        const int n = std::memcmp(a, b, size_t(la < lb ? la : lb));
        return n != 0 ? n : la - lb;
    }
    return int(r);
}

// The UTF-8 bytes of a value, NULL for NULL. Unlike sqlite3_value_text() this does not ask
// for a terminating zero, which would copy a value that points into the page. (The files
// this engine makes hold UTF-8, the encoding SQLite creates by default.)
const unsigned char* Bytes(sqlite3_value* v, int* n)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        *n = 0;
        return nullptr;
    case SQLITE_TEXT: {
        const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
        *n = sqlite3_value_bytes(v);
        return p ? p : reinterpret_cast<const unsigned char*>("");
    }
    default: {
        const unsigned char* p = sqlite3_value_text(v);
        *n = sqlite3_value_bytes(v);
        return p;
    }
    }
}

// ---- Case mapping -----------------------------------------------------------------------

// For every code point of one or two UTF-8 bytes: its Hungarian case mapping when that is
// again a single code point of at most two bytes, else -1 (the string then goes to ICU
// whole: ß, final sigma and the like).
struct CaseTable {
    std::array<int16_t, 0x800> map;
    bool upper;
};

CaseTable BuildCaseTable(bool upper)
{
    CaseTable t;
    t.upper = upper;
    for (UChar32 c = 0; c < 0x800; ++c) {
        UChar src[1] = {UChar(c)};
        UChar dst[8];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t len = upper ? u_strToUpper(dst, 8, src, 1, "hu", &status) : u_strToLower(dst, 8, src, 1, "hu", &status);
        t.map[size_t(c)] = (U_SUCCESS(status) && len == 1 && dst[0] < 0x800) ? int16_t(dst[0]) : int16_t(-1);
    }
    if (!upper)
        t.map[0x3A3] = -1;  // capital sigma lowers by context
    return t;
}

const CaseTable& UpperTable()
{
    static const CaseTable t = BuildCaseTable(true);
    return t;
}

const CaseTable& LowerTable()
{
    static const CaseTable t = BuildCaseTable(false);
    return t;
}

const UCaseMap* HuCaseMap()
{
    static const UCaseMap* const m = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCaseMap* cm = ucasemap_open("hu", 0, &status);
        return U_FAILURE(status) ? nullptr : cm;
    }();
    return m;
}

void CaseThroughIcu(sqlite3_context* ctx, const CaseTable& table, const char* s, int n)
{
    const UCaseMap* cm = HuCaseMap();
    if (!cm) {
        sqlite3_result_text(ctx, s, n, SQLITE_TRANSIENT);
        return;
    }
    int32_t cap = n * 3 + 4;
    for (int attempt = 0; attempt < 2; ++attempt) {
        char* out = static_cast<char*>(sqlite3_malloc(cap));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        const int32_t len = table.upper ? ucasemap_utf8ToUpper(cm, out, cap, s, n, &status)
                                        : ucasemap_utf8ToLower(cm, out, cap, s, n, &status);
        if (U_SUCCESS(status)) {
            sqlite3_result_text(ctx, out, len, sqlite3_free);
            return;
        }
        sqlite3_free(out);
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        cap = len + 1;
    }
    sqlite3_result_text(ctx, s, n, SQLITE_TRANSIENT);  // not valid UTF-8: leave it be
}

// Maps s (n bytes) into out (room for n bytes) by the table. Returns the length written, or
// -1 when the string needs ICU (characters of three or four bytes, or a special mapping).
int MapCase(const CaseTable& table, const unsigned char* s, int n, char* out)
{
    const unsigned char lo = table.upper ? 'a' : 'A';
    const int delta = table.upper ? -32 : 32;
    // Letters of the range lo..lo+25 flip their 0x20 bit; eight ASCII bytes at a time.
    const uint64_t below = 0x0101010101010101ULL * (0x80 - lo);
    const uint64_t above = 0x0101010101010101ULL * (0x80 - (lo + 26));
    int i = 0;
    int o = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                const uint64_t letters = ((w + below) ^ (w + above)) & 0x8080808080808080ULL;
                w ^= letters >> 2;
                std::memcpy(out + o, &w, 8);
                i += 8;
                o += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            out[o++] = char(unsigned(c - lo) < 26u ? c + delta : c);
            ++i;
            continue;
        }
        if ((c & 0xE0) != 0xC0 || i + 1 >= n || (s[i + 1] & 0xC0) != 0x80)
            return -1;  // three or four bytes, or broken: ICU takes the whole string
        const int cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
        const int m = table.map[size_t(cp)];
        if (m < 0)
            return -1;
        if (m < 0x80) {
            out[o++] = char(m);
        } else {
            out[o++] = char(0xC0 | (m >> 6));
            out[o++] = char(0x80 | (m & 0x3F));
        }
        i += 2;
    }
    return o;
}

constexpr int kStackText = 512;

void CaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const CaseTable& table = *static_cast<const CaseTable*>(sqlite3_user_data(ctx));
    int n = 0;
    const unsigned char* s = Bytes(argv[0], &n);
    if (!s)
        return;  // NULL stays NULL
    // The engine copies the result into a buffer it keeps between rows: no allocation here.
    char stack[kStackText];
    char* out = n <= kStackText ? stack : static_cast<char*>(sqlite3_malloc(n));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const int len = MapCase(table, s, n, out);
    if (len < 0)
        CaseThroughIcu(ctx, table, reinterpret_cast<const char*>(s), n);
    else
        sqlite3_result_text(ctx, out, len, SQLITE_TRANSIENT);
    if (out != stack)
        sqlite3_free(out);
}

// ---- UPPER(x) LIKE pattern in one step ----------------------------------------------------

int NextChar(const unsigned char* s, int i, int n)
{
    ++i;
    while (i < n && (s[i] & 0xC0) == 0x80)
        ++i;
    return i;
}

// The shape of a LIKE pattern. The searches the program writes are '%text%', 'text%' and
// 'text'; anything else goes through the general matcher.
struct Pattern {
    enum Shape { General, Contains, Prefix, Exact } shape = General;
    int begin = 0;  // the literal text inside the pattern
    int length = 0;
};

Pattern Classify(const unsigned char* p, int pn)
{
    Pattern r;
    if (std::memchr(p, '_', size_t(pn)))
        return r;
    const bool lead = pn > 0 && p[0] == '%';
    const bool trail = pn > 1 && p[pn - 1] == '%';
    const int ln = pn - (lead ? 1 : 0) - (trail ? 1 : 0);
    if (ln < 0 || std::memchr(p + (lead ? 1 : 0), '%', size_t(ln)) || (lead && !trail))
        return r;
    r.shape = lead ? Pattern::Contains : trail ? Pattern::Prefix : Pattern::Exact;
    r.begin = lead ? 1 : 0;
    r.length = ln;
    return r;
}

// Short values, short needles: the first byte by memchr, then the rest.
bool Contains(const unsigned char* s, int sn, const unsigned char* lit, int ln)
{
    if (ln == 0)
        return true;
    if (ln > sn)
        return false;
    const unsigned char* end = s + sn - ln + 1;
    for (const unsigned char* p = s; p < end; ++p) {
        p = static_cast<const unsigned char*>(std::memchr(p, lit[0], size_t(end - p)));
        if (!p)
            return false;
        if (std::memcmp(p + 1, lit + 1, size_t(ln - 1)) == 0)
            return true;
    }
    return false;
}

// LIKE as the engine does it with case_sensitive_like: '%' any run, '_' one character,
// everything else itself.
bool LikeMatch(const unsigned char* p, int pn, const unsigned char* s, int sn, const Pattern& shape)
{
    const unsigned char* lit = p + shape.begin;
    const int ln = shape.length;
    switch (shape.shape) {
    case Pattern::Contains:
        return Contains(s, sn, lit, ln);
    case Pattern::Prefix:
        return sn >= ln && std::memcmp(s, lit, size_t(ln)) == 0;
    case Pattern::Exact:
        return sn == ln && std::memcmp(s, lit, size_t(ln)) == 0;
    case Pattern::General:
        break;
    }
    int pi = 0;
    int si = 0;
    int starP = -1;
    int starS = -1;
    while (si < sn) {
        if (pi < pn && p[pi] == '%') {
            while (pi < pn && p[pi] == '%')
                ++pi;
            if (pi == pn)
                return true;
            starP = pi;
            starS = si;
            continue;
        }
        if (pi < pn && p[pi] == '_') {
            ++pi;
            si = NextChar(s, si, sn);
            continue;
        }
        if (pi < pn && p[pi] == s[si]) {
            ++pi;
            ++si;
            continue;
        }
        if (starP < 0)
            return false;
        pi = starP;
        starS = NextChar(s, starS, sn);
        si = starS;
    }
    while (pi < pn && p[pi] == '%')
        ++pi;
    return pi == pn;
}

// The pattern's shape, worked out once per statement for a constant pattern.
Pattern ShapeOf(sqlite3_context* ctx, const unsigned char* p, int pn)
{
    if (const auto* cached = static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0)))
        return *cached;
    const Pattern shape = Classify(p, pn);
    if (auto* keep = static_cast<Pattern*>(sqlite3_malloc(sizeof(Pattern)))) {
        *keep = shape;
        sqlite3_set_auxdata(ctx, 0, keep, sqlite3_free);
    }
    return shape;
}

// UPPER of a value for matching: in the caller's stack buffer when the table maps it, else
// through ICU on the heap; text that is not UTF-8 is matched as it stands.
class UpperText {
public:
    UpperText(const unsigned char* s, int n, char* stack)
    {
        if (n <= kStackText) {
            const int len = MapCase(UpperTable(), s, n, stack);
            if (len >= 0) {
                m_data = reinterpret_cast<const unsigned char*>(stack);
                m_length = len;
                return;
            }
        }
        const UCaseMap* cm = HuCaseMap();
        const int32_t cap = n * 3 + 4;
        m_heap = static_cast<char*>(sqlite3_malloc(cap));
        UErrorCode status = U_ZERO_ERROR;
        const int32_t len =
            cm && m_heap ? ucasemap_utf8ToUpper(cm, m_heap, cap, reinterpret_cast<const char*>(s), n, &status) : -1;
        if (len >= 0 && U_SUCCESS(status)) {
            m_data = reinterpret_cast<const unsigned char*>(m_heap);
            m_length = len;
        } else {
            m_data = s;
            m_length = n;
        }
    }
    ~UpperText() { sqlite3_free(m_heap); }
    UpperText(const UpperText&) = delete;
    UpperText& operator=(const UpperText&) = delete;
    const unsigned char* data() const { return m_data; }
    int length() const { return m_length; }

private:
    const unsigned char* m_data = nullptr;
    int m_length = 0;
    char* m_heap = nullptr;
};

// mz_upper_like(pattern, x) = UPPER(x) LIKE pattern, without making the upper-cased text a
// value of its own.
void UpperLikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int pn = 0;
    int sn = 0;
    const unsigned char* p = Bytes(argv[0], &pn);
    const unsigned char* s = Bytes(argv[1], &sn);
    if (!p || !s)
        return;
    char stack[kStackText];
    const UpperText upper(s, sn, stack);
    sqlite3_result_int(ctx, LikeMatch(p, pn, upper.data(), upper.length(), ShapeOf(ctx, p, pn)) ? 1 : 0);
}

// The decimal text of an integer, as CAST(x AS TEXT) writes it, at the end of buf.
int Decimal(sqlite3_int64 x, unsigned char (&buf)[24], const unsigned char** begin)
{
    uint64_t u = x < 0 ? 0 - uint64_t(x) : uint64_t(x);
    unsigned char* d = buf + sizeof buf;
    do {
        *--d = static_cast<unsigned char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (x < 0)
        *--d = '-';
    *begin = d;
    return int(buf + sizeof buf - d);
}

// Cuts UTF-8 text to at most width characters; returns the bytes kept.
int CutToChars(const unsigned char* s, int n, sqlite3_int64 width)
{
    sqlite3_int64 chars = 0;
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80 && chars++ == width)
            return i;
    return n;
}

// mz_cast_like(pattern, x, n) = CAST(x AS CHAR(n)) LIKE pattern: a card number searched as text.
void CastLikeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int pn = 0;
    const unsigned char* p = Bytes(argv[0], &pn);
    if (!p || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    unsigned char digits[24];
    const unsigned char* s = nullptr;
    int sn = 0;
    if (sqlite3_value_type(argv[1]) == SQLITE_INTEGER)
        sn = Decimal(sqlite3_value_int64(argv[1]), digits, &s);
    else
        s = Bytes(argv[1], &sn);
    if (!s)
        return;
    sn = CutToChars(s, sn, sqlite3_value_int64(argv[2]));
    sqlite3_result_int(ctx, LikeMatch(p, pn, s, sn, ShapeOf(ctx, p, pn)) ? 1 : 0);
}

// mz_search(pattern, mode1, x1, mode2, x2, ...): whether any x LIKE pattern, each x taken as
// its mode says: -1 upper-cased, 0 as it is, n > 0 as CAST(x AS CHAR(n)). It stands for a
// WHERE condition "(UPPER(a) LIKE p) OR (UPPER(b) LIKE p) OR ...", where no match and NULL
// both drop the row; the customer search runs it over the whole table at every keystroke.
void Search(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool literal)
{
    int pn = 0;
    const unsigned char* p = Bytes(argv[0], &pn);
    if (!p || argc % 2 == 0)
        return;
    Pattern shape;
    if (literal) {
        shape.shape = Pattern::Contains;
        shape.length = pn;
    } else {
        shape = ShapeOf(ctx, p, pn);
    }
    char stack[kStackText];
    for (int a = 1; a + 1 < argc; a += 2) {
        const sqlite3_int64 mode = sqlite3_value_int64(argv[a]);
        sqlite3_value* v = argv[a + 1];
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL)
            continue;
        unsigned char digits[24];
        const unsigned char* s = nullptr;
        int sn = 0;
        if (mode > 0 && type == SQLITE_INTEGER)
            sn = Decimal(sqlite3_value_int64(v), digits, &s);
        else
            s = Bytes(v, &sn);
        if (!s)
            continue;
        bool match;
        if (mode < 0) {
            const UpperText upper(s, sn, stack);
            match = LikeMatch(p, pn, upper.data(), upper.length(), shape);
        } else {
            match = LikeMatch(p, pn, s, mode > 0 ? CutToChars(s, sn, mode) : sn, shape);
        }
        if (match) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

void SearchFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Search(ctx, argc, argv, false);
}

// mz_search_text(text, mode1, x1, ...): as mz_search for the pattern '%text%' with every
// character of text taken as itself ("%" and "_" too): a LIKE ... ESCAPE search for
// typed text that holds a wildcard character.
void SearchTextFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Search(ctx, argc, argv, true);
}

// mz_telefon_kulcsok(x): the keys the customer search finds a phone field by, as a JSON
// object of key: whole number (see phone_keys.h); the triggers of the phone keys unpack it.
void PhoneKeysFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int n = 0;
    const unsigned char* s = Bytes(argv[0], &n);
    const std::string json =
        phone::KeysJson(s ? std::string_view(reinterpret_cast<const char*>(s), size_t(n)) : std::string_view());
    sqlite3_result_text(ctx, json.c_str(), int(json.size()), SQLITE_TRANSIENT);
}

// ---- Storage helpers --------------------------------------------------------------------

void CharFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return;
    if (type == SQLITE_BLOB) {
        sqlite3_result_value(ctx, v);
        return;
    }
    int n = 0;
    const unsigned char* s = Bytes(v, &n);
    if (!s || n == 0)
        return;  // empty text is stored as NULL
    const int cut = CutToChars(s, n, sqlite3_value_int64(argv[1]));
    if (cut == 0)
        return;
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s), cut, SQLITE_TRANSIENT);
}

void AddFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    const bool text = ta == SQLITE_TEXT || tb == SQLITE_TEXT || ta == SQLITE_BLOB || tb == SQLITE_BLOB;
    if (text) {
        const int na = ta == SQLITE_NULL ? 0 : sqlite3_value_bytes(argv[0]);
        const unsigned char* a = ta == SQLITE_NULL ? nullptr : sqlite3_value_text(argv[0]);
        const int nb = tb == SQLITE_NULL ? 0 : sqlite3_value_bytes(argv[1]);
        const unsigned char* b = tb == SQLITE_NULL ? nullptr : sqlite3_value_text(argv[1]);
        char* out = static_cast<char*>(sqlite3_malloc(na + nb + 1));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        if (na)
            std::memcpy(out, a, size_t(na));
        if (nb)
            std::memcpy(out + na, b, size_t(nb));
        sqlite3_result_text(ctx, out, na + nb, sqlite3_free);
        return;
    }
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return;
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        sqlite3_int64 r;
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
}

// ---- Typed columns -------------------------------------------------------------------

bool TwoDigits(const unsigned char* s, int* out)
{
    if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9')
        return false;
    *out = (s[0] - '0') * 10 + (s[1] - '0');
    return true;
}

// 'yyyy-mm-dd' naming a day of the calendar.
bool IsStoredDate(const unsigned char* s, int n)
{
    int c1 = 0, c2 = 0, m = 0, d = 0;
    if (n != 10 || s[4] != '-' || s[7] != '-' || !TwoDigits(s, &c1) || !TwoDigits(s + 2, &c2) || !TwoDigits(s + 5, &m) ||
        !TwoDigits(s + 8, &d))
        return false;
    const int y = c1 * 100 + c2;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// 'hh:mm:ss' of one day.
bool IsStoredTime(const unsigned char* s, int n)
{
    int h = 0, m = 0, sec = 0;
    return n == 8 && s[2] == ':' && s[5] == ':' && TwoDigits(s, &h) && TwoDigits(s + 3, &m) && TwoDigits(s + 6, &sec) &&
           h < 24 && m < 60 && sec < 60;
}

bool Is(const unsigned char* s, int n, const char* word)
{
    return int(std::strlen(word)) == n && std::memcmp(s, word, size_t(n)) == 0;
}

// mz_typecheck(label, type, value): raises an error naming the column (label, "table.column")
// and the value when the value does not fit the declared type (INT, SMALLINT, FLOAT, MONEY,
// DATE, TIME); NULL always fits. The typed columns' triggers call it on every write.
void TypeCheckFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[2];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return;
    int tn = 0;
    const unsigned char* t = Bytes(argv[1], &tn);
    if (!t)
        return;
    int vn = 0;
    const unsigned char* text = type == SQLITE_TEXT ? Bytes(v, &vn) : nullptr;
    std::string wrong;
    if (Is(t, tn, "INT") || Is(t, tn, "SMALLINT")) {
        const sqlite3_int64 limit = tn == 3 ? 2147483647LL : 32767LL;
        const sqlite3_int64 x = sqlite3_value_int64(v);
        if (type == SQLITE_INTEGER && x <= limit && x >= -limit - 1)
            return;
        wrong = "Nem " + std::to_string(-limit - 1) + " és " + std::to_string(limit) + " közötti egész szám";
    } else if (Is(t, tn, "FLOAT") || Is(t, tn, "MONEY")) {
        if (type == SQLITE_INTEGER || (type == SQLITE_FLOAT && std::isfinite(sqlite3_value_double(v))))
            return;
        wrong = "Nem szám";
    } else if (Is(t, tn, "DATE")) {
        if (text && IsStoredDate(text, vn))
            return;
        wrong = "Nem érvényes dátum";
    } else if (Is(t, tn, "TIME")) {
        if (text && IsStoredTime(text, vn))
            return;
        wrong = "Nem érvényes időpont";
    } else {
        return;
    }
    int ln = 0;
    const unsigned char* label = Bytes(argv[0], &ln);
    std::string shown;
    if (type == SQLITE_BLOB) {
        shown = "(bináris adat)";
    } else {
        const auto* s = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        const int kept = CutToChars(s, n, 40);
        shown = "'" + std::string(reinterpret_cast<const char*>(s), size_t(kept)) + (kept < n ? "…'" : "'");
    }
    const std::string message =
        wrong + ": " + shown + " (" + std::string(label ? reinterpret_cast<const char*>(label) : "", size_t(ln)) + " mező)";
    sqlite3_result_error(ctx, message.c_str(), int(message.size()));
    sqlite3_result_error_code(ctx, SQLITE_CONSTRAINT);
}

}  // namespace

int RegisterEngineFunctions(sqlite3* db)
{
    UCollator* hu = HuCollator();
    UCollator* huCi = HuCiCollator();
    if (!hu || !huCi)
        return SQLITE_ERROR;
    int rc = sqlite3_create_collation_v2(db, "HU", SQLITE_UTF8, hu, CompareUtf8, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "HU_CI", SQLITE_UTF8, huCi, CompareUtf8, nullptr);

    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    auto* upper = const_cast<CaseTable*>(&UpperTable());
    auto* lower = const_cast<CaseTable*>(&LowerTable());
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "upper", 1, flags, upper, CaseFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "lower", 1, flags, lower, CaseFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_upper_like", 2, flags, nullptr, UpperLikeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_cast_like", 3, flags, nullptr, CastLikeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_search", -1, flags, nullptr, SearchFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_search_text", -1, flags, nullptr, SearchTextFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_telefon_kulcsok", 1, flags, nullptr, PhoneKeysFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_char", 2, flags, nullptr, CharFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_add", 2, flags, nullptr, AddFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "mz_typecheck", 3, flags, nullptr, TypeCheckFunction, nullptr, nullptr, nullptr);
    return rc;
}
