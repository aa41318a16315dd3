#include <gtest/gtest.h>

#include <QString>

#include "foundation/ui/list_search.h"

namespace {

// The grids of the main window and of the list windows share one rule for the key that
// starts a new search.
TEST(ListSearch, DigitsLettersAndHungarianAccentsStartASearchInEitherCase)
{
    for (const QChar c : QStringLiteral("09azAZáéíóőöúűüÁÉÍÓŐÖÚŰÜ"))
        EXPECT_TRUE(StartsListSearch(c)) << QString(c).toStdString();
    for (const QChar c : QStringLiteral(" -.+*/\tßäôÄ"))
        EXPECT_FALSE(StartsListSearch(c)) << QString(c).toStdString();
}

}  // namespace
