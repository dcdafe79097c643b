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
// The status of an answer that turns us away.
constexpr int kForbidden = 403;
// The draw-count slider shows at most this many new draws.
constexpr int kMaxSliderAfterUpdate = 8;

} // namespace

session::Message notConnectedMessage()
{
    return {"No conectado: Compruebe la conexión a internet. Si es correcta, pruebe más tarde ya "
            "que no es posible conectar con el servidor de ONLAE.",
            "Error de conexión", session::Icon::Warning};
}

session::Message refusedMessage()
{
    return {"El servicio de resultados ha rechazado la conexión (403 - Forbidden): no atiende "
            "las peticiones de este programa en este momento. Pruebe más tarde, o cargue los "
            "sorteos de un archivo con \"Importar sorteos (CSV)...\" del menú General.",
            "Conexión rechazada", session::Icon::Warning};
}

session::Message missingDrawsMessage(domain::DayCount from)
{
    return {
        "Faltan los sorteos desde el " + domain::longDateText(from) +
            ". Vuelva a bajar los sorteos nuevos más tarde para completarlos, o cárguelos de un "
            "archivo con \"Importar sorteos (CSV)...\" del menú General.",
        "Sorteos incompletos", session::Icon::Warning};
}

OnlineUpdate::OnlineUpdate(HttpClient& http, std::string host)
    : m_http(http)
    , m_host(std::move(host))
{}

std::string OnlineUpdate::statusText(const char* text) const
{
    if (m_spans.size() <= 1) {
        return text;
    }
    return std::string(text) + " (" + std::to_string(m_spanIndex + 1) + " de " +
           std::to_string(m_spans.size()) + ")";
}

void OnlineUpdate::refreshAfter(UpdateStep& step, int newDrawCount)
{
    UpdateRefreshes& r = step.refreshes;
    r.clearPenaFilter = true;
    r.escruta = newDrawCount;
    if (newDrawCount != 0) {
        r.slider = std::min(newDrawCount, kMaxSliderAfterUpdate);
    }
    r.drawStatus = true;
    r.selectDraws = true;
    r.officialReport = true;
    r.describeSelection = true;
    r.idlePicture = true;
}

void OnlineUpdate::reportMissing(UpdateStep& step) const
{
    if (m_spans.size() <= 1) {
        return; // a single request that fails leaves no hole: the archive is just not up to date
    }
    const domain::DayCount from = m_spans[m_spanIndex].first;
    step.missingFrom = from;
    step.messages.push_back(missingDrawsMessage(from));
}

void OnlineUpdate::giveUp(UpdateStep& step, const session::Message& message)
{
    step.messages.push_back(message);
    m_panel.timerEnabled = false;
    m_panel.progress = 0;
    m_panel.label6.clear();
    reportMissing(step);
    reportAmounts(step);
    if (m_seriesNew > 0) {
        // The draws of the earlier requests are in: the views show them.
        m_newDrawCount = m_seriesNew;
        refreshAfter(step, m_newDrawCount);
    }
    step.panel = m_panel;
}

void OnlineUpdate::reportAmounts(UpdateStep& step) const
{
    step.amounts = m_amounts;
    step.amountsNote = money::amountsSummaryText(m_amounts);
    // Told once, when the update ends, for every answer of it.
    if (!m_amounts.disagreeing.empty()) {
        step.messages.push_back(money::disagreeingDrawsMessage(m_amounts.disagreeing));
    }
}

OnlineUpdate::Start OnlineUpdate::start(const storage::DrawArchive& archive, domain::DayCount today)
{
    Start result;
    m_parseFailed = false;
    if (!archive.clockCheck(today)) {
        result.step.messages.push_back(session::clockMessage());
        result.step.panel = m_panel;
        return result;
    }
    m_spans = requestSpans(archive.newestDate(), today);
    m_seriesNew = 0;
    m_amounts = {};
    m_newDrawCount = 0;
    m_updateTicks = 0;
    // A new start while an update is waiting issues a new request.
    requestSpan(0);
    result.started = true;
    result.step.firstTab = true;
    result.step.panel = m_panel;
    return result;
}

void OnlineUpdate::requestSpan(std::size_t index)
{
    m_spanIndex = index;
    m_url = requestAddress(m_spans[m_spanIndex], m_host);
    m_body.clear();
    m_bodyLength = 0;
    m_updatePhase = kRequesting;
    m_panel.progress = 1;
    m_panel.label6 = statusText(kConnectingText);
    // No tick runs while the request is under way.
    m_panel.timerEnabled = false;
}

UpdateStep OnlineUpdate::request()
{
    UpdateStep step;
    if (m_updatePhase != kRequesting) {
        step.panel = m_panel;
        return step;
    }
    TraeResult answer = trae(m_http, m_url);
    if (answer.status == kForbidden) {
        m_body.clear();
        m_bodyLength = 0;
        m_panel.label58 = "0";
        m_updatePhase = kWaiting;
        giveUp(step, refusedMessage());
        return step;
    }
    if (answer.message) {
        step.messages.push_back(*answer.message);
    }
    m_body = std::move(answer.text);
    m_bodyLength = domain::utf8Length(m_body);
    m_panel.label58 = std::to_string(m_bodyLength);
    if (m_bodyLength > kShortestAnswer) {
        m_panel.label6 = statusText(kSearchingText);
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

    // Label6 still reads "CONECTANDO AL SERVIDOR" exactly when no answer came.
    if (m_updateTicks == kGiveUpTick && m_bodyLength <= kShortestAnswer) {
        giveUp(step, notConnectedMessage());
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
        m_panel.label6 = statusText(kAnalysingText);
        const int year = domain::civilFromDayCount(session.today()).year;
        MergeResult merge = mergeResults(session.archive(), content, year);
        // The prize amounts of the answer's draws; amounts that cannot be read never hold back
        // the draws themselves.
        const money::AmountsTally amounts =
            money::keepAnswerAmounts(session.amounts(), session.archive().draws(), m_body,
                                     static_cast<std::size_t>(merge.appended));
        m_amounts += amounts;
        if (!amounts.io) {
            step.messages.push_back(money::amountsWriteFailedMessage(amounts.io));
        }
        step.amounts = m_amounts;
        // Label59 counts the draws of the whole series.
        for (std::size_t i = 1; i <= merge.label59Texts.size(); ++i) {
            step.label59Texts.push_back(newDrawsText(static_cast<std::size_t>(m_seriesNew) + i));
        }

        if (merge.complete && m_spanIndex + 1 < m_spans.size()) {
            // On to the next span of the series; "no new draws" in one span says nothing yet.
            m_seriesNew += merge.appended;
            requestSpan(m_spanIndex + 1);
            step.requestNext = true;
            step.refreshes.drawStatus = true;
            step.panel = m_panel;
            return step;
        }

        if (m_seriesNew == 0) {
            m_newDrawCount = merge.newDrawCount;
            m_parseFailed = m_parseFailed || merge.parseFailed;
            if (merge.stopTimer) {
                m_panel.timerEnabled = false;
            }
            step.messages.insert(step.messages.end(), merge.messages.begin(), merge.messages.end());
        } else {
            // The earlier requests appended draws: whatever this answer brought, they are shown.
            m_newDrawCount = m_seriesNew + merge.appended;
            if (!merge.complete || merge.appended > 0) {
                step.messages.insert(step.messages.end(), merge.messages.begin(),
                                     merge.messages.end());
            }
        }
        if (!merge.complete) {
            reportMissing(step);
        }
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
        refreshAfter(step, m_newDrawCount);
    }
    reportAmounts(step);
    m_panel.label6 = kFinishedText;
    m_panel.progress = 5;
    step.firstTab = true;
    step.panel = m_panel;
    return step;
}

} // namespace kalibet::results
