#pragma once
#include <QString>

// The password of the destructive steps, without the prompt (AskDeletePassword asks).

// False when no deletion password is set: the steps then go on without asking.
bool DeletePasswordSet();

// True when `typed` is the deletion password. A legacy plain password that matches sets
// *upgrade; its hash (HashPassword) then replaces it through StoreDeletePasswordHash.
bool DeletePasswordMatches(const QString& typed, bool* upgrade = nullptr);

// Stores the hash in the settings row in force and in Beall. A failing statement throws
// SqlError and leaves the plain value.
void StoreDeletePasswordHash(const QString& hash);
