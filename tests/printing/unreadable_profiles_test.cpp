/*
 * Checks that a printer profile file which exists but cannot be read makes each printout refuse
 * with an error dialog and open no preview. It also checks that FindPrinterProfile judges each
 * profile on its own line. The first test crosses four damaged files with six printouts. For each
 * pair it scripts one "error" answer per expected refusal, then checks both the kinds of dialog
 * asked and their texts. The second test damages only profile 2's line, so that profile 1 still
 * previews and prints.
 */
#include <functional>

#include "foundation/report/report_definition.h"
#include "foundation/report/report_source.h"
#include "order_fixture.h"
#include "printing/customer_receipt.h"
#include "printing/customer_receipt_window.h"
#include "printing/kitchen_tickets.h"
#include "printing/kitchen_tickets_window.h"
#include "printing/print_text_window.h"
#include "printing/report_output_window.h"
#include "scripted_responder.h"

using UnreadableProfilesTest = OrderPrintingTest;

// A profile file that is there but cannot be read stops every printout with its error
// before any preview opens; printing on with nothing set would reach the wrong printer.
TEST_F(UnreadableProfilesTest, EveryPrintoutSaysSoAndShowsNoPreview)
{
    const QByteArray golden = Golden("Nyomtato.csv");
    // Keeps the golden file up to where profile 1's line starts, so the lines appended after it
    // are the only profile lines.
    const QByteArray head = golden.left(golden.indexOf("\"1\",\"LPT1\""));
    const QByteArray binary = Garbage();
    const struct {
        const char* what;
        QByteArray bytes;  // empty: a folder stands in its place
    } files[] = {
        {"binary", binary},
        {"cut inside the definition block", golden.left(200)},
        {"the profiles' lines cannot be read", head + "\"1\",\"FILE,\"2\"\r\n\"2\",\"FILE\",\"nem szám\",\r\n"},
        {"a folder in its place", {}},
    };
    const ReportDefinition report = OneRowReport();
    const struct {
        const char* what;
        bool graphic;
        int errors;  // one per printout that was refused
        std::function<void()> print;
    } printouts[] = {
        {"text printout", false, 1, [] { PrintTextLines(1, {"sor"}); }},
        {"text receipt, two copies", false, 1, [] { PrintCustomerReceipt(kOrder, 1); }},
        {"graphical receipt", true, 1, [] { PrintCustomerReceipt(kOrder, 1); }},
        {"graphical report", true, 1, [&report] { OutputReport(report, ReportOutputKind::Previewing); }},
        {"kitchen tickets as text", false, 2, [] { PrintKitchenTickets(kOrder); }},
        {"graphical kitchen tickets", true, 2, [] { PrintKitchenTickets(kOrder); }},
    };
    // With two copies set, the receipt cases still expect a single error, so the refusal happens
    // once per printout and not once per copy.
    Beall.NyomtatPld = 2;
    for (const auto& file : files) {
        // Both a file and a folder may be left by the previous case, since the last case makes a
        // folder, and the path must be free before it is written or created.
        QFile::remove(ProfileFileName());
        QDir(ProfileFileName()).removeRecursively();
        if (file.bytes.isEmpty())
            ASSERT_TRUE(QDir().mkpath(ProfileFileName()));
        else
            WriteBytes(ProfileFileName(), file.bytes);
        for (const auto& p : printouts) {
            SCOPED_TRACE(std::string(file.what) + " / " + p.what);
            Beall.Grafikus = p.graphic;
            // A fresh responder per printout keeps unanswered or extra dialogs from leaking into
            // the next case, and it holds exactly as many error answers as refusals expected.
            ScriptedResponder dialogs;
            for (int i = 0; i < p.errors; ++i)
                dialogs.answer("error", true);
            p.print();
            // Any preview would add a dialog of another kind, so exact equality also proves that
            // no preview opened.
            EXPECT_EQ(dialogs.kinds(), QStringList(p.errors, "error"));
            for (const QString& text : dialogs.texts()) {
                EXPECT_TRUE(text.startsWith("A nyomtatók beállítása nem olvasható")) << text.toStdString();
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(ProfileFileName()))) << text.toStdString();
            }
        }
    }
    QDir(ProfileFileName()).removeRecursively();
    // The FILE target stays empty, so no printout wrote output despite the damaged settings.
    EXPECT_TRUE(ReadBytes(workPath("FILE")).isEmpty());
}

TEST_F(UnreadableProfilesTest, TheProfilesThatCanBeReadStillPrint)
{
    // Profile 2's line is damaged; profile 1 prints, profile 2 says why it does not.
    const QByteArray golden = Golden("Nyomtato.csv");
    const QByteArray head = golden.left(golden.indexOf("\"1\",\"LPT1\""));
    // Profile 1's line is complete, with its width field set to 42; profile 2's line has an
    // unclosed quote.
    WriteBytes(ProfileFileName(), head +
                                      "\"1\",\"FILE\",\"2\",\"0\",,,\"42\",\"0\",\"3\",\"False\",,,,\r\n"
                                      "\"2\",\"FILE,\"2\"\r\n");
    TNyomtato profile;
    QString problem;
    EXPECT_EQ(FindPrinterProfile(1, &profile, &problem), ProfileLookup::Found);
    EXPECT_EQ(profile.szeles, 42);
    EXPECT_EQ(FindPrinterProfile(2, &profile, &problem), ProfileLookup::Unreadable);
    // A failed lookup resets the profile to its default, so the width of 42 left over from profile
    // 1 does not carry into profile 2.
    EXPECT_EQ(profile, TNyomtato());
    EXPECT_TRUE(problem.contains("2. nyomtató")) << problem.toStdString();

    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true).answer("error", true);
    EXPECT_TRUE(PrintTextLines(1, {"sor"}));
    EXPECT_FALSE(PrintTextLines(2, {"sor"}));
    EXPECT_EQ(dialogs.kinds(), QStringList({"textpreview", "error"}));
    // The preview for a readable profile is requested with its print flag set.
    EXPECT_TRUE(dialogs.asked()[0].value.toMap().value("print").toBool());
    // Profile 1 points at the FILE target, so accepting the preview writes there.
    EXPECT_FALSE(ReadBytes(workPath("FILE")).isEmpty());

    // With no file at all nothing is wrong: the preview comes without "Nyomtat".
    ASSERT_TRUE(QFile::remove(ProfileFileName()));
    EXPECT_EQ(FindPrinterProfile(1, &profile, &problem), ProfileLookup::Missing);
}
