#pragma once

#include "widgets/programlook.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace kalibet::testing {

/// The program's own look (style, fonts) in a test program; false, said on stderr, when a font
/// of it could not be loaded: the layout would then be measured with other fonts.
inline bool useProgramLook(const ui::LookChoices& choices)
{
    const QStringList failed = ui::applyProgramLook(choices);
    for (const QString& font : failed) {
        std::fprintf(stderr, "No se puede cargar la fuente del programa: %s\n", qPrintable(font));
    }
    return failed.isEmpty();
}

} // namespace kalibet::testing

/// QTEST_MAIN for the window tests: the windows drawn as the program draws them (its style and
/// fonts, on Windows those of fonts/ beside the test program).
#define KALIBET_UI_TEST_MAIN(TestObject)                                                           \
    QTEST_MAIN_WRAPPER(                                                                            \
        TestObject,                                                                                \
        const kalibet::ui::LookChoices kalibetLook = kalibet::ui::prepareProgramLook(argc, argv);  \
        QTEST_MAIN_SETUP() if (!kalibet::testing::useProgramLook(kalibetLook)) { return 1; })
