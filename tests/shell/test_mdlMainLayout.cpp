#include "shell/contract/mdlMainLayout.h"

#include <gtest/gtest.h>

using namespace mdlMain;

namespace {

TEST(ButtonRow, PositionsInTwipsForTwoScreens)
{
    struct {
        int height, width;
        QMap<int, QPoint> ex;     // arrangeButtonsEx: button -> (left, top)
        QMap<int, QPoint> conf;   // arrangeButtons
    } cases[] = {
        {6000, 10000,
         {{10, {8700, 5500}}, {7, {7400, 5500}}, {6, {3500, 5500}}},
         {{8, {7400, 5500}}, {1, {6100, 5500}}, {3, {4800, 5500}}, {6, {3500, 5500}}}},
        // Narrower than the row: the left buttons move out of view.
        {3000, 5000,
         {{10, {3700, 2500}}, {7, {2400, 2500}}, {6, {-1500, 2500}}},
         {{8, {2400, 2500}}, {1, {1100, 2500}}, {3, {-200, 2500}}, {6, {-1500, 2500}}}},
    };
    for (const auto &c : cases) {
        const QMap<int, QRect> ex = buttonRow(c.height, c.width, buttonSlotsEx());
        const QMap<int, QRect> conf = buttonRow(c.height, c.width, buttonSlots());
        EXPECT_EQ(ex.keys(), c.ex.keys());
        EXPECT_EQ(conf.keys(), c.conf.keys());
        for (auto it = c.ex.cbegin(); it != c.ex.cend(); ++it)
            EXPECT_EQ(ex.value(it.key()), QRect(it.value(), QSize(1200, 400))) << c.width << " button " << it.key();
        for (auto it = c.conf.cbegin(); it != c.conf.cend(); ++it)
            EXPECT_EQ(conf.value(it.key()), QRect(it.value(), QSize(1200, 400))) << c.width << " button " << it.key();
    }
}

TEST(ButtonRow, LogoSitsAboveTheBottomLeftCorner)
{
    EXPECT_EQ(logoRect(6000, QSize(1080, 600)), QRect(100, 5300, 1080, 600));
    EXPECT_EQ(logoRect(500, QSize(1080, 600)), QRect(100, -200, 1080, 600));
    EXPECT_EQ(logoRect(6000, QSize(0, 0)), QRect(100, 5900, 0, 0));
}

} // namespace
