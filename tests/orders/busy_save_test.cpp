// A save of the order form that meets another desk's write: the operator is asked to try
// again, and the form stays open with its lines and everything typed.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "entry_fixture.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "orders/order_lifecycle.h"
#include "orders/tfrm_rendel.h"
#include "printing/printer_profile.h"
#include "support/scripted_responder.h"

namespace {

class BusySaveTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(SaveFilePrinters());
        // The other desk is not waited out for five seconds here.
        ExecStatement(EngineConnection(connection()), QStringLiteral("PRAGMA busy_timeout=100"));
    }
};

TEST_F(BusySaveTest, ASaveMeetingAnotherDesksWriteKeepsTheFormWithItsData)
{
    const struct {
        const char* way;
        const char* action;
        int order;  // -1: a new order of customer 1
        bool confirmed;
    } ways[] = {
        {"Lezár on a new order", "aNyomtat", -1, true},
        {"Mégsem on a pending order", "aMegsem", 3, false},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        Tfrm_Rendel form;
        ASSERT_TRUE(form.open(w.order, w.order < 0 ? 1 : -1));
        form.show();
        if (w.order < 0) {
            ScriptedResponder dialogs;
            dialogs.answer("frm_CikkszamValaszt", true, "101")
                .answer("frm_Tetel", true, LineAnswer(2))
                .answer("frm_CikkszamValaszt", false);
            form.action("aUj")->trigger();
        }
        const QStringList lines = LineTexts(form.orderId());
        ASSERT_FALSE(lines.isEmpty());
        form.remarkEdit()->setText(QStringLiteral("Hátsó kapu"));
        const QString other = QStringLiteral("busy-other-desk");
        {
            Transaction writing(OpenEngine(folder(), other), Transaction::Immediate);
            ScriptedResponder dialogs;
            dialogs.answer("error", true);
            form.action(w.action)->trigger();
            EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(kDatabaseBusyText)}));
            EXPECT_TRUE(form.isVisible());
            EXPECT_FALSE(form.confirmed());
            EXPECT_EQ(form.remarkEdit()->text(), QStringLiteral("Hátsó kapu"));
            EXPECT_EQ(form.lines().size(), size_t(lines.size()));
        }
        CloseEngine(other);
        // The other desk is done: the same command goes through.
        ScriptedResponder printing;
        printing.setFailOnUnused(false);
        for (int i = 0; i < 4; ++i)
            printing.answer("textpreview", false);
        form.action(w.action)->trigger();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.confirmed(), w.confirmed);
        const std::optional<OrderHeader> header = LoadOrderHeader(form.orderId());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->megjegyzes, QStringLiteral("Hátsó kapu"));
        EXPECT_EQ(LineTexts(form.orderId()), lines);
    }
}

}  // namespace
