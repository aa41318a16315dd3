#pragma once
#include <QWidget>

class QTimer;

// The splash window: a borderless, always-on-top 256 x 256 picture in the middle of the
// desktop. After a second it fades (opacity 255 lowered by 10 every 21 ms) and closes
// itself once the opacity is 33 or less. It deletes itself.
class Tfrm_Splash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Splash(QWidget* parent = nullptr);

    // Shows a splash without waiting for it.
    static Tfrm_Splash* ShowSplash();

    int alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QTimer* m_fade;
    int m_alpha = 255;

    void fadeStep();
};
