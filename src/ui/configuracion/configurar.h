#pragma once

#include "storage/settingsfile.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class Dialogs;

/// The settings window "Configurar": the price of a simple bet and the longest statistics period
/// in months. Every change is written to knums.ini at once; there is no OK or Cancel.
class Configurar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Configurar)

public:
    Configurar(session::Session& session, Dialogs& dialogs, QWidget* parent = nullptr);

    /// Text1 changed (price).
    void priceChanged(const QString& text);
    /// Text2 changed (months).
    void monthsChanged(const QString& text);

    /// The window's own copy of the settings record.
    const storage::SettingsRecord& record() const { return m_record; }

    std::array<QLabel*, 5> label1{};
    QLineEdit* text1 = nullptr;
    QLineEdit* text2 = nullptr;
    QLabel* label2 = nullptr; ///< the close box "X"

Q_SIGNALS:
    /// statsMonths is now this: the maximum of both months sliders follows.
    void statsMonthsChanged(int statsMonths);
    /// The price of a bet is now the session's: every euro figure follows.
    void pricePerBetChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(const storage::SettingsRecord& record);

    session::Session& m_session;
    Dialogs& m_dialogs;
    storage::SettingsRecord m_record;
};

} // namespace kalibet::ui
