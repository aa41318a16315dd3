#pragma once
#include <QString>
#include <memory>

class QLockFile;

// An order shown in an order form is held by that form from opening until closing, so
// that no workstation sharing the data folder hands it over, gives it another courier or
// cancels it meanwhile. The engine locks the whole file, never one row, so the hold is a
// lock file in the data folder ("zarolas"); one left behind by a program that ended
// without closing its form is taken over.
class OrderLock {
public:
    OrderLock();
    ~OrderLock();
    OrderLock(const OrderLock&) = delete;
    OrderLock& operator=(const OrderLock&) = delete;

    // False when another form (of this or another workstation) holds the order.
    bool take(int rendeles);
    void release();
    bool held() const { return bool(m_file); }

private:
    std::unique_ptr<QLockFile> m_file;
};

// Whether an order form anywhere holds the order now.
bool OrderHeldByForm(int rendeles);

namespace OrderText {
inline const QString Held = QStringLiteral("A rendelés egy másik ablakban vagy munkahelyen éppen nyitva van.");
}
