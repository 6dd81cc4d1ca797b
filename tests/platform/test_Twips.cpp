#include "platform/Twips.h"

#include <gtest/gtest.h>

namespace {

TEST(Twips, FifteenToAPixel)
{
    struct {
        int twips, pixels;
    } cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {100, 7}, {400, 27},
        {1200, 80}, {5500, 367}, {8700, 580}, {-7, 0}, {-8, -1}, {-2500, -167},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Twips::toPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(Twips::toPixels(QRect(8700, 5500, 1200, 400)), QRect(580, 367, 80, 27));
    EXPECT_EQ(Twips::fromPixels(QSize(80, 27)), QSize(1200, 405));
    for (int px : {-3, 0, 1, 80, 1000})
        EXPECT_EQ(Twips::toPixels(Twips::fromPixels(px)), px);
}

} // namespace
