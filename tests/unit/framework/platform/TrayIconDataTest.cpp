/*
 * Checks the record TrayIconData::forCaption fills for a tray icon: the header fields it sets, and
 * how the caption is laid into the tip buffer. A shorter caption ends with a NUL followed by
 * spaces, and a longer one is cut to 64 characters with no NUL.
 */
#include "platform/TrayIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayIconData, TipIsTheCaptionThenNulThenSpaces)
{
    const TrayIconData data = TrayIconData::forCaption("Sumlet", 0x1234, 0x55);
    EXPECT_EQ(data.cbSize, 88u);
    EXPECT_EQ(data.hWnd, 0x1234u);
    EXPECT_EQ(data.uFlags, 7u);
    EXPECT_EQ(data.uCallbackMessage, 516u);
    EXPECT_EQ(data.uID, 0x55u);
    EXPECT_EQ(data.hIcon, 0x55u);
    EXPECT_EQ(data.tip(), "Sumlet");
    EXPECT_EQ(data.szTip[6], '\0');
    for (std::size_t i = 7; i < data.szTip.size(); ++i)
        EXPECT_EQ(data.szTip[i], ' ') << i;
}

TEST(TrayIconData, LongCaptionIsCutTo64WithoutNul)
{
    const QByteArray caption(70, 'x');
    const TrayIconData data = TrayIconData::forCaption(caption, 0, 1);
    EXPECT_EQ(data.tip(), QString(64, QLatin1Char('x')));
    // A 63-character caption still leaves room for its NUL at index 63.
    const TrayIconData exact = TrayIconData::forCaption(QByteArray(63, 'y'), 0, 1);
    EXPECT_EQ(exact.tip().size(), 63);
    EXPECT_EQ(exact.szTip[63], '\0');
}

} // namespace
