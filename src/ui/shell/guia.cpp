#include "shell/guia.h"

#include "widgets/dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kalibet::ui {

Guia::Guia(const std::filesystem::path& page, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Guia"));
    setWindowTitle(QStringLiteral("Instrucciones"));
    setAttribute(Qt::WA_DeleteOnClose);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("guiaBrowser"));
    // Links inside the guide move within it; a link elsewhere goes to the system's browser.
    browser->setOpenLinks(false);
    const QUrl index = QUrl::fromLocalFile(QString::fromStdString(page.string()));
    browser->setSource(index);
    connect(browser, &QTextBrowser::anchorClicked, this, [this, index](const QUrl& url) {
        if (url.isRelative() || (url.isLocalFile() && url.adjusted(QUrl::RemoveFragment) ==
                                                          index.adjusted(QUrl::RemoveFragment))) {
            if (url.hasFragment()) {
                browser->scrollToAnchor(url.fragment());
            }
            return;
        }
        m_dialogs.openLink(this, url);
    });

    abrirNavegador = new QPushButton(QStringLiteral("Abrir en el navegador"), this);
    abrirNavegador->setObjectName(QStringLiteral("abrirNavegador"));
    abrirNavegador->setToolTip(QStringLiteral("La misma guía en el navegador web del sistema"));
    cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    connect(abrirNavegador, &QPushButton::clicked, this,
            [this, index] { m_dialogs.openLink(this, index); });
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(abrirNavegador);
    buttons->addStretch(1);
    buttons->addWidget(cerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser, 1);
    layout->addLayout(buttons);

    // As large as the guide's pictures want, inside the screen's free area.
    const QRect free = (parent != nullptr ? parent->screen() : screen())->availableGeometry();
    resize(std::min(960, free.width() - 40), std::min(820, free.height() - 60));
    browser->viewport()->installEventFilter(this);
    fitPictures();
}

bool Guia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == browser->viewport() && event->type() == QEvent::Resize) {
        fitPictures();
    }
    return QWidget::eventFilter(watched, event);
}

void Guia::fitPictures()
{
    const int page = browser->viewport()->width();
    if (page <= 0 || page == m_fittedTo) {
        return;
    }
    m_fittedTo = page;
    // First as wide as the page less the document's margin, then less whatever the page's own
    // padding and the pictures' borders still take.
    QTextDocument* doc = browser->document();
    const int room = page - 2 * static_cast<int>(doc->documentMargin());
    scalePictures(room);
    if (const qreal over = doc->idealWidth() - page; over > 0) {
        scalePictures(room - static_cast<int>(std::ceil(over)));
    }
}

void Guia::scalePictures(int room)
{
    QTextDocument* doc = browser->document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QVariant resource =
                doc->resource(QTextDocument::ImageResource, QUrl(image.name()));
            QImage picture;
            if (resource.canConvert<QImage>()) {
                picture = resource.value<QImage>();
            } else if (resource.canConvert<QByteArray>()) {
                picture = QImage::fromData(resource.toByteArray());
            }
            if (picture.isNull()) {
                continue;
            }
            const double scale = std::clamp(static_cast<double>(room) / picture.width(), 0.05, 1.0);
            image.setWidth(picture.width() * scale);
            image.setHeight(picture.height() * scale);
            QTextCursor at(doc);
            at.setPosition(fragment.position());
            at.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            at.setCharFormat(image);
        }
    }
    cursor.endEditBlock();
}

} // namespace kalibet::ui
