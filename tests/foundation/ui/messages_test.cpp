/*
 * Checks ScriptedResponder, which stands in for the message boxes and the text input dialog. It
 * hands out answers queued in order, records each request's kind, title, text and value, and
 * reports unscripted requests, unused answers and answers of the wrong kind as nonfatal gtest
 * failures. An inner responder takes the requests while it exists. The last test shows the real
 * InputTextDialog and checks its sizing in average characters and its password echo. gtest-spi
 * supplies EXPECT_NONFATAL_FAILURE.
 */
#include <gtest/gtest-spi.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/ui/input_text_dialog.h"
#include "foundation/ui/messages.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"
#include "ui_fixture.h"

using MessagesTest = UiTest;

TEST_F(MessagesTest, ResponderAnswersBoxesInOrderAndRecordsThem)
{
    ScriptedResponder dialogs;
    // Five answers for five calls; each call takes the next answer, so the order must follow the
    // calls.
    dialogs.ok().ok().ok().yes().no();
    ShowError("Nem létező adatbázis mappa");
    ShowWarning("Figyelem!");
    ShowInfo("Adatbázis mappa elérhető");
    EXPECT_TRUE(AskYesNo("Valóban töröljem?", "Megerősítés"));
    EXPECT_FALSE(AskYesNo("Kilép?", "Kérdés"));

    EXPECT_EQ(dialogs.kinds(), QStringList({"error", "warning", "info", "yesno", "yesno"}));
    const QStringList titles{dialogs.asked()[0].title, dialogs.asked()[1].title, dialogs.asked()[2].title,
                             dialogs.asked()[3].title, dialogs.asked()[4].title};
    // The boxes get a fixed title for each kind, while AskYesNo shows the title it is given.
    EXPECT_EQ(titles, QStringList({"Hiba", "Figyelmeztetés", "Üzenet", "Megerősítés", "Kérdés"}));
    EXPECT_EQ(dialogs.texts().first(), "Nem létező adatbázis mappa");
}

TEST_F(MessagesTest, ResponderFailsOnUnscriptedUnusedAndMismatchedAnswers)
{
    // Each block builds its own responder, so a failure reported when it is destroyed at the end
    // of the block is caught inside the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder dialogs;
            ShowError("váratlan");
        },
        "unscripted dialog: kind 'error'");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder dialogs;
            dialogs.yes();
        },
        "never asked for");
    // An answer scripted for a yes/no question, handed to an error box, is reported with both
    // kinds.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder dialogs;
            dialogs.yes();
            ShowError("hiba");
        },
        "scripted for 'yesno' given to 'error'");
    // Unused answers may be allowed explicitly.
    ScriptedResponder relaxed;
    // With this switched off, the unused yes left at the end reports nothing.
    relaxed.setFailOnUnused(false);
    relaxed.yes();
}

TEST_F(MessagesTest, NestedResponderHandsBackToTheOuterOne)
{
    ScriptedResponder outer;
    outer.no();
    {
        ScriptedResponder inner;
        inner.yes();
        // The inner responder answers while it exists; the outer one records nothing of this
        // question.
        EXPECT_TRUE(AskYesNo("belső", "Megerősítés"));
    }
    EXPECT_FALSE(AskYesNo("külső", "Megerősítés"));
    EXPECT_EQ(outer.texts(), QStringList({"külső"}));
}

TEST_F(MessagesTest, InputTextKeepsTheTextUnlessAccepted)
{
    ScriptedResponder dialogs;
    // The first request gets Cancel, and the second gets OK carrying the new text.
    dialogs.cancel().ok("új érték");
    QString text = "régi";
    EXPECT_FALSE(InputText("Jelszó megadás", "Add meg a jelszót", "*", &text));
    EXPECT_EQ(text, "régi");
    EXPECT_TRUE(InputText("Extra", "Add meg az extrát!", "", &text));
    EXPECT_EQ(text, "új érték");
    EXPECT_EQ(dialogs.asked()[0].kind, "inputtext");
    // The recorded value is the text passed in, before any answer.
    EXPECT_EQ(dialogs.asked()[0].value.toString(), "régi");
}

TEST_F(MessagesTest, InputTextDialogIsSizedInAverageCharacters)
{
    // The third argument "*" gives password echo; the fourth is the starting text, shown selected.
    InputTextDialog dialog("Jelszó megadás", "Add meg a jelszót", "*", "titok");
    dialog.show();
    const int avg = AverageCharWidth(dialog.font());
    ASSERT_GT(avg, 0);
    // Worked: the edit is 41 average characters wide and the dialog 45, so 4 characters go to the
    // margins.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtText")->width(), 41 * avg);
    EXPECT_EQ(dialog.width(), 45 * avg);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtText")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtText")->maxLength(), 255);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtText")->selectedText(), "titok");

    // Typing replaces the selected "titok", leaving "abc".
    QTest::keyClicks(Child<QLineEdit>(&dialog, "edtText"), "abc");
    QTest::keyClick(Child<QLineEdit>(&dialog, "edtText"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), "abc");
}
