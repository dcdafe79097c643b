#include "transferpanel.h"

#include "pictures.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace kalibet::ui {

UpdatePicture::UpdatePicture(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("Picture2"));
    setFixedSize(kSize);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Bajar Sorteos nuevos"));
    showImage(2);
}

void UpdatePicture::pointerAt(int x, int y)
{
    showImage(x > 6 && x < 110 && y > 12 && y < 70 ? 1 : 2);
}

void UpdatePicture::showImage(int image)
{
    if (image == m_image) {
        return;
    }
    m_image = image;
    setPixmap(pictures::updateButton(
        image == 1 ? pictures::ButtonState::Highlighted : pictures::ButtonState::Normal, kSize));
}

void UpdatePicture::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    pointerAt(p.x(), p.y());
    QLabel::mouseMoveEvent(e);
}

void UpdatePicture::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        Q_EMIT clicked();
    }
    QLabel::mouseReleaseEvent(e);
}

void UpdatePicture::leaveEvent(QEvent* e)
{
    showImage(2);
    QLabel::leaveEvent(e);
}

TransferPanel::TransferPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transferPanel"));
    picture2 = new UpdatePicture(this);
    label6 = new QLabel(this);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setMinimumWidth(220);
    QFont bold = font();
    bold.setBold(true);
    label6->setFont(bold);
    label58 = new QLabel(QStringLiteral("0 Bytes"), this);
    label58->setObjectName(QStringLiteral("Label58"));
    label59 = new QLabel(this);
    label59->setObjectName(QStringLiteral("Label59"));
    label59->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    progressBar1 = new QProgressBar(this);
    progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1->setRange(0, 5);
    progressBar1->setValue(0);
    progressBar1->setTextVisible(false);
    progressBar1->setMaximumHeight(12);

    command6 = new QPushButton(QStringLiteral("Ver mensaje"), this);
    command6->setObjectName(QStringLiteral("Command6"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(picture2, 0, 0, 3, 1);
    grid->addWidget(label6, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Recibido:"), this), 1, 1);
    grid->addWidget(label58, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Nuevos:"), this), 2, 1);
    grid->addWidget(label59, 2, 2);
    grid->addWidget(command6, 0, 3, 3, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(progressBar1, 3, 0, 1, 4);
    grid->setColumnStretch(2, 1);
}

} // namespace kalibet::ui
