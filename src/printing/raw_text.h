#pragma once
#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

#include "printing/printer_profile.h"

class QPagedPaintDevice;

// The three ways a text printout leaves the program: drawn on a page printer, raw bytes
// through a CUPS queue, or raw bytes written to a port device or the file "FILE".

// Windows-1250 bytes to the printer's code page (1 PC850, 2 PC852, 3 PC437); any other
// code page passes the bytes unchanged.
QByteArray ConvertCodePage(const QByteArray& text, int codePage);

// The control codes of a make: the header goes before the text, the trailer (the cut)
// after it and only for a printer with a cutter.
QByteArray ControlHeader(int marka, int kodlapkonv);
QByteArray ControlTrailer(int marka, bool cutter);

// A copy of the lines with the feed lines after them: `extrasor` lines of one space, then ".".
QStringList WithFeedLines(const QStringList& lines, int extrasor);

// The converted lines as the raw ways send them: the lines joined with CR LF, converted,
// and split at every CR, LF or CR LF again (an entry holding CR LF gives two lines).
QList<QByteArray> ConvertedLines(const QStringList& lines, int kodlapkonv);

// The whole data of one printout, feed lines included.
QByteArray SpooledData(const TNyomtato& profile, const QStringList& lines);  // spooler
QByteArray PortData(const TNyomtato& profile, const QStringList& lines);  // port or FILE

// The device of a port name (compared without regard to case): LPT1..LPT3 are
// /dev/usb/lp0..2 when those exist, else /dev/lp0..2; COM1..COM6 are /dev/ttyS0..5; FILE
// is the file "FILE" in the working directory. Empty for any other name, so that a
// profile cannot send the printout to an arbitrary path.
QString PortDevicePath(const QString& port, const std::function<bool(const QString&)>& exists = {});

// Writes the bytes to the port's device (FILE is created or truncated; a device is never
// created). False with the system's message.
bool WriteToPort(const QString& port, const QByteArray& data, QString* error);

// One raw document on the CUPS queue: document name "Sarok", format raw. False with
// CUPS's message when the queue cannot take it.
bool SpoolRawData(const QString& printerName, const QByteArray& data, QString* error = nullptr);

// Draws the lines on the device: 75 lines a page, each at x = 2 and y = 30 + its place on
// the page times the line's height, in device units. Returns the number of pages, 0 when
// the device could not be painted on.
int DrawTextPages(QPagedPaintDevice& device, const QStringList& lines, const QFont& font);
inline constexpr int kLinesPerPage = 75;

// The profile's font: `betutipus` at `betumeret` points (families mapped as the reports map them).
QFont ProfileFont(const TNyomtato& profile);

// The two raw outputs (the page printer's is PrintTextGraphic). Each returns true when the
// data was handed over, otherwise false with the message to show: "Hiba nyomtatás
// közben:\r\n" and the cause.
bool PrintTextSpooled(const TNyomtato& profile, const QStringList& lines, QString* error);
bool PrintTextToPort(const TNyomtato& profile, const QStringList& lines, QString* error);
