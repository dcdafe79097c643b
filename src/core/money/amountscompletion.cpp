#include "money/amountscompletion.h"

#include "money/answeramounts.h"
#include "results/onlineupdate.h"
#include "results/resultsparse.h"
#include "results/trae.h"

#include <algorithm>

namespace kalibet::money {

std::optional<domain::DayCount> oldestCreation(std::span<const storage::PenaRecord> penas)
{
    std::optional<domain::DayCount> oldest;
    for (const storage::PenaRecord& p : penas) {
        if (!oldest || p.Dia1 < *oldest) {
            oldest = p.Dia1;
        }
    }
    return oldest;
}

std::vector<results::RequestSpan> missingAmountSpans(std::span<const storage::DrawRecord> draws,
                                                     const PrizeAmountsFile& amounts,
                                                     domain::DayCount since, domain::DayCount today)
{
    std::vector<domain::DayCount> missing;
    for (const storage::DrawRecord& d : draws) {
        if (d.drawDate >= since && d.drawDate <= today && amounts.find(d.drawDate) == nullptr) {
            missing.push_back(d.drawDate);
        }
    }
    std::sort(missing.begin(), missing.end());
    std::vector<results::RequestSpan> spans;
    for (const domain::DayCount day : missing) {
        if (!spans.empty() && day <= spans.back().last) {
            continue;
        }
        spans.push_back({day, std::min(today, day + kDaysPerAmountsRequest - 1)});
    }
    return spans;
}

AmountsCompletion::AmountsCompletion(results::HttpClient& http, std::string host)
    : m_http(http)
    , m_host(std::move(host))
{}

bool AmountsCompletion::start(std::span<const storage::DrawRecord> draws,
                              const PrizeAmountsFile& amounts,
                              std::span<const storage::PenaRecord> penas, domain::DayCount today)
{
    m_spans.clear();
    m_done = 0;
    m_failed = false;
    m_tally = {};
    const auto since = oldestCreation(penas);
    if (!since) {
        return false;
    }
    m_spans = missingAmountSpans(draws, amounts, *since, today);
    return !m_spans.empty();
}

AmountsCompletion::Step AmountsCompletion::next(std::span<const storage::DrawRecord> draws,
                                                PrizeAmountsFile& amounts)
{
    std::optional<results::TraeResult> answer = request();
    if (!answer) {
        return {};
    }
    return keep(std::move(*answer), draws, amounts);
}

std::optional<results::TraeResult> AmountsCompletion::request() const
{
    if (finished()) {
        return std::nullopt;
    }
    return results::trae(m_http, results::requestAddress(m_spans[m_done], m_host));
}

AmountsCompletion::Step AmountsCompletion::keep(results::TraeResult answer,
                                                std::span<const storage::DrawRecord> draws,
                                                PrizeAmountsFile& amounts)
{
    Step step;
    if (finished()) {
        return step;
    }
    if (answer.message) {
        step.messages.push_back(*answer.message);
    }
    if (answer.text.size() <= results::kShortestAnswer) {
        // As the update: an answer this short is no answer.
        if (!answer.message) {
            step.messages.push_back(results::notConnectedMessage());
        }
        m_failed = true;
        return step;
    }
    const AmountsTally tally = keepAnswerAmounts(amounts, draws, answer.text, 0);
    if (tally.unreadable || !tally.io) {
        m_tally += tally;
        m_failed = true;
        step.messages.push_back(tally.unreadable ? unreadableAnswerMessage()
                                                 : amountsWriteFailedMessage(tally.io));
        return step;
    }
    m_tally += tally;
    ++m_done;
    step.ok = true;
    return step;
}

session::Message AmountsCompletion::summary() const
{
    std::string text = "Importes de premios guardados de " + std::to_string(m_tally.kept) +
                       (m_tally.kept == 1 ? " sorteo." : " sorteos.");
    if (const auto note = amountsSummaryText(m_tally)) {
        text += "\n" + *note;
    }
    if (m_failed && m_done < m_spans.size()) {
        text += "\nFaltan los importes desde el " + domain::longDateText(m_spans[m_done].first) +
                ". Vuelva a intentarlo más tarde.";
    }
    return {text, kCompletionTitle, m_failed ? session::Icon::Warning : session::Icon::Information};
}

session::Message unreadableAnswerMessage()
{
    return {"El servicio de resultados no ha contestado con una lista de sorteos: no se han "
            "podido leer los importes de premios. Pruebe más tarde.",
            kCompletionTitle, session::Icon::Warning};
}

session::Message nothingToCompleteMessage()
{
    return {"No hay sorteos sin importe de premios desde la creación de las peñas.",
            kCompletionTitle, session::Icon::Information};
}

} // namespace kalibet::money
