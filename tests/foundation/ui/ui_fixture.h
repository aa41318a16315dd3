#pragma once
#include <gtest/gtest.h>

#include "foundation/core/clock.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/ui/window_base.h"
#include "support/test_environment.h"

// A fresh settings folder per test, so remembered geometry and lang.ini start empty.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_env.isValid()); }
    void TearDown() override { SetWorkArea(QRect()); }
    QString configDir() const { return m_env.configDir(); }

    TestEnvironment m_env;
};
