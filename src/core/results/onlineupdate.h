#pragma once

#include "addresses.h"
#include "domain/calendar.h"
#include "money/keepamounts.h"
#include "results/httpclient.h"
#include "results/requestaddress.h"
#include "session/messages.h"
#include "storage/drawarchive.h"

#include <optional>
#include <string>
#include <vector>

namespace kalibet::session {
class Session;
}

namespace kalibet::results {

/// Texts of the transfer status label Label6.
inline constexpr const char* kConnectingText = "CONECTANDO AL SERVIDOR";
inline constexpr const char* kSearchingText = "BUSCANDO SORTEOS";
inline constexpr const char* kAnalysingText = "ANALIZANDO DATOS";
inline constexpr const char* kFinishedText = "TRANSFERENCIA FINALIZADA";

/// The transfer panel as it must be shown now.
struct TransferPanel
{
    std::string label6;        ///< Label6: status text, or empty
    std::string label58;       ///< Label58: characters received, a bare number
    int progress = 0;          ///< ProgressBar1, 0..5
    bool timerEnabled = false; ///< Timer1 runs

    friend bool operator==(const TransferPanel&, const TransferPanel&) = default;
};

/// The refreshes to run after the parse, in this order. After a failed parse only drawStatus may
/// be set (when the archive was re-counted).
struct UpdateRefreshes
{
    bool clearPenaFilter = false; ///< clear the selection of Combo2
    std::optional<int> escruta;   ///< run escruta with this many newest draws (newDrawCount)
    std::optional<int> slider;    ///< set HScroll1 to this (newDrawCount, at most 8)
    bool drawStatus = false;      ///< count refresh and draw status refresh
    bool selectDraws = false;     ///< selectDraws from date 0 (with the draw listing)
    bool officialReport = false;  ///< official prize report, mode 0
    bool describeSelection = false;
    bool idlePicture = false; ///< show image 2 on Picture2
};

/// What one step of the update asks the window to show and do.
struct UpdateStep
{
    TransferPanel panel;
    /// Message boxes to show, in order, before the refreshes.
    std::vector<session::Message> messages;
    /// Texts for Label59, in the order they appear (the last one stays); empty: leave it.
    std::vector<std::string> label59Texts;
    /// New content of the main window's message box Text1, when there is one.
    std::optional<std::string> text1;
    /// Switch SSTab1 to its first tab.
    bool firstTab = false;
    UpdateRefreshes refreshes;
    /// The archive was further behind than one request reaches and the update asks for the next
    /// span of days: the window makes request() again (Timer1 is off meanwhile).
    bool requestNext = false;
    /// A request of such a series failed: the draws from this day on are still missing (the
    /// message that says so is among `messages`).
    std::optional<domain::DayCount> missingFrom;
    /// The prize amounts kept so far by this update (every request of a series), and, on the
    /// step that ends the update, the summary line when some were missing or refused. On that
    /// step `messages` also tells, once, the dates the archive holds with other numbers than the
    /// service (their amounts were not kept).
    money::AmountsTally amounts;
    std::optional<std::string> amountsNote;
};

/// The online update of the draws: the start steps, the request and the ticks of the one-second
/// timer Timer1, as a state machine. The window calls start(), paints, calls request() (which
/// blocks until the answer or the client's time-out), then tick() every second while
/// panel().timerEnabled, and shows each returned step. A step with `requestNext` asks for
/// request() again, then the ticks as before.
///
/// An archive whose newest draw is older than the usual request reaches is filled by a series of
/// requests, oldest first (requestSpans); each answer is merged before the next request. Label6
/// carries " (k de n)" during such a series and Label59 counts the draws of the whole series. A
/// request of the series that fails ends it: what came before stays appended, the views are
/// refreshed over it, and the user is told from which date draws are missing.
///
/// Before start() the window itself clears Label59, resets the report's downloaded flag, stops a
/// running prize alert and closes the information window; it does nothing at all while the
/// information window is visible.
class OnlineUpdate
{
public:
    /// `host`: scheme and host of the results service (tests use http://127.0.0.1:port).
    explicit OnlineUpdate(HttpClient& http, std::string host = addresses::kOperatorHost);

    /// Start steps: the clock check (a newest draw dated after today gives the "Error de fechas"
    /// message and no request: `started` false), then the counters, ProgressBar1 1, the first
    /// tab and "CONECTANDO AL SERVIDOR". Also resets parseFailed.
    struct Start
    {
        bool started = false;
        UpdateStep step;
    };
    Start start(const storage::DrawArchive& archive, domain::DayCount today);

    /// The request of the started update (or the next one of a series): one GET of the request
    /// address. Shows the characters
    /// received in Label58, "BUSCANDO SORTEOS" for an answer longer than 100 characters, and
    /// enables Timer1. The download error message when the server answered another status; an
    /// answer "403 Forbidden" ends the update at once with refusedMessage() instead (the
    /// connection works: the not-connected message would send the user the wrong way).
    UpdateStep request();

    /// One tick of Timer1. Saves the answer to the download copy and runs the results parse and
    /// merge on the first tick with an answer; gives the not-connected message on the fifth tick
    /// without one. Does nothing while the timer is disabled.
    UpdateStep tick(session::Session& session);

    const TransferPanel& panel() const { return m_panel; }
    const std::string& requestUrl() const { return m_url; }
    /// The spans of days the started update asks for, oldest first, and which one is under way.
    const std::vector<RequestSpan>& spans() const { return m_spans; }
    std::size_t spanIndex() const { return m_spanIndex; }
    /// The body of the last answer (RichTextBox1).
    const std::string& body() const { return m_body; }
    int updateTicks() const { return m_updateTicks; }
    int updatePhase() const { return m_updatePhase; }
    bool parseFailed() const { return m_parseFailed; }
    int newDrawCount() const { return m_newDrawCount; }

private:
    /// A Label6 text, with the place in a series of requests when there is one.
    std::string statusText(const char* text) const;
    /// Readies the request of span `index` of the series: its address, an empty answer, Label6
    /// connecting and the timer stopped.
    void requestSpan(std::size_t index);
    /// The refreshes after new draws were appended.
    static void refreshAfter(UpdateStep& step, int newDrawCount);
    /// The message that draws are missing from the first day of the request under way.
    void reportMissing(UpdateStep& step) const;
    /// Ends the update without an answer to parse: `message`, the panel cleared, and the draws
    /// of the earlier requests of a series shown.
    void giveUp(UpdateStep& step, const session::Message& message);
    /// The amounts of the update on the step that ends it.
    void reportAmounts(UpdateStep& step) const;

    HttpClient& m_http;
    std::string m_host;
    std::string m_url;
    std::string m_body;
    std::size_t m_bodyLength = 0;
    TransferPanel m_panel;
    int m_updateTicks = 0;
    int m_updatePhase = 0;
    bool m_parseFailed = false;
    int m_newDrawCount = 0;
    std::vector<RequestSpan> m_spans;
    std::size_t m_spanIndex = 0;
    /// Draws appended by the earlier requests of the series.
    int m_seriesNew = 0;
    /// The prize amounts of every answer of this update.
    money::AmountsTally m_amounts;
};

/// "No conectado: ..." ("Error de conexión", warning).
session::Message notConnectedMessage();
/// The results service answered "403 Forbidden": it turns this program away (a web application
/// firewall does so with some clients), so trying again at once would not help. Names the other
/// way to bring the draws in ("Conexión rechazada", warning).
session::Message refusedMessage();
/// "Faltan los sorteos desde el <long date>. ..." ("Sorteos incompletos", warning): a series of
/// requests stopped before it reached today.
session::Message missingDrawsMessage(domain::DayCount from);

} // namespace kalibet::results
