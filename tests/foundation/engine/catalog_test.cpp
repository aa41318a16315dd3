// Catalogue services: what the dump and the maintenance program read and change.
#include "foundation/engine/catalog.h"

#include "engine_fixture.h"

namespace {

// Gives "name declaration" for each column, joined by commas, such as "a SMALLINT,b MONEY", so a
// whole table's columns can be compared with one string.
QString Describe(const std::vector<ColumnInfo>& cols)
{
    QStringList out;
    for (const ColumnInfo& c : cols)
        out << c.name + QLatin1Char(' ') + c.declaration();
    return out.join(QLatin1Char(','));
}

// Gives name(columns joined by '+') followed by flags for each index. The primary key has an empty
// name, which gives strings such as "(rendeles) primary" or "idx_tipus(tipus+cikkszam_nev) ci".
QString Describe(const std::vector<IndexInfo>& indexes)
{
    QStringList out;
    for (const IndexInfo& i : indexes)
        out << QStringLiteral("%1(%2)%3%4%5")
                   .arg(i.name, i.columns.join(QLatin1Char('+')), i.primary ? QStringLiteral(" primary") : QString(),
                        i.descending ? QStringLiteral(" desc") : QString(),
                        i.caseInsensitive ? QStringLiteral(" ci") : QString());
    return out.join(QLatin1Char(','));
}

using CatalogTest = OrderDataTest;

TEST_F(CatalogTest, ListsTablesSortedWithoutInternalOnes)
{
    // The expected list is sorted and holds only the application's tables, so no internal table of
    // the engine may appear.
    EXPECT_EQ(Catalog::Tables(m_db),
              QStringList({QStringLiteral("beallit"), QStringLiteral("cikkszam"), QStringLiteral("futar"),
                           QStringLiteral("hetnapok"), QStringLiteral("jegyzet"), QStringLiteral("mozgas"),
                           QStringLiteral("mozgas_sorok"), QStringLiteral("osszegzo"), QStringLiteral("rendeles"),
                           QStringLiteral("rendeles_sor"), QStringLiteral("ugyfel")}));
    // The lookup ignores case, so the upper-case name still finds rendeles.
    EXPECT_TRUE(Catalog::TableExists(m_db, QStringLiteral("RENDELES")));
    EXPECT_FALSE(Catalog::TableExists(m_db, QStringLiteral("kaja")));
}

TEST_F(CatalogTest, ColumnsInTheSchemasWords)
{
    // Declares each of the schema's own type words, so that Columns can be checked to report them
    // back unchanged and not as the engine's underlying types.
    Exec(
        QStringLiteral("CREATE TABLE minden (a SMALLINT, b MONEY, c TIME, d BOOLEAN, e BLOB, f CHAR(3), PRIMARY KEY (a));"));
    EXPECT_EQ(Describe(Catalog::Columns(m_db, QStringLiteral("Minden"))),
              QStringLiteral("a SMALLINT,b MONEY,c TIME,d BOOLEAN,e BLOB,f CHAR(3)"));
    const auto cols = Catalog::Columns(m_db, QStringLiteral("ugyfel"));
    ASSERT_EQ(cols.size(), 20u);
    // Picks six of the twenty columns. The AUTOINC key reports width 0 while CHAR(50) reports 50.
    EXPECT_EQ(Describe({cols[0], cols[1], cols[9], cols[10], cols[13], cols[14]}),
              QStringLiteral("ugyfel AUTOINC,ugyfel_nev CHAR(50),tiltott BOOLEAN,ugyfelkod INT,mertek FLOAT,urendel DATE"));
    EXPECT_EQ(cols[1].width, 50);
    EXPECT_EQ(cols[0].width, 0);
    // A table that does not exist makes Columns throw and not return an empty list.
    EXPECT_THROW(Catalog::Columns(m_db, QStringLiteral("nincs")), SqlError);
}

TEST_F(CatalogTest, IndexesPrimaryFirstWithDirectionAndCase)
{
    // The primary key comes first. The desc flag shows the index direction, and ci marks an index
    // built case-insensitively.
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("rendeles"))),
              QStringLiteral("(rendeles) primary,ixrendelesdesc(rendeles) desc"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("cikkszam"))),
              QStringLiteral("(cikkszam) primary,idx_tipus(tipus+cikkszam_nev) ci"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("rendeles_sor"))), QStringLiteral("(rendeles+sor) primary"));
    Exec(QStringLiteral("CREATE DESC INDEX ixnevdesc ON ugyfel (ugyfel_nev);"));
    // An index made with CREATE DESC INDEX is listed after the ones that were already there, with
    // the desc flag and without ci.
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("ugyfel"))),
              QStringLiteral("(ugyfel) primary,ixugyfel(ugyfel_nev) ci,ixnevdesc(ugyfel_nev) desc"));
}

TEST_F(CatalogTest, CaseInsensitiveIndexServesTheOrderedList)
{
    // The index and the ordering agree on the collation, so a list can be read in index order.
    const QString plan = Rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT ugyfel_nev FROM ugyfel ORDER BY ugyfel_nev;"));
    EXPECT_TRUE(plan.contains(QLatin1String("ixugyfel"))) << plan.toStdString();
    // A TEMP B-TREE in the plan would mean a separate sort step, showing that the index's
    // collation does not match the ORDER BY.
    EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
}

TEST_F(CatalogTest, RenameColumnKeepsRowsAndIndexes)
{
    // Table and column names are matched regardless of case. The rows keep their values, and
    // idx_tipus now names the new column.
    Catalog::RenameColumn(m_db, QStringLiteral("Cikkszam"), QStringLiteral("CIKKSZAM_NEV"), QStringLiteral("kaja_nev"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT kaja_nev FROM cikkszam ORDER BY 1;")), QStringLiteral("Kóla;Pizza"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("cikkszam"))),
              QStringLiteral("(cikkszam) primary,idx_tipus(tipus+kaja_nev) ci"));
    try {
        Catalog::RenameColumn(m_db, QStringLiteral("cikkszam"), QStringLiteral("nincs"), QStringLiteral("x"));
        FAIL() << "renamed a missing column";
    } catch (const SqlError& e) {
        // Renaming a missing column throws, and the message names the column that was asked for.
        EXPECT_TRUE(e.message().contains(QLatin1String("nincs")));
    }
}

TEST_F(CatalogTest, WidenColumnKeepsRowsIndexesAndCounter)
{
    // Deleting row 6 first lets the next insert show whether the counter survived widening: a kept
    // counter gives 7, not 6.
    Exec(QStringLiteral("DELETE FROM ugyfel WHERE ugyfel = 6;"));
    Catalog::WidenColumn(m_db, QStringLiteral("ugyfel"), QStringLiteral("ugyfel_nev"), 80);
    EXPECT_EQ(Catalog::Columns(m_db, QStringLiteral("ugyfel"))[1].declaration(), QStringLiteral("CHAR(80)"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MIN(ugyfel_nev) FROM ugyfel;")), QStringLiteral("5,Béla"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("ugyfel"))),
              QStringLiteral("(ugyfel) primary,ixugyfel(ugyfel_nev) ci"));
    const QString seventy(70, QLatin1Char('x'));
    Query q(m_db);
    q.setSql(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev) VALUES (:n);"));
    q.bind(QStringLiteral("n"), seventy);
    q.exec();
    // Seventy characters fit in CHAR(80), and the new row gets key 7, which proves the counter was
    // carried over by WidenColumn.
    EXPECT_EQ(q.lastInsertId(), 7);  // 6 was used before
    EXPECT_EQ(Rows(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel = 7;")), seventy);

    // Narrowing cuts what is there.
    Catalog::WidenColumn(m_db, QStringLiteral("ugyfel"), QStringLiteral("ugyfel_nev"), 5);
    // Narrowing to 5 cuts stored values, so row 1 becomes "Kovác" and row 7 "xxxxx", and the
    // integrity check still passes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel IN (1,7) ORDER BY ugyfel;")),
              QStringLiteral("Kovác;xxxxx"));
    EXPECT_EQ(Catalog::IntegrityCheck(m_db), QStringLiteral("ok"));
}

TEST_F(CatalogTest, AutoIncToIntKeepsRowsAndStopsNumbering)
{
    // After the change the column is a plain INT that is still the primary key. Existing rows keep
    // their ids, and a duplicate id is rejected.
    Catalog::AutoIncToInt(m_db, QStringLiteral("jegyzet"), QStringLiteral("id"));
    EXPECT_EQ(Describe(Catalog::Columns(m_db, QStringLiteral("jegyzet"))), QStringLiteral("id INT,szoveg CHAR(20)"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("jegyzet"))), QStringLiteral("(id) primary"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT id, szoveg FROM jegyzet ORDER BY id;")), QStringLiteral("1,12/24/2024;2,12:30"));
    Exec(QStringLiteral("INSERT INTO jegyzet (id, szoveg) VALUES (10, 'tiz');"));
    EXPECT_THROW(Exec(QStringLiteral("INSERT INTO jegyzet (id, szoveg) VALUES (10, 'megint');")), SqlError);
    // The table's entry in sqlite_sequence is gone, so the engine keeps no counter for it any
    // more.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name='jegyzet';")), QStringLiteral("0"));
}

TEST_F(CatalogTest, AutoIncOutsideTheKeyIsNumberedAndConvertsTheOldWay)
{
    // An old price list whose recipe key was AUTOINC.
    Exec(QStringLiteral("CREATE TABLE kaja (kaja CHAR(10), kaja_nev CHAR(30), cikkazon AUTOINC, PRIMARY KEY (kaja));"));
    Exec(QStringLiteral("INSERT INTO kaja (kaja,kaja_nev) VALUES ('A','Alma');"));
    Exec(QStringLiteral("INSERT INTO kaja (kaja,kaja_nev) VALUES ('B','Banán');"));
    EXPECT_EQ(Catalog::Columns(m_db, QStringLiteral("kaja"))[2].type, QStringLiteral("AUTOINC"));
    // An AUTOINC column outside the primary key is still numbered, 1 and 2 here.
    EXPECT_EQ(Rows(QStringLiteral("SELECT kaja, cikkazon FROM kaja ORDER BY 1;")), QStringLiteral("A,1;B,2"));
    // Copies the column into a temporary one, drops it, re-adds it as INT and copies the values
    // back, so the old values stay while numbering stops.
    for (const char* s :
         {"ALTER TABLE kaja ADD cikkazon1 INT;", "UPDATE kaja SET cikkazon1=cikkazon;", "ALTER TABLE kaja DROP cikkazon;",
          "ALTER TABLE kaja ADD cikkazon INT;", "UPDATE kaja SET cikkazon=cikkazon1;", "ALTER TABLE kaja DROP cikkazon1;"})
        Exec(QString::fromLatin1(s));
    EXPECT_EQ(Describe(Catalog::Columns(m_db, QStringLiteral("kaja"))),
              QStringLiteral("kaja CHAR(10),kaja_nev CHAR(30),cikkazon INT"));
    Exec(QStringLiteral("INSERT INTO kaja (kaja,kaja_nev) VALUES ('C','Citrom');"));
    // The row inserted after the conversion gets NULL, which shows the column is no longer
    // numbered.
    EXPECT_EQ(Rows(QStringLiteral("SELECT kaja, cikkazon FROM kaja ORDER BY 1;")), QStringLiteral("A,1;B,2;C,NULL"));
}

TEST_F(CatalogTest, IndexNamesBelongToTheirTable)
{
    Exec(QStringLiteral("CREATE INDEX idx_ar ON cikkszam (ar);"));
    // The same index name is accepted on two tables, and Indexes lists only the table's own index.
    Exec(QStringLiteral("CREATE INDEX idx_ar ON mozgas (ar);"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("mozgas"))), QStringLiteral("(mozgas) primary,idx_ar(ar) ci"));
    try {
        // With two indexes named idx_ar, an unqualified DROP INDEX is refused, and the error names
        // the index.
        Exec(QStringLiteral("DROP INDEX idx_ar;"));
        FAIL() << "dropped one of two";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("idx_ar")));
    }
    // Qualifying with the table picks one of the two indexes. After that the unqualified name is
    // unique, so the plain DROP works.
    Exec(QStringLiteral("DROP INDEX cikkszam.idx_ar;"));
    Exec(QStringLiteral("DROP INDEX idx_ar;"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("mozgas"))), QStringLiteral("(mozgas) primary"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("cikkszam"))),
              QStringLiteral("(cikkszam) primary,idx_tipus(tipus+cikkszam_nev) ci"));
}

TEST_F(CatalogTest, ReindexKeepsRowsAndIndexes)
{
    // The table name is matched regardless of case. Indexes, row count and integrity are the same
    // afterwards, and a missing table throws.
    Catalog::Reindex(m_db, QStringLiteral("Ugyfel"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("ugyfel"))),
              QStringLiteral("(ugyfel) primary,ixugyfel(ugyfel_nev) ci"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ugyfel;")), QStringLiteral("6"));
    EXPECT_EQ(Catalog::IntegrityCheck(m_db), QStringLiteral("ok"));
    EXPECT_THROW(Catalog::Reindex(m_db, QStringLiteral("kaja")), SqlError);
}

TEST_F(CatalogTest, DropIndexByTableAndName)
{
    // The index name is matched regardless of case. Dropping it a second time throws, and so does
    // naming an index of another table, since the lookup is limited to the given table.
    Catalog::DropIndex(m_db, QStringLiteral("rendeles"), QStringLiteral("IXRENDELESDESC"));
    EXPECT_EQ(Describe(Catalog::Indexes(m_db, QStringLiteral("rendeles"))), QStringLiteral("(rendeles) primary"));
    EXPECT_THROW(Catalog::DropIndex(m_db, QStringLiteral("rendeles"), QStringLiteral("ixrendelesdesc")), SqlError);
    EXPECT_THROW(Catalog::DropIndex(m_db, QStringLiteral("ugyfel"), QStringLiteral("idx_tipus")), SqlError);
}

}  // namespace
