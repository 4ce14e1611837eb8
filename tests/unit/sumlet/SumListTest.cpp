#include "SettingsStore.h"
#include "SumList.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SumList, NewestOnTopWithoutRepeatingTheTopEntry)
{
    SumList list;
    list.AddToSumList("2+3");
    list.AddToSumList("5");
    EXPECT_EQ(list.entries(), QStringList({"5", "2+3"}));

    list.AddToSumList("5"); // the sum equals the top entry
    list.AddToSumList("5"); // and so does its answer
    EXPECT_EQ(list.entries(), QStringList({"5", "2+3"}));

    list.AddToSumList("  2 + 3  ");
    list.AddToSumList("ABC");
    list.AddToSumList("abc");
    list.AddToSumList("   ");
    list.AddToSumList("");
    EXPECT_EQ(list.entries(), QStringList({"ABC", "2 + 3", "5", "2+3"}));

    list.AddToSumList("5"); // equal to an entry further down: it goes on top again, the old one stays
    EXPECT_EQ(list.entries(), QStringList({"5", "ABC", "2 + 3", "5", "2+3"}));
}

TEST(SumList, HoldsThirtyEntriesDroppingTheOldest)
{
    SumList list;
    for (int i = 1; i <= 16; ++i) {
        list.AddToSumList(QString("%1+0.5").arg(i));
        list.AddToSumList(QString("%1.5").arg(i));
    }
    ASSERT_EQ(list.entries().size(), 30);
    EXPECT_EQ(list.entries().first(), "16.5");
    EXPECT_EQ(list.entries().last(), "2+0.5");
}

TEST(SumList, LoadsAndStoresOldestAsItemOne)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const SettingsStore settings("Sumlet");
    settings.WriteSetting("Sum List", "Item 1", "A");
    settings.WriteSetting("Sum List", "Item 2", "a");
    settings.WriteSetting("Sum List", "Item 3", "B");
    settings.WriteSetting("Sum List", "Item 4", QString(501, QLatin1Char('x')));
    settings.WriteSetting("Sum List", "Item 6", "C"); // Item 5 is missing
    settings.WriteSetting("Sum List", "Item 31", "never read");

    SumList list;
    list.load(settings);
    EXPECT_EQ(list.entries(), QStringList({"C", "B", "A"}));

    list.AddToSumList("D");
    list.store(settings);
    EXPECT_EQ(settings.ReadStringSetting("Sum List", "Item 1", "", 500, false), "A");
    EXPECT_EQ(settings.ReadStringSetting("Sum List", "Item 4", "", 500, false), "D");
}

// A full list: thirty stored items all load, the thirty-first is never read, and storing
// gives back the same thirty items.
TEST(SumList, LoadsAFullListOfThirtyAndNoMore)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const SettingsStore settings("Sumlet");
    QList<QPair<QString, QString>> items;
    for (int i = 1; i <= 31; ++i)
        items.append({QString("Item %1").arg(i), QString("%1+%1").arg(i)});
    settings.WriteSettings("Sum List", items);

    SumList list;
    list.load(settings);
    ASSERT_EQ(list.entries().size(), SumList::MaxEntries);
    EXPECT_EQ(list.entries().first(), "30+30"); // the newest is the highest item read
    EXPECT_EQ(list.entries().last(), "1+1");    // the oldest is Item 1
    EXPECT_FALSE(list.entries().contains("31+31"));

    list.store(settings);
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(settings.ReadStringSetting("Sum List", QString("Item %1").arg(i), "", 500, false),
                  QString("%1+%1").arg(i));

    // One more sum on a full list drops the oldest.
    list.AddToSumList("42");
    ASSERT_EQ(list.entries().size(), SumList::MaxEntries);
    EXPECT_EQ(list.entries().first(), "42");
    EXPECT_EQ(list.entries().last(), "2+2");
}

} // namespace
