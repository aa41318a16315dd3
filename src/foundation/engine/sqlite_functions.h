#pragma once
struct sqlite3;

// Registers on one SQLite connection what the dialect needs beyond stock SQLite:
//  - collations HU (Hungarian, case-sensitive) and HU_CI (Hungarian, case-insensitive,
//    accent-sensitive), both ICU locale "hu";
//  - upper() and lower() with the Hungarian case rules (stock SQLite maps ASCII only);
//  - mz_upper_like(p, x): UPPER(x) LIKE p (case-sensitive LIKE, no escape) in one step;
//  - mz_cast_like(p, x, n): CAST(x AS CHAR(n)) LIKE p in one step;
//  - mz_search(p, mode, x, ...): a WHERE condition searching several values for one pattern;
//  - mz_telefon_kulcsok(x): the keys the customer search finds a phone field by (JSON);
//  - mz_char(x, n): a value as stored into CHAR(n): cut to n characters, empty text NULL;
//  - mz_add(a, b): "+" whose operand types were not known when the statement was read:
//    text on either side concatenates (NULL as empty), otherwise numeric with NULL kept;
//  - mz_typecheck(label, type, x): an error naming the column and x when x does not fit the
//    declared type (INT, SMALLINT, FLOAT, MONEY, DATE, TIME); see type_checks.h.
// Returns an SQLite result code.
int RegisterEngineFunctions(sqlite3* db);
