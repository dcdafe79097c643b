#include "ultimosorteotab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace kalibet::ui {

ClickableText::ClickableText(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
}

void ClickableText::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) {
        Q_EMIT clicked();
    }
}

UltimoSorteoTab::UltimoSorteoTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tabUltimoSorteo"));
    label8 = new QLabel(QStringLiteral("Un momento. Actualizando información..."), this);
    label8->setObjectName(QStringLiteral("Label8"));
    label8->setAutoFillBackground(true);
    QFont titleFont = label8->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    label8->setFont(titleFont);
    label8->setMargin(4);
    setTitleBackground(QColor(224, 224, 224));

    auto* prizes = new QGroupBox(QStringLiteral("Premios en Euros €:"), this);
    auto* grid = new QGridLayout(prizes);
    const char* captions[] = {"- 1ª Categoría (6 Aciertos): ", "- 2ª Categoría (5 Aciertos+C): ",
                              "- 3ª Categoría (5 Aciertos): ", "- 4ª Categoría (4 Aciertos): ",
                              "- 4ª Categoría (3 Aciertos): "};
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), prizes);
        caption->setObjectName(QStringLiteral("Label11_%1").arg(i + 1));
        auto* prize = new QLabel(prizes);
        prize->setObjectName(QStringLiteral("Label10_%1").arg(i));
        prize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = prize->font();
        bold.setBold(true);
        prize->setFont(bold);
        label11[static_cast<std::size_t>(i)] = caption;
        label10[static_cast<std::size_t>(i)] = prize;
        grid->addWidget(caption, i, 0);
        grid->addWidget(prize, i, 1);
    }

    text1 = new ClickableText(this);
    text1->setObjectName(QStringLiteral("Text1"));
    document = new QPdfDocument(this);
    webBrowser1 = new QPdfView(this);
    webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    webBrowser1->setDocument(document);
    webBrowser1->setPageMode(QPdfView::PageMode::MultiPage);
    webBrowser1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    webBrowser1->setVisible(false);

    auto* top = new QVBoxLayout;
    top->addWidget(label8);
    top->addWidget(prizes);
    top->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(text1, 3);
    layout->addWidget(webBrowser1, 3);
}

void UltimoSorteoTab::showMessage(const QString& text)
{
    text1->setPlainText(text);
    webBrowser1->setVisible(false);
    text1->setVisible(true);
}

bool UltimoSorteoTab::showDocument(const std::filesystem::path& file)
{
    document->close();
    if (document->load(QString::fromStdString(file.string())) != QPdfDocument::Error::None) {
        return false;
    }
    text1->setVisible(false);
    webBrowser1->setVisible(true);
    return true;
}

void UltimoSorteoTab::setTitleBackground(const QColor& colour)
{
    QPalette p = label8->palette();
    p.setColor(QPalette::Window, colour);
    label8->setPalette(p);
}

} // namespace kalibet::ui
