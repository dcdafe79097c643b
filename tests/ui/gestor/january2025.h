#pragma once

// What the money and the members' window tests share: the real draws up to Tuesday 21/01/2025,
// made-up prize amounts for part of that January, and the clicks they make on the manager.

#include "domain/calendar.h"
#include "money/amountsfile.h"
#include "realdraws.h"
#include "storage/drawrecord.h"

#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kalibet::testing::january2025 {

/// The day the tests run: Tuesday 21/01/2025, a draw day.
inline const domain::DayCount kToday = domain::dayCountFromCivil(2025, 1, 21);

inline domain::DayCount jan(int day)
{
    return domain::dayCountFromCivil(2025, 1, day);
}

/// The real draws up to 21/01/2025.
inline std::vector<storage::DrawRecord> drawsToJan21()
{
    return loadRealDrawsUpTo(kToday);
}

/// Made-up amounts for 06/01 to 19/01/2025 (20/01 and 21/01 have none): 6: 600.000,00;
/// 5 + C: 60.000,00; 5: 1.500,00; 4: 30,00; 3: 4,00.
inline money::AmountsByDate madeUpAmounts()
{
    money::AmountsByDate a;
    for (int day = 6; day <= 19; ++day) {
        a[jan(day)] = money::PrizeAmounts{{60000000, 6000000, 150000, 3000, 400}};
    }
    return a;
}

/// "1.530,00" as the window writes euros: "1.530,00 €".
inline QString euros(const char* text)
{
    return QString::fromUtf8(text) + QStringLiteral(" €");
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A click on the tab's caption, as the user changes tabs.
inline void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

/// A click on a row of a list, scrolled into sight first.
inline void clickRow(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    QVERIFY(item != nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace kalibet::testing::january2025
