#include "desk/tfrm_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "desk/startup.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"

Tfrm_Main::Tfrm_Main(const QStringList& arguments, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Morzsa"));
    m_startFailed = !RunStartup(arguments, this);
    if (m_startFailed) {
        QTimer::singleShot(200, this, [this] {
            close();
            QCoreApplication::quit();
        });
        return;
    }
    setWindowTitle(MainWindowCaption());
    setGeometry(Beall.ScreenLeft, Beall.ScreenTop, Beall.ScreenWidth, Beall.ScreenHeight);
    auto* placeholder = new QLabel(this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

Tfrm_Main::~Tfrm_Main() = default;

void Tfrm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_startFailed || !m_firstShow)
        return;
    m_firstShow = false;
    if (Beall.TeljesKep && screen())
        setGeometry(screen()->availableGeometry());
    QFont f = font();
    f.setPointSize(Beall.FontSize);
    setFont(f);
}

void Tfrm_Main::closeEvent(QCloseEvent* event)
{
    if (!m_startFailed && !m_closed) {
        m_closed = true;
        const QRect g = geometry();
        Beall.ScreenLeft = g.left();
        Beall.ScreenTop = g.top();
        Beall.ScreenWidth = g.width();
        Beall.ScreenHeight = g.height();
        CloseEngine();
        SaveSettings();
    }
    event->accept();
}
