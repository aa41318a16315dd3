// Seed inputs for the fuzz targets, taken from the sources: each run of adjacent string
// literals in the given C++ files that reads as a statement (sql), a settings file (ini) or
// a printer profiles file (csv) becomes one file of the output folder.
//   fuzz_seeds sql|ini|csv OUTDIR FILE...
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Encodes a code point as 1 to 4 UTF-8 bytes. For U+00E9: it is at least 0x80 and below 0x800, so
// it gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The literal starting at s[i] (the opening quote, or R for a raw one), decoded; i moves
// past it.
std::string Literal(const std::string& s, size_t& i)
{
    std::string out;
    // A raw literal has the form R"delim(...)delim". The delimiter lies between the quote at i+1
    // and the first '('. With no '(' or no closing sequence, the literal runs to the end of the
    // source.
    if (s[i] == 'R') {
        const size_t open = s.find('(', i + 2);
        if (open == std::string::npos) {
            i = s.size();
            return out;
        }
        // For R"x(a)x" the closing sequence is )x" and the text is a.
        const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
        const size_t end = s.find(close, open + 1);
        const size_t stop = end == std::string::npos ? s.size() : end;
        out = s.substr(open + 1, stop - open - 1);
        i = end == std::string::npos ? s.size() : end + close.size();
        return out;
    }
    ++i;
    // An ordinary literal stops at its closing quote or at a line break, so one left unclosed
    // cannot swallow the rest of the file.
    while (i < s.size() && s[i] != '"' && s[i] != '\n') {
        // A backslash as the very last character is kept as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i++];
            continue;
        }
        const char c = s[i + 1];
        i += 2;
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        // \x takes every hex digit that follows and keeps the low byte: \x41 gives 'A'.
        case 'x': {
            unsigned long v = 0;
            while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])))
                v = v * 16 + std::stoul(std::string(1, s[i++]), nullptr, 16);
            out += char(v & 0xFF);
            break;
        }
        case 'u':
        case 'U': {
            const size_t n = c == 'u' ? 4 : 8;
            AppendUtf8(out, std::stoul(s.substr(i, n), nullptr, 16));
            i += n;
            break;
        }
        default:
            // An octal escape takes up to three digits: \101 gives 65, 'A'.
            if (c >= '0' && c <= '7') {
                unsigned long v = c - '0';
                for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k)
                    v = v * 8 + (s[i++] - '0');
                out += char(v);
            } else {
                out += c;  // \" \\ \'
            }
        }
    }
    // Steps over the closing quote, or over the line break that ended an unclosed literal.
    ++i;  // the closing quote
    return out;
}

// Every run of adjacent literals ("a" "b", across lines and comments) as one text.
std::vector<std::string> Literals(const std::string& s)
{
    std::vector<std::string> runs;
    std::string run;
    bool inRun = false;
    size_t i = 0;
    // A run is stored once any literal has joined it, so a run of empty literals is kept as an
    // empty text.
    const auto endRun = [&] {
        if (inRun)
            runs.push_back(run);
        run.clear();
        inRun = false;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            i = s.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A quote or prefix letter right after a letter, digit or underscore belongs to a word or
        // a number, as in 1'000, and is not read as a character literal or a prefix.
        const bool word = i > 0 && (std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_');
        // A character literal is skipped, and it ends the run, so 'x' never merges with
        // neighbouring strings.
        if (c == '\'' && !word) {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\')
                    ++i;
            ++i;
            endRun();
            continue;
        }
        if (c == '"' || (c == 'R' && i + 1 < s.size() && s[i + 1] == '"')) {
            run += Literal(s, i);
            inRun = true;
            continue;
        }
        // u8"", u"", L"": the prefix is part of the literal.
        if ((c == 'u' || c == 'U' || c == 'L') && !word) {
            size_t j = i + 1;
            if (c == 'u' && j < s.size() && s[j] == '8')
                ++j;
            if (j < s.size() && (s[j] == '"' || (s[j] == 'R' && j + 1 < s.size() && s[j + 1] == '"'))) {
                // i moves to the quote or R, so the next pass reads the literal, and the prefix
                // neither ends the run nor adds text to it.
                i = j;
                continue;
            }
        }
        // Any other token ends the run: "a" + "b" gives two texts.
        endRun();
        ++i;
    }
    endRun();
    return runs;
}

// Takes the leading letters after any spaces and '(' and upper-cases them: "  (select *" gives
// SELECT. The text must also be longer than the word plus two characters, so "SELECT a" (8
// characters) is rejected.
bool IsStatement(const std::string& text)
{
    std::string head;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) && head.empty())
            continue;
        if (c == '(' && head.empty())
            continue;
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        head += char(std::toupper(static_cast<unsigned char>(c)));
    }
    static const std::set<std::string> words = {"SELECT", "INSERT",  "UPDATE", "DELETE", "CREATE", "ALTER",
                                                "DROP",   "EXPLAIN", "PRAGMA", "BEGIN",  "COMMIT", "WITH"};
    return words.count(head) > 0 && text.size() > head.size() + 2;
}

// The text must open with '[' as its very first character and contain both ']' and '='.
bool IsSettings(const std::string& text)
{
    return !text.empty() && text[0] == '[' && text.find(']') != std::string::npos && text.find('=') != std::string::npos;
}

// Needs CRLF line ends and a quoted field followed by a comma, as in "," or ",,.
bool IsProfileFile(const std::string& text)
{
    return text.find("\r\n") != std::string::npos &&
           (text.find("\",\"") != std::string::npos || text.find("\",,") != std::string::npos);
}

}  // namespace

// Any kind other than sql and ini is treated as csv. A text already seen, in any file, is skipped,
// and each new seed is numbered by the count of distinct texts: sql-1, sql-2, and so on.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_seeds sql|ini|csv OUTDIR FILE...\n");
        return 2;
    }
    const std::string kind = argv[1];
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    std::set<std::string> seen;
    for (int a = 3; a < argc; ++a) {
        // A file that cannot be read gives an empty source and no seeds.
        std::ifstream in(argv[a], std::ios::binary);
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& text : Literals(source)) {
            const bool wanted = kind == "sql" ? IsStatement(text) : kind == "ini" ? IsSettings(text) : IsProfileFile(text);
            if (!wanted || !seen.insert(text).second)
                continue;
            std::ofstream out(dir / (kind + "-" + std::to_string(seen.size())), std::ios::binary);
            out << text;
        }
    }
    std::printf("%zu %s seeds in %s\n", seen.size(), kind.c_str(), dir.c_str());
    return 0;
}
