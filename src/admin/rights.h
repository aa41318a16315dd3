#pragma once
#include <QString>

// The four rights of the logged-in user (Beall.sa, nyomtathat, torzsadat, forgvisszanez).
enum class Right { None, Sa, Nyomtathat, Torzsadat, Forgvisszanez };

inline constexpr const char* kNoRightText = "Nincs jogosultság a művelethez.";

bool HasRight(Right right);
// What a command without the right answers: "Nincs jogosultság a művelethez."; empty when
// the user has it. CheckRight (admin/rights_window.h) shows it.
QString RightRefusal(Right right);
// Logins off: every right, no user name.
void GrantAllRights();
