#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// Every test program runs with a QApplication (offscreen platform) so that window
// tests and logic tests share one main.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
