/*
 * Shows a splash window that paints a fixed picture, waits a second, then lowers its window
 * opacity on a timer until it closes and deletes itself. ShowSplash creates one, centres it on the
 * primary screen and returns at once. The constructor arms the fade, so the whole sequence runs by
 * itself from construction.
 */
#include "desk/tfrm_splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "foundation/ui/morzsa_picture.h"

namespace {
constexpr int kSide = 256;
constexpr int kFadeDelay = 1000;
constexpr int kFadeInterval = 21;
constexpr int kFadeStep = 10;
constexpr int kLastAlpha = 33;
}  // namespace

Tfrm_Splash::Tfrm_Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(MorzsaPicture(kSide)),
      m_fade(new QTimer(this))
{
    setObjectName(QStringLiteral("frm_Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // The operator types into the main window at once; the splash takes no focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kSide, kSide);
    m_fade->setInterval(kFadeInterval);
    connect(m_fade, &QTimer::timeout, this, &Tfrm_Splash::fadeStep);
    // The fade timer starts only after kFadeDelay; qOverload<> selects QTimer's no-argument start
    // slot from its overloads.
    QTimer::singleShot(kFadeDelay, m_fade, qOverload<>(&QTimer::start));
}

Tfrm_Splash* Tfrm_Splash::ShowSplash()
{
    auto* splash = new Tfrm_Splash;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        splash->move(desktop.x() + (desktop.width() - kSide) / 2, desktop.y() + (desktop.height() - kSide) / 2);
    }
    splash->show();
    return splash;
}

void Tfrm_Splash::fadeStep()
{
    m_alpha -= kFadeStep;
    // The alpha runs 245, 235, … 35, then 25 on the 23rd tick, which stops the timer and closes.
    // The last opacity set is therefore 35/255, and the fade takes about 23 × 21 = 483 ms.
    if (m_alpha <= kLastAlpha) {
        m_fade->stop();
        close();
        return;
    }
    setWindowOpacity(m_alpha / 255.0);
}

void Tfrm_Splash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
