#pragma once

#include <QWidget>

#include <filesystem>

class QPushButton;
class QTextBrowser;

namespace kalibet::ui {

class Dialogs;

/// The user's guide in a window of the program: its page and pictures in a text browser (local
/// files only, nothing fetched from the network), with the choice of opening it in the system's
/// web browser instead.
class Guia final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Guia)

public:
    /// `page` is the guide's index.html; its pictures are read from beside it.
    Guia(const std::filesystem::path& page, Dialogs& dialogs, QWidget* parent = nullptr);

    QTextBrowser* browser = nullptr;
    QPushButton* abrirNavegador = nullptr; ///< "Abrir en el navegador"
    QPushButton* cerrar = nullptr;         ///< "Cerrar"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Each picture as wide as it is, or as the page where the page is narrower (the browser
    /// knows no CSS max-width): the guide never scrolls sideways.
    void fitPictures();
    void scalePictures(int room);

    Dialogs& m_dialogs;
    int m_fittedTo = -1;
};

} // namespace kalibet::ui
