#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QUrl;
class QWidget;
class ReportSource;

// The hands through which one part of the program reaches another subsystem's window, the
// desktop or the printers. An empty member means the program's own way, which the place
// that calls it knows; tests put recorders here for a while (ScopedServices).
struct MorzsaServices {
    // The order form on a new order (rendeles -1) or on an existing one.
    std::function<void(int ugyfel, int rendeles, QWidget* parent)> openOrderForm;
    // The customer form on a new customer (-1) or an existing one: the saved customer or -1.
    std::function<int(int ugyfel, QWidget* parent)> editCustomer;
    // The history window of a customer.
    std::function<void(int ugyfel, const QString& name, QWidget* parent)> showCustomerHistory;
    // The export behind a report's "Excelbe (CSV)"; the program sets the delimited-export
    // window at start, printing on its own asks for a file.
    std::function<void(const ReportSource& rows, QWidget* parent)> exportReportRows;
    // The names of the installed printers.
    std::function<QStringList()> installedPrinters;
    // Opens a file or an address with the desktop's handler.
    std::function<bool(const QUrl& url)> openUrl;
    // Starts a program detached with the arguments as given (no shell); false when it cannot.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // Runs just before a new data folder's database is written.
    std::function<void()> beforeDatabaseCreate;
    // Profile 1's width for the shared list blocks; none: 0. The program sets it at start.
    std::function<int()> profileOneWidth;
};

// The services in force.
MorzsaServices& Services();

// Services().openUrl, or the desktop's handler (QDesktopServices) when it is empty. What
// the system cannot open, the system reports.
bool OpenUrl(const QUrl& url);

// Replaces services for its lifetime: changes made through it (or to Services()) are
// undone when it goes.
//
//   ScopedServices services;
//   services->editCustomer = [&](int ugyfel, QWidget*) { ...; return 7; };
class ScopedServices {
public:
    ScopedServices();
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    MorzsaServices* operator->() const { return &Services(); }

private:
    MorzsaServices m_saved;
};
