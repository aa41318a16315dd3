#pragma once
// Phone numbers as the customer search compares them: digits only, whatever the spaces,
// dashes, slashes, dots and brackets, and with the Hungarian country or trunk prefix
// ("+36", "0036", "06") taken off, so that "+36 (30) 123-4567", "06-30/123 4567" and
// "30 1234567" are one number. Another country keeps its code ("+43 1 ..." and
// "0043 1 ..." are "431...").
//
// Header only and free of Qt: the engine's SQL function, the loadable extension of the
// stock shell and the customer list all use these very lines.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace phone {

// Fewest digits a number typed into the search needs before the phone digits are searched.
inline constexpr int kTypedDigits = 6;
// Shortest tail of a stored number that is kept as a key: a typed number of at least this
// many digits is found anywhere inside a stored one.
inline constexpr int kTailDigits = 6;

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters written between the digits of one number.
inline bool IsFormatting(char c)
{
    return c == ' ' || c == '-' || c == '/' || c == '.' || c == '(' || c == ')';
}

// One number's digits, as written; plus: it was written with a leading "+".
inline std::string Normalised(const std::string& digits, bool plus)
{
    std::string international;
    if (plus)
        international = digits;
    else if (digits.rfind("00", 0) == 0)
        international = digits.substr(2);
    else if (digits.rfind("06", 0) == 0)
        return digits.substr(2);
    else
        return digits;
    return international.rfind("36", 0) == 0 ? international.substr(2) : international;
}

// The numbers of a phone field ("06-1-234-5678, +36 30 123 4567 (mobil)"), normalised. A
// number is a run of digits with formatting characters between them; a "+" starts a new
// one, any other character (a comma, a letter) ends one.
inline std::vector<std::string> Numbers(std::string_view text)
{
    std::vector<std::string> out;
    std::string digits;
    bool plus = false;
    const auto finish = [&] {
        if (!digits.empty()) {
            std::string n = Normalised(digits, plus);
            if (!n.empty())
                out.push_back(std::move(n));
        }
        digits.clear();
        plus = false;
    };
    for (const char c : text) {
        if (IsDigit(c)) {
            digits += c;
        } else if (c == '+') {
            finish();
            plus = true;
        } else if (!IsFormatting(c)) {
            finish();
        }
    }
    finish();
    return out;
}

// The keys a phone field is found by: every number whole (true), and every tail of at
// least kTailDigits digits (false). A typed number of kTailDigits or more is inside a
// stored one exactly when it begins one of its keys.
inline std::map<std::string, bool> Keys(std::string_view text)
{
    std::map<std::string, bool> keys;
    for (const std::string& n : Numbers(text)) {
        keys[n] = true;
        for (size_t from = 1; from + kTailDigits <= n.size(); ++from)
            keys.emplace(n.substr(from), false);
    }
    return keys;
}

// Keys(text) as a JSON object {"301234567":1,"01234567":0}: what the triggers unpack with
// json_each(). Keys are digits only, so nothing needs escaping.
inline std::string KeysJson(std::string_view text)
{
    std::string json = "{";
    for (const auto& [key, whole] : Keys(text)) {
        if (json.size() > 1)
            json += ',';
        json += '"' + key + "\":" + (whole ? '1' : '0');
    }
    return json + '}';
}

// A text typed into the search, read as a phone number: only digits, formatting
// characters and a leading "+", and at least kTypedDigits digits. Empty digits otherwise.
struct Typed {
    std::string digits;  // normalised
    // Typed with its prefix and shorter than kTailDigits without it: the operator is typing
    // a number from its start, and only numbers that begin with the digits match.
    bool fromStart = false;
};

inline Typed ReadTyped(std::string_view text)
{
    std::string digits;
    bool plus = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            digits += c;
        } else if (c == '+') {
            if (plus || !digits.empty())
                return {};
            plus = true;
        } else if (!IsFormatting(c)) {
            return {};
        }
    }
    if (int(digits.size()) < kTypedDigits)
        return {};
    Typed typed;
    typed.digits = Normalised(digits, plus);
    // Only a prefix makes six typed digits fewer.
    typed.fromStart = int(typed.digits.size()) < kTailDigits;
    return typed;
}

}  // namespace phone
