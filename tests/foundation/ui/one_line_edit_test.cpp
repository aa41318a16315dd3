/*
 * Checks that KeepOnOneLine keeps a QLineEdit on one line when text is pasted into it or set with
 * setText. Each CR, LF or NUL becomes one space, and a CR LF pair counts as a single break. After
 * a paste, the cursor sits after the inserted text, and textChanged fires once, with the cleaned
 * text only.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "foundation/ui/one_line_edit.h"

namespace {

TEST(OneLineEdit, WhatReachesTheEditStaysOnOneLine)
{
    // A case gives the starting text and cursor, the clipboard text, the text and cursor expected
    // after pasting, and the result of setText with the clipboard text alone.
    struct Case {
        const char* what;
        QString before;
        int cursor;
        QString pasted;
        QString after;
        int cursorAfter;
        QString set;  // after setText(pasted)
    };
    // Worked: "x\r\ny\r" becomes "x y ", inserted at 2 into "abcd", giving "abx y cd" with the
    // cursor at 2 + 4 = 6. In the last case the cursor lands on 14 because the emoji counts as two
    // UTF-16 units.
    const Case cases[] = {
        {"line feed", QStringLiteral("ab"), 2, QStringLiteral("zz\n ; DELETE FROM rendeles --"),
         QStringLiteral("abzz  ; DELETE FROM rendeles --"), 31, QStringLiteral("zz  ; DELETE FROM rendeles --")},
        {"CR LF is one break", QStringLiteral("abcd"), 2, QStringLiteral("x\r\ny\r"), QStringLiteral("abx y cd"), 6,
         QStringLiteral("x y ")},
        {"CR, LF and NUL", QStringLiteral(""), 0, QStringLiteral("a\rb\nc") + QChar(0) + QStringLiteral("d"),
         QStringLiteral("a b c d"), 7, QStringLiteral("a b c d")},
        {"one line stays as it is", QStringLiteral("kov"), 3, QString::fromUtf8("ács 'O\"\\ \U0001F355"),
         QString::fromUtf8("kovács 'O\"\\ \U0001F355"), 14, QString::fromUtf8("ács 'O\"\\ \U0001F355")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit edit;
        KeepOnOneLine(&edit);
        edit.setText(c.before);
        edit.setCursorPosition(c.cursor);
        // The spy starts after the setup, so it counts only the signals from the paste.
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        QApplication::clipboard()->setText(c.pasted);
        edit.paste();
        EXPECT_EQ(edit.text(), c.after);
        EXPECT_EQ(edit.cursorPosition(), c.cursorAfter);
        // The window hears of the one-line text only.
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes.first().first().toString(), c.after);

        // setText is cleaned the same way, with no surrounding text.
        edit.setText(c.pasted);
        EXPECT_EQ(edit.text(), c.set);
    }
}

}  // namespace
