#pragma once
#include <QMainWindow>

// The main window. Its creation runs the start of the program; a failed start closes
// it after 200 ms without further message.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(const QStringList& arguments, QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    bool startFailed() const { return m_startFailed; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_startFailed = false;
    bool m_firstShow = true;
    bool m_closed = false;
};
