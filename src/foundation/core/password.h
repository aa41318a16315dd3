#pragma once
#include <QString>

// Passwords (users and the deletion password) are kept as Argon2id hashes.

// "$argon2id$..." for a typed password (at most 10 characters are ever typed).
QString HashPassword(const QString& password);

// True when `typed` is the password `stored` stands for. A stored value that is not a
// hash is a legacy plain password compared exactly; *upgrade is then set so that the
// caller replaces it by its hash.
bool CheckPassword(const QString& stored, const QString& typed, bool* upgrade = nullptr);

bool IsPasswordHash(const QString& stored);
