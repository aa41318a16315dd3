// Statement text, as typed into morzsa-sql or made by the program, through the splitter and
// the translator against the program's own schema: nothing may crash, and a statement
// refused as too deep hands nothing to the engine.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/core/schema.h"
#include "foundation/engine/sql_ast.h"
#include "foundation/engine/sql_translator.h"
#include "fuzz_support.h"

namespace {

std::shared_ptr<const sql::TableSchema> SchemaOf(const SchemaTable& t)
{
    auto ts = std::make_shared<sql::TableSchema>();
    ts->name = QString::fromLatin1(t.name);
    for (const SchemaColumn& c : t.columns) {
        sql::TableSchema::Column col;
        col.name = QString::fromLatin1(c.name);
        col.declaration = QString::fromLatin1(c.type);
        col.kind = sql::KindFromDeclaration(col.declaration, &col.width);
        col.primaryKey = int(t.primaryKey.indexOf(col.name)) + 1;
        ts->columns.push_back(col);
    }
    for (const SchemaIndex& ix : t.indexes)
        ts->indexes.push_back(
            {QString::fromLatin1(ix.name), sql::StoredIndexName(ts->name, QString::fromLatin1(ix.name)), ix.columns});
    return ts;
}

const sql::SchemaLookup& Lookup()
{
    static const sql::SchemaLookup lookup = [] {
        sql::SchemaLookup l;
        l.table = [](const QString& name) -> std::shared_ptr<const sql::TableSchema> {
            const SchemaTable* t = FindSchemaTable(name);
            return t ? SchemaOf(*t) : nullptr;
        };
        // Two tables know idx_ar: a DROP INDEX of it is ambiguous.
        l.indexes = [](const QString& index) {
            QStringList found;
            for (const SchemaTable& t : SchemaTables())
                for (const SchemaIndex& ix : t.indexes)
                    if (index.compare(QLatin1String(ix.name), Qt::CaseInsensitive) == 0)
                        found << sql::StoredIndexName(QLatin1String(t.name), QLatin1String(ix.name));
            return found;
        };
        return l;
    }();
    return lookup;
}

void Check(const QString& statement)
{
    const sql::Translation t = sql::Translate(statement, Lookup());
    if (t.error.startsWith(QStringLiteral("Az utasítás túl mélyen")))
        FUZZ_CHECK(t.statements.empty());
    for (const QByteArray& s : t.statements)
        FUZZ_CHECK(!s.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // As morzsa-sql runs a script: statement by statement.
    for (const QString& statement : sql::SplitStatements(text))
        Check(statement);
    return 0;
}
