/*
 * Exercises the raw-text printing path both end to end and in parts. Profiles saved with
 * SaveProfileRows drive PrintTextLines, whose preview is answered by a ScriptedResponder, and
 * whose bytes land in the port "FILE" in the fixture's working directory, where they are compared
 * with golden files. SpooledData, PortData and ConvertCodePage are checked directly against
 * hand-built headers, trailers and byte tables, and PortDevicePath against a fake USB probe.
 * DrawTextPages and DrawTextOnPrinter are checked by reading back the PDFs they write.
 */
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>

#include "printing/print_text_window.h"
#include "printing/raw_text.h"
#include "printing_fixture.h"
#include "scripted_responder.h"

namespace {

// The lines behind the golden files: every accented letter of the code-page table, a tab,
// an empty line, and an entry with a line break of its own.
const QStringList kLines{
    QString::fromUtf8("Árvíztűrő tükörfúrógép"), QString::fromUtf8("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"),
    QString::fromUtf8("Íj, Úr, Őz\tÖt"),         QString(),
    QString::fromUtf8("Megj. :\r\nelső sor"),    QString::fromUtf8("Összesen:   1200.-Ft"),
};

// The first page content of a PDF that Qt wrote: its streams are zlib data, which
// qUncompress reads behind a length hint.
QByteArray FirstPageContent(const QByteArray& pdf)
{
    // The non-greedy match with DotMatchesEverything takes each stream body on its own, even when
    // its binary bytes contain line breaks.
    static const QRegularExpression stream("stream\r?\n(.*?)\r?\nendstream", QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 maps each byte to one code point and back, so toLatin1 below restores the stream
    // bytes unchanged.
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = stream.globalMatch(latin); it.hasNext();) {
        const QByteArray packed = it.next().captured(1).toLatin1();
        // qUncompress expects a four-byte big-endian size in front of zlib data, and the prefix
        // supplies one. A stream that does not inflate gives an empty array and is passed over.
        const QByteArray content = qUncompress(QByteArray("\x00\x10\x00\x00", 4) + packed);
        // " Tf" is the PDF font-selection operator, so the first stream that sets a font is taken
        // as the page's text content.
        if (content.contains(" Tf"))
            return content;
    }
    // An empty result makes the caller's ASSERT_FALSE fail instead of parsing nothing.
    return {};
}

// One printer setup whose port output must match a golden file; extra is passed on as RawProfile's
// extra argument.
struct GoldenCase {
    const char* name;
    int make;
    int codePage;
    bool cutter;
    int extra;
    const char* golden;
};
// Profiles are built from this array in order, so entry i becomes profile number i + 1.
const GoldenCase kGoldenCases[] = {
    {"Star PC437 with cutter", kMakeStar, kCodePc437, true, 2, "star_pc437_cutter.port.bin"},
    {"Samsung PC852 without cutter", kMakeSamsung, kCodePc852, false, 0, "samsung_pc852.port.bin"},
    {"Elzab PC850", kMakeElzab, kCodePc850, true, 1, "elzab_pc850.port.bin"},
};

}  // namespace

using RawTextTest = PrintingTest;

// Every case prints to the same port "FILE", so the file holds only the latest printout. Comparing
// after each print shows that each profile writes its own bytes and that nothing is appended.
TEST_F(RawTextTest, PortFileHoldsTheGoldenBytesOfTheLastPrintout)
{
    std::vector<ProfileRow> rows;
    // rows.size() grows as the loop runs, giving profile numbers 1, 2, 3 and widths 30, 31, 32.
    for (const GoldenCase& c : kGoldenCases)
        rows.push_back(RawProfile(int(rows.size()) + 1, "FILE", kPrintPort, c.codePage, c.make, c.cutter, c.extra,
                                  30 + int(rows.size())));
    // All three profiles are saved in one call before any printing, so each PrintTextLines call
    // picks its own row by number.
    ASSERT_TRUE(SaveProfileRows(rows));

    // The copy is compared at the end to show that PrintTextLines leaves the caller's list
    // untouched.
    const QStringList before = kLines;
    for (int i = 0; i < int(std::size(kGoldenCases)); ++i) {
        const GoldenCase& c = kGoldenCases[i];
        SCOPED_TRACE(c.name);
        // A fresh responder per case, so last() is this print's preview only.
        ScriptedResponder dialogs;
        dialogs.answer("textpreview", true);
        EXPECT_TRUE(PrintTextLines(i + 1, kLines));
        const QByteArray golden = Golden(c.golden);
        // Guards against a missing golden file, which ReadBytes turns into an empty array that an
        // empty output would otherwise match.
        ASSERT_FALSE(golden.isEmpty());
        EXPECT_EQ(ReadBytes(workPath("FILE")), golden);

        const DialogRequest& preview = dialogs.last();
        EXPECT_EQ(preview.title, "Blokknyomtatás");
        EXPECT_EQ(preview.items, kLines);  // no feed lines in the preview
        EXPECT_EQ(preview.value.toMap().value("print").toBool(), true);
        // The preview's "edge" equals the profile width: 30 for the first case, 32 for the third.
        EXPECT_EQ(preview.value.toMap().value("edge").toInt(), 30 + i);
    }
    EXPECT_EQ(kLines, before);

    // A second copy of the same list gives the same bytes.
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true);
    EXPECT_TRUE(PrintTextLines(1, kLines));
    // Printing profile 1 again after the others overwrites FILE with the first golden output, so
    // nothing from earlier printouts carries into the bytes.
    EXPECT_EQ(ReadBytes(workPath("FILE")), Golden(kGoldenCases[0].golden));
}

// SpooledData builds header, lines and trailer without opening a port, so the framing chosen for
// each make and code page can be checked as bytes.
TEST_F(RawTextTest, SpooledDataIsHeaderLinesAndTrailer)
{
    const ProfileRow star = RawProfile(1, "q", kPrintSpooled, kCodePc437, kMakeStar, true, 2);
    const QByteArray data = SpooledData(star.profile(), kLines);
    EXPECT_EQ(data, Golden("star_pc437_cutter.spooled.bin"));
    EXPECT_TRUE(data.startsWith(QByteArray::fromHex("1b1d74011b4d0d0a")));
    EXPECT_TRUE(data.endsWith(QByteArray::fromHex("2e0d0a1b6430")));

    struct Case {
        int make;
        int codePage;
        bool cutter;
        QByteArray header;
        QByteArray trailer;
    };
    // Header and trailer are chosen independently. With code page -1, kMakeStar loses its header
    // but keeps the cutter trailer, and with the cutter off it keeps the header but has no
    // trailer.
    const Case cases[] = {
        {kMakeStar, kCodeWin1250, true, QByteArray::fromHex("1b1d74211b4d0d0a"), QByteArray::fromHex("1b6430")},
        {kMakeStar, kCodePc850, false, QByteArray::fromHex("1b1d74051b4d0d0a"), {}},
        {kMakeStar, kCodePc852, true, QByteArray::fromHex("1b1d74051b4d0d0a"), QByteArray::fromHex("1b6430")},
        {kMakeStar, -1, true, {}, QByteArray::fromHex("1b6430")},
        {kMakeSamsung, kCodePc437, true, QByteArray::fromHex("1b401b20011b21010d0a"), QByteArray::fromHex("1d5601")},
        {kMakeSamsung, kCodeWin1250, false, QByteArray::fromHex("1b401b20011b21010d0a"), {}},
        {kMakeElzab, kCodePc852, true, {}, {}},
        {kMakeOther, kCodePc437, true, {}, {}},
        {9, kCodePc437, true, {}, {}},
    };
    // Each case prints the single line "x", and the body "x\r\n.\r\n" shows that a closing "."
    // line follows the lines in both forms.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "make " << c.make << " code page " << c.codePage);
        const TNyomtato p = RawProfile(1, "q", kPrintSpooled, c.codePage, c.make, c.cutter, 0).profile();
        const QByteArray body = "x\r\n.\r\n";
        EXPECT_EQ(SpooledData(p, {"x"}), c.header + body + c.trailer);
        // PortData differs from SpooledData only by a CRLF after the header and another after the
        // trailer. For kMakeElzab, kMakeOther and make 9 both are empty, which leaves "\r\n" +
        // body + "\r\n".
        EXPECT_EQ(PortData(p, {"x"}), c.header + "\r\n" + body + c.trailer + "\r\n");
    }
}

TEST_F(RawTextTest, CodePagesTouchOnlyTheirLetters)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Win1250 and the unknown page number 7 both return all 256 bytes unchanged.
    EXPECT_EQ(ConvertCodePage(all, kCodeWin1250), all);
    EXPECT_EQ(ConvertCodePage(all, 7), all);

    // "Ő" on each code page, "ű" left alone by PC852, and letters whose target is another
    // letter's source converted once only.
    const QByteArray letters = QByteArray::fromHex("d5fbcdda");
    EXPECT_EQ(ConvertCodePage(letters, kCodePc850), QByteArray::fromHex("9981d6e9"));
    EXPECT_EQ(ConvertCodePage(letters, kCodePc852), QByteArray::fromHex("8afbd6e9"));
    EXPECT_EQ(ConvertCodePage(letters, kCodePc437), QByteArray::fromHex("4f814955"));

    // Control bytes: PC852 makes them spaces, except CR and LF; the others keep them.
    const QByteArray controls = QByteArray::fromHex("00091b0d0a1f20");
    EXPECT_EQ(ConvertCodePage(controls, kCodePc852), QByteArray::fromHex("2020200d0a2020"));
    EXPECT_EQ(ConvertCodePage(controls, kCodePc850), controls);
    EXPECT_EQ(ConvertCodePage(controls, kCodePc437), controls);

    // Every byte the table does not name passes unchanged.
    const QByteArray sources = QByteArray::fromHex("c1c9cdd3d5d6dadbdce1e9edf3f5f6fafbfc");
    // Bytes below 0x20 are skipped here because PC852 rewrites control bytes, as checked above.
    for (int page : {kCodePc850, kCodePc852, kCodePc437}) {
        const QByteArray converted = ConvertCodePage(all, page);
        for (int b = 0x20; b < 256; ++b)
            if (!sources.contains(char(b))) {
                EXPECT_EQ(converted[b], char(b)) << "code page " << page << " byte " << b;
            }
    }
}

// Profile 3 is never saved, so the preview is shown with printing disabled, its edge falls back to
// 40 and no port file appears.
TEST_F(RawTextTest, WithoutAProfileThePreviewCannotPrint)
{
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true);
    EXPECT_FALSE(PrintTextLines(3, kLines));
    EXPECT_EQ(dialogs.last().value.toMap().value("print").toBool(), false);
    EXPECT_EQ(dialogs.last().value.toMap().value("edge").toInt(), 40);
    EXPECT_FALSE(QFile::exists(workPath("FILE")));

    // "Bezár" prints nothing either.
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, 0, kMakeElzab, false, 0)}));
    ScriptedResponder closed;
    closed.answer("textpreview", false);
    // Profile 1 now exists, but the false answer ("Bezár") makes PrintTextLines return false and
    // leave FILE unwritten.
    EXPECT_FALSE(PrintTextLines(1, kLines));
    EXPECT_FALSE(QFile::exists(workPath("FILE")));
}

TEST_F(RawTextTest, APortThatCannotBeOpenedShowsTheErrorAndNothingElse)
{
    struct Case {
        const char* port;
        const char* inMessage;
    };
    const Case cases[] = {
        {"FILE", "/FILE: "},  // a folder named FILE stands in the way
        {"../FILE", "../FILE"},  // not a port: never taken as a path
        {"LPT9", "LPT9"},
    };
    // The folder stays in place for all three cases, so opening "FILE" fails the same way every
    // time.
    ASSERT_TRUE(QDir(m_work.path()).mkdir("FILE"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ASSERT_TRUE(SaveProfileRows({RawProfile(1, c.port, kPrintPort, kCodePc852, kMakeStar, true, 0)}));
        ScriptedResponder dialogs;
        // Answers are consumed in order: first the preview's "Nyomtat", then the error dialog.
        dialogs.answer("textpreview", true).answer("error", true);
        EXPECT_FALSE(PrintTextLines(1, kLines));
        // Only the preview and the error appear; no retry or further dialog follows a port that
        // fails to open.
        EXPECT_EQ(dialogs.kinds(), (QStringList{"textpreview", "error"}));
        EXPECT_EQ(dialogs.last().title, "Hiba");
        EXPECT_TRUE(dialogs.last().text.startsWith("Hiba nyomtatás közben:\r\n")) << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(c.inMessage)) << dialogs.last().text.toStdString();
    }
    // The failed prints neither removed nor replaced the folder, and "../FILE" created nothing one
    // level up.
    EXPECT_TRUE(QFileInfo(workPath("FILE")).isDir());
    EXPECT_FALSE(QFile::exists(m_work.path() + "/../FILE"));
}

TEST(PortDevice, NamesMapToDevicesOnly)
{
    // The probe reports only the second USB printer node, so the cases show which LPT names take
    // the USB device and which fall back.
    const auto usbPresent = [](const QString& path) { return path == "/dev/usb/lp1"; };
    struct Case {
        const char* port;
        QString device;
    };
    // LPTn maps to index n-1 without regard to case. LPT2 finds /dev/usb/lp1 present and takes it,
    // while LPT1 and lpt3 fall back to /dev/lp0 and /dev/lp2. COM1 to COM6 become ttyS0 to ttyS5,
    // and LPT4, COM7, COM0, paths and the empty string map to nothing.
    const Case cases[] = {
        {"LPT1", "/dev/lp0"},       {"LPT2", "/dev/usb/lp1"}, {"lpt3", "/dev/lp2"},
        {"COM1", "/dev/ttyS0"},     {"COM6", "/dev/ttyS5"},   {"FILE", QDir::current().absoluteFilePath("FILE")},
        {"LPT4", QString()},        {"COM7", QString()},      {"COM0", QString()},
        {"/etc/passwd", QString()}, {"..", QString()},        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortDevicePath(c.port, usbPresent), c.device) << c.port;
}

TEST(GraphicText, SeventyFiveLinesAPage)
{
    struct Case {
        int lines;
        int pages;
    };
    // 75 lines fit on one page, so 76 lines start a second page and 151 a third.
    const Case cases[] = {{1, 1}, {75, 1}, {76, 2}, {151, 3}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QStringLiteral("sor %1 árvíztűrő").arg(i);
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(c.lines));
        {
            // The writer lives in its own scope so the PDF is finished and closed before the file
            // is read back.
            QPdfWriter pdf(path);
            EXPECT_EQ(DrawTextPages(pdf, lines, QFont("Liberation Mono", 10)), c.pages) << c.lines;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        // The lookahead excludes "/Pages", the page-tree node, so only page objects are counted.
        EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page\\b(?!s)")), c.pages) << c.lines;
    }
    // A list of 150 lines with its feed line makes 151: three pages.
    EXPECT_EQ(WithFeedLines(QStringList(150, "x"), 0).size(), 151);
}

TEST(GraphicText, FirstLineStartsInsideThePrintableArea)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("margins.pdf");
    // A page printer's border it cannot print on, in points.
    const QMarginsF margins(17, 14, 17, 14);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);  // whatever the printer was left with
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Point));
        ASSERT_EQ(DrawTextOnPrinter(printer, {QString::fromUtf8("Első sor")}, QFont("Liberation Mono", 10)), 1);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(FirstPageContent(file.readAll()));
    ASSERT_FALSE(content.isEmpty());

    // The page's matrix (device units to points) and the first text's place in device units.
    const QString number = "(-?[0-9.]+)";
    // A "cm" operator with six numbers is the page's device-to-points matrix a b c d e f; only a,
    // d, e and f are used below, which leaves out any rotation or shear.
    const auto page = QRegularExpression(QStringList(6, number).join(' ') + " cm").match(content);
    const auto text = QRegularExpression(number + ' ' + number + " Td").match(content);
    ASSERT_TRUE(page.hasMatch()) << content.toStdString();
    ASSERT_TRUE(text.hasMatch()) << content.toStdString();
    const double a = page.captured(1).toDouble(), d = page.captured(4).toDouble();
    const double e = page.captured(5).toDouble(), f = page.captured(6).toDouble();
    // The text matrix flips y, so Td's y is the baseline's distance below the origin, negated.
    const double left = e + a * text.captured(1).toDouble();
    // PDF y grows upward from the bottom of the page, so subtracting the baseline's y in points
    // from the A4 height gives its distance from the top edge.
    const double fromTop = QPageSize(QPageSize::A4).sizePoints().height() - (f - d * text.captured(2).toDouble());
    // The left edge must lie within 5 points of the left margin, and the first baseline between 5
    // and 30 points below the top margin.
    EXPECT_GE(left, margins.left()) << content.toStdString();
    EXPECT_LT(left, margins.left() + 5);
    EXPECT_GE(fromTop, margins.top() + 5) << content.toStdString();  // a baseline: an ascent further down
    EXPECT_LT(fromTop, margins.top() + 30);
}
