#pragma once

#include "ultimosorteo/clickabletext.h"
#include "widgets/services.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>

class QLabel;
class QPushButton;
#if KALIBET_PDF_VIEW
class QPdfDocument;
class QPdfView;
#endif

namespace kalibet::results {
class OfficialReport;
}
namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class BackgroundWork;

/// Tab 1, "Último sorteo": the official prize report of the newest draw, with the prizes and the
/// operator's official document (downloaded through the shared background work).
class UltimoSorteoTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UltimoSorteoTab)

public:
    UltimoSorteoTab(const Services& services, session::Session& session, BackgroundWork& work,
                    QWidget* parent = nullptr);
    ~UltimoSorteoTab() override;

    /// The official prize report: mode 1 from the data held, mode 0 also downloads the document
    /// (off the window's thread; the report is shown when the document is here).
    void officialReport(int mode);
    /// The tab was brought to the front: a report shown as text is made again.
    void refreshOnShow();
    /// True while the official document is on its way.
    bool reportRunning() const { return m_reportRunning; }
    /// An update starts: the next download fetches the document again.
    void resetDownloaded();
    const results::OfficialReport& report() const { return *m_report; }

    QLabel* label8 = nullptr;
    std::array<QLabel*, 5> label11{}; ///< captions of categories 1..5 (Label11_1..Label11_5)
    std::array<QLabel*, 5> label10{}; ///< prizes of categories 1..5
    /// Under the prizes when they are the amounts the program held, not the service's answer:
    /// where they come from.
    QLabel* heldSource = nullptr;
    ClickableText* text1 = nullptr;
#if KALIBET_PDF_VIEW
    QPdfView* webBrowser1 = nullptr;
    QPdfDocument* document = nullptr;
#else
    /// Without Qt PDF (the Windows build) the document opens in the system's PDF viewer: this
    /// panel stands where the document would be shown, with the button that opens it.
    QWidget* webBrowser1 = nullptr;
    QPushButton* openDocument = nullptr;
#endif

    /// Shows the message in Text1 instead of the document.
    void showMessage(const QString& text);
    /// A text an update put into Text1 (a failed parse): shown, and kept there when the tab is
    /// brought to the front, until the next report.
    void showUpdateText(const QString& text);
    /// Shows the document of this file; false (and nothing shown) when it cannot be read.
    bool showDocument(const std::filesystem::path& file);
    /// Sets Label8's background (orange while the report is refreshed, grey otherwise).
    void setTitleBackground(const QColor& colour);

Q_SIGNALS:
    /// The official document that was on its way has come (or failed) and the report is shown.
    void documentFinished();

private:
    Services m_services;
    session::Session& m_session;
    BackgroundWork& m_work;
    std::unique_ptr<results::OfficialReport> m_report;
    bool m_reportRunning = false;
    bool m_holdText1 = false;
#if !KALIBET_PDF_VIEW
    std::filesystem::path m_documentFile;
#endif
};

} // namespace kalibet::ui
