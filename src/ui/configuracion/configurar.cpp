#include "configuracion/configurar.h"

#include "session/session.h"
#include "session/settingsedit.h"
#include "widgets/dialogs.h"
#include "widgets/qtext.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kalibet::ui {

Configurar::Configurar(session::Session& session, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Configurar"));
    setWindowTitle(QStringLiteral("Configurar"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The window's own copy, read when it opens; the run's copy when the file cannot be read.
    m_record = session.settingsFile().isOpen() ? session.settingsFile().read() : session.settings;
    if (m_record.pricePerBet == 0.0F && m_record.webAddress.empty()) {
        m_record = session.settings;
    }

    auto* heading = new QLabel(QStringLiteral("CONFIGURACIÓN"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    label2 = new QLabel(QStringLiteral("X"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(bold);
    label2->setCursor(Qt::PointingHandCursor);
    label2->installEventFilter(this);

    const std::array<const char*, 5> captions{
        "-Precio por apuesta:", "euros.", "-Sorteo max. división:", "meses,", "* Mínimo 2 meses"};
    for (std::size_t i = 0; i < label1.size(); ++i) {
        label1[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    text1 = new QLineEdit(qs(session::priceText(m_record.pricePerBet)), this);
    text1->setObjectName(QStringLiteral("Text1"));
    text2 = new QLineEdit(qs(session::monthsText(m_record.statsMonths)), this);
    text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* box : {text1, text2}) {
        box->setMaxLength(12);
        box->setMaximumWidth(90);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(label2);
    auto* grid = new QGridLayout;
    grid->addWidget(label1[0], 0, 0);
    grid->addWidget(text1, 0, 1);
    grid->addWidget(label1[1], 0, 2);
    grid->addWidget(label1[2], 1, 0);
    grid->addWidget(text2, 1, 1);
    grid->addWidget(label1[3], 1, 2);
    grid->addWidget(label1[4], 2, 0, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);

    connect(text1, &QLineEdit::textEdited, this, &Configurar::priceChanged);
    connect(text2, &QLineEdit::textEdited, this, &Configurar::monthsChanged);
}

void Configurar::priceChanged(const QString& text)
{
    const session::SettingsEdit e = session::priceChanged(m_record, utf8(text));
    if (e.restoreText) {
        text1->setText(qs(*e.restoreText));
    }
    const bool changed = e.record.pricePerBet != m_record.pricePerBet;
    store(e.record);
    if (changed) {
        Q_EMIT pricePerBetChanged();
    }
}

void Configurar::monthsChanged(const QString& text)
{
    const session::SettingsEdit e = session::monthsChanged(m_record, utf8(text));
    if (e.restoreText) {
        text2->setText(qs(*e.restoreText));
    }
    store(e.record);
    Q_EMIT statsMonthsChanged(m_record.statsMonths);
}

void Configurar::store(const storage::SettingsRecord& record)
{
    m_record = record;
    m_session.settings.pricePerBet = record.pricePerBet;
    m_session.settings.statsMonths = record.statsMonths;
    const storage::IoResult written = m_session.settingsFile().write(record);
    if (!written.ok()) {
        m_dialogs.message(this,
                          session::storageFailureMessage(written, "guardar la configuración"));
    }
}

bool Configurar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label2 && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kalibet::ui
