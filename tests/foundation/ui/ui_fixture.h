#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/ui/window_base.h"

// A fresh settings folder per test, so remembered geometry and lang.ini start empty.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("MORZSA_CONFIG_DIR", m_dir.path().toUtf8());
        InitFolders();
    }
    void TearDown() override
    {
        Clock::Reset();
        SetWorkArea(QRect());
        qunsetenv("MORZSA_CONFIG_DIR");
    }
    QString configDir() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};
