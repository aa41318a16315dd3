// Whatever is typed into the customer search is searched for as text: it runs nothing,
// loses nothing, and the list keeps working.
#include <gtest/gtest.h>

#include "customers/customer_list.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "support/data_folder.h"
#include "support/hostile_text.h"

namespace {

// Collects ugyfel_nev for each row the list now holds, in row order, so a whole result can be
// compared with one EXPECT_EQ.
QStringList Names(const CustomerList& list)
{
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row)
        names << FieldText(list.field(row, QStringLiteral("ugyfel_nev")));
    return names;
}

TEST(CustomerSearchText, FindsOnlyWhatHoldsTheTextAndRunsNothing)
{
    NewFolderOptions demo;
    demo.demoData = true;
    TempDataFolder folder(demo, QString::fromLatin1(kConnectionName));
    {
        Query q;
        q.setSql(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,torolve) VALUES (:nev,'N');"));
        // The seed goes in as a bound parameter, so the row holds the hostile text as data, for
        // the searches below to find.
        q.bind(QStringLiteral("nev"), HostileSeed());
        q.exec();
    }
    // Row counts of the tables, taken once; comparing them after each search shows that no typed
    // text added, removed or dropped anything.
    const std::string before = TableCounts(folder.connection());
    // With an empty search the list must come back to its full 21 rows.
    const int everyone = 21;

    for (const HostileText& h : HostileTexts()) {
        SCOPED_TRACE(h.what);
        // Only texts marked inSeed may match, and then exactly the one seeded customer; every
        // other text must find nothing.
        const QStringList found = h.inSeed ? QStringList{HostileSeed()} : QStringList();
        CustomerList list;
        try {
            list.setSearch(h.text);
            list.open();
            EXPECT_EQ(Names(list), found);
            // Backspace, a click on another column's title, the text again.
            list.setSearch(Backspace(h.text));
            list.open();
            list.setOrder(QStringLiteral("telefon"));
            list.setSearch(h.text);
            list.open();
            EXPECT_EQ(Names(list), found);
            list.setSearch(QString());
            list.open();
            EXPECT_EQ(list.rowCount(), everyone);
        } catch (const SqlError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(TableCounts(folder.connection()), before);
    }
}

}  // namespace
