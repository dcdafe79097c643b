// The settings window as the user types in it: the boxes are checked at every keystroke and what
// lands in knums.ini is what the box holds, never a mix of the stored value and the keys typed.
#include "configuracion/configurar.h"
#include "session/session.h"
#include "storage/settingsfile.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QLineEdit>
#include <QTest>

using namespace kalibet;
using testing::UiFixture;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 13);

/// What the user does in a box: Ctrl+A (or not), Backspace a number of times, then a text typed
/// key by key.
struct Keys
{
    bool selectAll = false;
    int backspaces = 0;
    QString text;
};

Keys over(const char* text)
{
    return {true, 0, QString::fromUtf8(text)};
}

Keys backspaces(int n)
{
    return {false, n, QString()};
}

Keys typed(const char* text)
{
    return {false, 0, QString::fromUtf8(text)};
}

} // namespace

Q_DECLARE_METATYPE(Keys)

namespace {

/// The data folder's settings as another run would read them.
storage::SettingsRecord stored(const UiFixture& f)
{
    storage::SettingsFile file(f.dir.path());
    (void)file.load("", "");
    return file.read();
}

/// The settings window over a folder whose knums.ini holds this price and these months.
struct SettingsWindow
{
    SettingsWindow(UiFixture& f, float price, int months)
        : session(f.dir.path(), f.clock)
    {
        session.openDataFiles();
        session.loadSettings();
        storage::SettingsRecord record = session.settingsFile().read();
        record.pricePerBet = price;
        record.statsMonths = static_cast<std::int16_t>(months);
        (void)session.settingsFile().write(record);
        session.settings = record;
        window = std::make_unique<ui::Configurar>(session, f.dialogs);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }

    /// Clicks into the box, after its last character, and presses the keys.
    static void type(QLineEdit* box, const QList<Keys>& keys)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_End);
        for (const Keys& k : keys) {
            if (k.selectAll) {
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            }
            for (int i = 0; i < k.backspaces; ++i) {
                QTest::keyClick(box, Qt::Key_Backspace);
            }
            QTest::keyClicks(box, k.text);
        }
    }

    session::Session session;
    std::unique_ptr<ui::Configurar> window;
};

} // namespace

class ConfigurarTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priceTypedKeyByKey_data()
    {
        QTest::addColumn<float>("before");
        QTest::addColumn<QList<Keys>>("keys");
        QTest::addColumn<QString>("box");
        QTest::addColumn<float>("price");
        QTest::newRow("0,75 over 1,25")
            << 1.25F << QList<Keys>{over("0,75")} << QStringLiteral("0,75") << 0.75F;
        QTest::newRow("0,6 over 0,5")
            << 0.5F << QList<Keys>{over("0,6")} << QStringLiteral("0,6") << 0.6F;
        QTest::newRow("the last digit changed")
            << 0.5F << QList<Keys>{backspaces(1), typed("6")} << QStringLiteral("0,6") << 0.6F;
        QTest::newRow("with a point")
            << 1.25F << QList<Keys>{over("0.30")} << QStringLiteral("0.30") << 0.3F;
        QTest::newRow("emptied at once")
            << 1.25F << QList<Keys>{{true, 1, QString()}} << QString() << 1.25F;
        QTest::newRow("left at 0,")
            << 1.25F << QList<Keys>{over("0,")} << QStringLiteral("0,") << 1.25F;
        QTest::newRow("left at 0")
            << 1.25F << QList<Keys>{over("0")} << QStringLiteral("0") << 1.25F;
        QTest::newRow("a lone comma")
            << 1.25F << QList<Keys>{over(",")} << QStringLiteral(",") << 1.25F;
        // Erased key by key, each valid text on the way is stored: 1,2 then 1.
        QTest::newRow("erased key by key")
            << 1.25F << QList<Keys>{backspaces(4)} << QString() << 1.0F;
        QTest::newRow("typed, then erased")
            << 1.25F << QList<Keys>{over("0,75"), backspaces(4)} << QString() << 0.7F;
        QTest::newRow("emptied, then 2") << 1.25F << QList<Keys>{{true, 1, QString()}, typed("2")}
                                         << QStringLiteral("2") << 2.0F;
        // Letters bring the stored price back into the box.
        QTest::newRow("a letter") << 1.25F << QList<Keys>{over("0,8x")} << QStringLiteral("0,8")
                                  << 0.8F;
        QTest::newRow("letters only")
            << 1.25F << QList<Keys>{over("ab")} << QStringLiteral("1,25") << 1.25F;
    }

    void priceTypedKeyByKey()
    {
        QFETCH(float, before);
        QFETCH(QList<Keys>, keys);
        QFETCH(QString, box);
        QFETCH(float, price);
        UiFixture f(kToday);
        SettingsWindow w(f, before, 24);
        SettingsWindow::type(w.window->text1, keys);
        QCOMPARE(w.window->text1->text(), box);
        QCOMPARE(stored(f).pricePerBet, price);
        QCOMPARE(w.session.settings.pricePerBet, price);
        QCOMPARE(stored(f).statsMonths, 24);
        QVERIFY(f.dialogs.shown.empty());
    }

    void monthsTypedKeyByKey_data()
    {
        QTest::addColumn<QList<Keys>>("keys");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("maximum"); // what the sliders were last told
        QTest::newRow("36 over 24") << QList<Keys>{over("36")} << QStringLiteral("36") << 36 << 36;
        QTest::newRow("emptied at once")
            << QList<Keys>{{true, 1, QString()}} << QString() << 24 << 24;
        QTest::newRow("1 stores 2") << QList<Keys>{over("1")} << QStringLiteral("1") << 2 << 2;
        QTest::newRow("10 after 1") << QList<Keys>{over("10")} << QStringLiteral("10") << 10 << 10;
        QTest::newRow("the last digit changed")
            << QList<Keys>{backspaces(1), typed("8")} << QStringLiteral("28") << 28 << 28;
        // Above the longest period the box keeps the digits; the months stay at the last valid
        // text.
        QTest::newRow("too many") << QList<Keys>{over("9999")} << QStringLiteral("9999") << 99
                                  << 99;
        QTest::newRow("a lone comma") << QList<Keys>{over(",")} << QStringLiteral(",") << 24 << 24;
        QTest::newRow("a letter") << QList<Keys>{over("3x")} << QStringLiteral("3") << 3 << 3;
        QTest::newRow("letters only")
            << QList<Keys>{over("doce")} << QStringLiteral("24") << 24 << 24;
    }

    void monthsTypedKeyByKey()
    {
        QFETCH(QList<Keys>, keys);
        QFETCH(QString, box);
        QFETCH(int, months);
        QFETCH(int, maximum);
        UiFixture f(kToday);
        SettingsWindow w(f, 0.5F, 24);
        int told = 24;
        QObject::connect(w.window.get(), &ui::Configurar::statsMonthsChanged, w.window.get(),
                         [&told](int m) { told = m; });
        SettingsWindow::type(w.window->text2, keys);
        QCOMPARE(w.window->text2->text(), box);
        QCOMPARE(static_cast<int>(stored(f).statsMonths), months);
        QCOMPARE(static_cast<int>(w.session.settings.statsMonths), months);
        QCOMPARE(told, maximum);
        QCOMPARE(stored(f).pricePerBet, 0.5F);
        QVERIFY(f.dialogs.shown.empty());
    }
};

KALIBET_UI_TEST_MAIN(ConfigurarTests)
#include "configurar_tests.moc"
