#pragma once
#include <QString>

class QWidget;

// The four rights of the logged-in user (Beall.sa, nyomtathat, torzsadat, forgvisszanez).
enum class Right { None, Sa, Nyomtathat, Torzsadat, Forgvisszanez };

inline constexpr const char* kNoRightText = "Nincs jogosultság a művelethez.";

bool HasRight(Right right);
// A missing right shows "Nincs jogosultság a művelethez." and gives false; the caller
// then does nothing else.
bool CheckRight(Right right, QWidget* owner = nullptr);
// Logins off: every right, no user name.
void GrantAllRights();
