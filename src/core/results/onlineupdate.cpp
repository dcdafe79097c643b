#include "results/onlineupdate.h"

#include "domain/text1252.h"
#include "results/downloadcopy.h"
#include "results/requestaddress.h"
#include "results/resultsparse.h"
#include "results/trae.h"
#include "session/session.h"

#include <algorithm>

namespace kalibet::results {

namespace {

// Phases of the update, as the timer steps through them.
constexpr int kRequesting = 2;
constexpr int kWaiting = 3;
constexpr int kParsed = 5;
constexpr int kFinishing = 7;
// The not-connected message comes on this tick when no answer arrived.
constexpr int kGiveUpTick = 5;
// The draw-count slider shows at most this many new draws.
constexpr int kMaxSliderAfterUpdate = 8;

} // namespace

session::Message notConnectedMessage()
{
    return {"No conectado: Compruebe la conexión a internet. Si es correcta, pruebe más tarde ya "
            "que no es posible conectar con el servidor de ONLAE.",
            "Error de conexión", session::Icon::Warning};
}

OnlineUpdate::OnlineUpdate(HttpClient& http, std::string host)
    : m_http(http)
    , m_host(std::move(host))
{}

OnlineUpdate::Start OnlineUpdate::start(const storage::DrawArchive& archive, domain::DayCount today)
{
    Start result;
    m_parseFailed = false;
    if (!archive.clockCheck(today)) {
        result.step.messages.push_back(session::clockMessage());
        result.step.panel = m_panel;
        return result;
    }
    m_url = requestAddress(today, m_host);
    m_body.clear();
    m_bodyLength = 0;
    m_newDrawCount = 0;
    m_updateTicks = 0;
    m_updatePhase = kRequesting;
    m_panel.progress = 1;
    m_panel.label6 = kConnectingText;
    // A new start while an update is waiting issues a new request; no tick runs meanwhile.
    m_panel.timerEnabled = false;
    result.started = true;
    result.step.firstTab = true;
    result.step.panel = m_panel;
    return result;
}

UpdateStep OnlineUpdate::request()
{
    UpdateStep step;
    if (m_updatePhase != kRequesting) {
        step.panel = m_panel;
        return step;
    }
    TraeResult answer = trae(m_http, m_url);
    if (answer.message) {
        step.messages.push_back(*answer.message);
    }
    m_body = std::move(answer.text);
    m_bodyLength = domain::utf8Length(m_body);
    m_panel.label58 = std::to_string(m_bodyLength);
    if (m_bodyLength > kShortestAnswer) {
        m_panel.label6 = kSearchingText;
    }
    m_updatePhase = kWaiting;
    m_panel.timerEnabled = true;
    step.panel = m_panel;
    return step;
}

UpdateStep OnlineUpdate::tick(session::Session& session)
{
    UpdateStep step;
    if (!m_panel.timerEnabled) {
        step.panel = m_panel;
        return step;
    }
    ++m_updateTicks;

    if (m_updateTicks == kGiveUpTick && m_panel.label6 == kConnectingText) {
        step.messages.push_back(notConnectedMessage());
        m_panel.timerEnabled = false;
        m_panel.progress = 0;
        m_panel.label6.clear();
        step.panel = m_panel;
        return step;
    }

    if (m_bodyLength > kShortestAnswer) {
        m_updateTicks = 0;
        m_panel.progress = 2;
        m_updatePhase = kParsed;
        const std::string content = downloadCopyContent(m_body);
        const storage::IoResult saved = saveDownloadCopy(
            session.downloadCopy(), session.pathOf(session::Session::kDownloadCopyName), content);
        if (!saved) {
            // The parse goes on from the answer in memory; the user learns the copy is stale.
            step.messages.push_back(
                session::storageFailureMessage(saved, "guardar la copia de la descarga"));
        }
        m_panel.label6 = kAnalysingText;
        const int year = domain::civilFromDayCount(session.today()).year;
        MergeResult merge = mergeResults(session.archive(), content, m_bodyLength, year);
        m_newDrawCount = merge.newDrawCount;
        m_parseFailed = m_parseFailed || merge.parseFailed;
        if (merge.stopTimer) {
            m_panel.timerEnabled = false;
        }
        step.messages.insert(step.messages.end(), merge.messages.begin(), merge.messages.end());
        step.label59Texts = std::move(merge.label59Texts);
        step.text1 = std::move(merge.text1);
        step.refreshes.drawStatus = merge.drawStatusRefresh;
    }

    // The phase runs 5 -> 6 -> 7 within the tick that parsed.
    if (m_updatePhase == kParsed) {
        m_updatePhase = kParsed + 1;
    }
    if (m_updatePhase == kParsed + 1) {
        m_updatePhase = kFinishing;
    }
    if (m_updatePhase != kFinishing) {
        step.panel = m_panel;
        return step;
    }

    m_panel.progress = 2;
    m_panel.timerEnabled = false;
    if (!m_parseFailed) {
        UpdateRefreshes& r = step.refreshes;
        r.clearPenaFilter = true;
        r.escruta = m_newDrawCount;
        if (m_newDrawCount != 0) {
            r.slider = std::min(m_newDrawCount, kMaxSliderAfterUpdate);
        }
        r.drawStatus = true;
        r.selectDraws = true;
        r.officialReport = true;
        r.describeSelection = true;
        r.idlePicture = true;
    }
    m_panel.label6 = kFinishedText;
    m_panel.progress = 5;
    step.firstTab = true;
    step.panel = m_panel;
    return step;
}

} // namespace kalibet::results
