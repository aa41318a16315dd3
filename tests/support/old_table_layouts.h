#pragma once
// The layouts of the old program's table files that the conversion tests and the
// maintenance benchmark write, kept in one place so both make the same kind of folder.
#include <QList>

#include "foundation/engine/paradox_table.h"

namespace OldTables {

using Paradox::Field;
using Paradox::FieldType;

inline QList<Field> Customers()
{
    return {{QStringLiteral("ugyfel"), FieldType::AutoInc, 0},    {QStringLiteral("ugyfel_nev"), FieldType::Alpha, 30},
            {QStringLiteral("cimvaros"), FieldType::Alpha, 30},   {QStringLiteral("cim"), FieldType::Alpha, 30},
            {QStringLiteral("kozterulet"), FieldType::Alpha, 15}, {QStringLiteral("hazszam"), FieldType::Alpha, 10},
            {QStringLiteral("emeletajto"), FieldType::Alpha, 10}, {QStringLiteral("csengonev"), FieldType::Alpha, 30},
            {QStringLiteral("telefon"), FieldType::Alpha, 30},    {QStringLiteral("tiltott"), FieldType::Logical, 0},
            {QStringLiteral("urendel"), FieldType::Date, 0}};
}

inline QList<Field> Orders()
{
    return {{QStringLiteral("rendeles"), FieldType::AutoInc, 0}, {QStringLiteral("ssz"), FieldType::Long, 0},
            {QStringLiteral("datum"), FieldType::Date, 0},       {QStringLiteral("ido"), FieldType::Time, 0},
            {QStringLiteral("ugyfel"), FieldType::Long, 0},      {QStringLiteral("ar"), FieldType::Number, 0},
            {QStringLiteral("storno"), FieldType::Alpha, 1}};
}

// Keyed by the order and the line number (two key fields).
inline QList<Field> OrderLines()
{
    return {{QStringLiteral("rendeles"), FieldType::Long, 0}, {QStringLiteral("sor"), FieldType::Long, 0},
            {QStringLiteral("kaja"), FieldType::Alpha, 10},   {QStringLiteral("kaja_nev"), FieldType::Alpha, 30},
            {QStringLiteral("extra"), FieldType::Alpha, 50},  {QStringLiteral("ar"), FieldType::Long, 0},
            {QStringLiteral("db"), FieldType::Long, 0}};
}

// The price list, still called kaja.
inline QList<Field> PriceList()
{
    return {{QStringLiteral("kaja"), FieldType::Alpha, 10},
            {QStringLiteral("kaja_nev"), FieldType::Alpha, 30},
            {QStringLiteral("tipus"), FieldType::Alpha, 10},
            {QStringLiteral("ar"), FieldType::Long, 0},
            {QStringLiteral("cikkazon"), FieldType::AutoInc, 0}};
}

inline QList<Field> Couriers()
{
    return {{QStringLiteral("futar"), FieldType::Alpha, 10}, {QStringLiteral("futar_nev"), FieldType::Alpha, 25}};
}

inline QList<Field> Owner()
{
    return {{QStringLiteral("tulajdonos"), FieldType::Alpha, 50}};
}

}  // namespace OldTables
