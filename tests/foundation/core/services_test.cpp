/*
 * Checks the replaceable service hooks: ScopedServices swaps hooks in for its lifetime, nested
 * scopes restore in reverse order, and OpenUrl passes each address to whichever openUrl handler is
 * in force and returns that handler's result.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "foundation/core/helpers.h"
#include "foundation/core/services.h"

namespace {

// Scopes nest: each puts back what was in force when it began.
TEST(Services, ScopesUndoTheirReplacementsInnermostFirst)
{
    ASSERT_FALSE(Services().profileOneWidth);
    {
        ScopedServices outer;
        outer->profileOneWidth = [] { return 40; };
        {
            ScopedServices inner;
            // With the hook cleared, ProfileOneLineWidth falls back to 0 instead of using the
            // outer scope's 40.
            inner->profileOneWidth = nullptr;
            EXPECT_EQ(ProfileOneLineWidth(), 0);
        }
        EXPECT_EQ(ProfileOneLineWidth(), 40);
    }
    EXPECT_FALSE(Services().profileOneWidth);
}

TEST(Services, AddressesGoThroughTheReplacedHandler)
{
    ScopedServices services;
    std::vector<QUrl> opened;
    services->openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return false;
    };
    EXPECT_FALSE(OpenUrl(QUrl(QStringLiteral("mailto:info@morzsa.hu"))));
    EXPECT_EQ(opened, std::vector<QUrl>({QUrl(QStringLiteral("mailto:info@morzsa.hu"))}));
}

}  // namespace
