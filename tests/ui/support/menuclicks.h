#pragma once

#include "shell/principal.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTest>

// How the window tests reach a command of the menu bar: as the user does, with the mouse.
namespace kalibet::testing {

/// Opens a menu of the menu bar and clicks one of its entries (both by object name).
inline void clickMenuEntry(ui::Principal& w, const char* menuName, const char* entryName)
{
    auto* menu = w.findChild<QMenu*>(QString::fromLatin1(menuName));
    QVERIFY(menu != nullptr);
    QMenuBar* bar = w.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    auto* entry = menu->findChild<QAction*>(QString::fromLatin1(entryName));
    QVERIFY(entry != nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace kalibet::testing
