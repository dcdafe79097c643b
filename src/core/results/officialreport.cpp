#include "results/officialreport.h"

#include "results/downloadcopy.h"
#include "results/filedownload.h"
#include "results/requestaddress.h"
#include "results/resultsparse.h"
#include "results/textscanner.h"
#include "session/session.h"
#include "storage/recordfile.h"

#include <fstream>
#include <system_error>

namespace kalibet::results {

namespace {

// The markers must lie this close together for the data to count as present.
constexpr std::size_t kWindow = 300;

void replaceAll(std::string& text, std::string_view what, std::string_view with)
{
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Distance between the ends of two searches, or nothing when either marker is missing.
std::optional<std::size_t> distance(TextScanner& scan, std::string_view first,
                                    std::string_view second, std::string_view final)
{
    if (!scan.find(first)) {
        return std::nullopt;
    }
    (void)scan.collect(final);
    const std::size_t noted = scan.position();
    if (!scan.find(second)) {
        return std::nullopt;
    }
    (void)scan.collect(final);
    return scan.position() - noted;
}

std::string firstBytes(const std::filesystem::path& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// A PDF document opens with "%PDF"; an error page or junk answered with a 200 does not.
bool startsAsPdf(std::string_view bytes)
{
    return toUpperAscii(bytes.substr(0, 4)) == "%PDF";
}

// What guiauso.id holds for a document: its draw and its address.
std::string documentId(const OfficialReport::DocumentDownload& d)
{
    return serviceDate(d.drawDate) + "\n" + percentEncodeUnsafe(d.url) + "\n";
}

std::string readSmallFile(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > 4096) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (!storage::readWholeFile(path, bytes)) {
        return {};
    }
    return {bytes.begin(), bytes.end()};
}

// The date of the last "fecha_sorteo" that starts before `before` (a position in `copy`).
std::optional<domain::DayCount> lastDateBefore(std::string_view copy, std::size_t before)
{
    TextScanner scan{std::string(copy)};
    std::optional<domain::DayCount> date;
    while (scan.find("fecha_sorteo\"") && scan.position() < before) {
        date = readAnswerDate(scan);
    }
    return date;
}

} // namespace

std::string reportTitle(domain::DayCount newestDate)
{
    // With no draw there is no date to name (day 0 would read as 30 December 1899).
    if (newestDate <= 0) {
        return "-Informe";
    }
    return "-Informe del " + domain::longDateText(newestDate);
}

std::string raros(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code > 32 && code < 123) {
            out += c;
        }
    }
    return out;
}

ReportData readReport(std::string_view copy)
{
    ReportData data;
    TextScanner scan{std::string(copy)};
    const auto breakdown = distance(scan, "escru", "cate", "\"");
    if (!breakdown || *breakdown == 0 || *breakdown >= kWindow) {
        return data;
    }

    scan.rewind();
    std::array<std::string, 5> prizes;
    for (std::string& prize : prizes) {
        (void)scan.find("categoria");
        // The next text value: after the first colon followed by a quotation mark.
        prize = scan.find(":\"") ? raros(scan.collect("\"")) : std::string();
    }
    data.prizes = prizes;

    scan.rewind();
    std::size_t documentsAt = 0;
    {
        TextScanner first{std::string(copy)};
        if (first.find("documentos")) {
            documentsAt = first.position();
        }
    }
    const auto documents = distance(scan, "documentos", "urlContenido", ":");
    if (documents && *documents < kWindow && scan.find("\"")) {
        std::string path = scan.collect("\"");
        replaceAll(path, "\\u00c1", "Á");
        replaceAll(path, "\\u00c9", "É");
        replaceAll(path, "\\/", "/");
        // Only a path on the operator's host: "https://host" + "@elsewhere/..." would not be.
        if (path.starts_with('/')) {
            data.documentPath = std::move(path);
            data.documentDate = lastDateBefore(copy, documentsAt);
        }
    }
    return data;
}

OfficialReport::OfficialReport(HttpClient& files, std::string host)
    : m_files(files)
    , m_host(std::move(host))
{}

ReportView OfficialReport::run(int mode, std::string_view copy, domain::DayCount newestDate,
                               const std::filesystem::path& dataPath, bool pdfViewerAvailable)
{
    ReportView view;
    m_reportUrl.clear();
    view.label8 = reportTitle(newestDate);

    const ReportData data = readReport(copy);
    view.prizes = data.prizes;
    const std::optional<DocumentDownload> target = documentOf(data, newestDate, dataPath);
    if (!target) {
        view.text1 = notAvailableText();
        return view;
    }
    m_reportUrl = target->url;
    view.reportUrl = m_reportUrl;

    if (mode == 0) {
        (void)download(m_files, *target);
        m_reportDownloaded = true;
    }

    // Show the document: only the one guiauso.id names for this draw, whatever was downloaded.
    const bool ours =
        readSmallFile(target->document.parent_path() / kDocumentIdName) == documentId(*target);
    if (!ours || (!m_reportDownloaded && !startsAsPdf(firstBytes(target->document, 4)))) {
        view.text1 = notAvailableText();
        return view;
    }
    if (!pdfViewerAvailable) {
        view.text1 = noReaderText();
        m_readerMissing = true;
        return view;
    }
    view.showDocument = true;
    return view;
}

ReportView OfficialReport::run(int mode, session::Session& session, bool pdfViewerAvailable)
{
    return run(mode, readDownloadCopy(session.pathOf(session::Session::kDownloadCopyName)),
               session.archive().newestDate(), session.dataPath(), pdfViewerAvailable);
}

std::optional<OfficialReport::DocumentDownload>
OfficialReport::documentDownload(std::string_view copy, domain::DayCount newestDate,
                                 const std::filesystem::path& dataPath) const
{
    return documentOf(readReport(copy), newestDate, dataPath);
}

std::optional<OfficialReport::DocumentDownload>
OfficialReport::documentOf(const ReportData& data, domain::DayCount newestDate,
                           const std::filesystem::path& dataPath) const
{
    // No draw, no document; and a document the answer gives for another draw is not this one's.
    if (!data.documentPath || newestDate <= 0 ||
        (data.documentDate && *data.documentDate != newestDate)) {
        return std::nullopt;
    }
    return downloadOf(*data.documentPath, newestDate, dataPath);
}

OfficialReport::DocumentDownload
OfficialReport::downloadOf(const std::string& documentPath, domain::DayCount drawDate,
                           const std::filesystem::path& dataPath) const
{
    return {m_host + documentPath, dataPath / kDocumentName, dataPath / kDocumentTempName,
            drawDate};
}

std::optional<OfficialReport::DocumentDownload>
OfficialReport::documentDownload(session::Session& session) const
{
    return documentDownload(readDownloadCopy(session.pathOf(session::Session::kDownloadCopyName)),
                            session.archive().newestDate(), session.dataPath());
}

bool OfficialReport::download(HttpClient& files, const DocumentDownload& download)
{
    const std::filesystem::path folder = download.document.parent_path();
    const std::filesystem::path id = folder / kDocumentIdName;
    // guiauso.pdf is about to change: until the new one is whole it belongs to no draw.
    std::error_code ec;
    std::filesystem::remove(id, ec);
    if (ec) {
        return false; // left as it is: the old document keeps its draw
    }
    if (!downloadToFile(files, download.url, download.document, download.temporary, startsAsPdf)) {
        return false;
    }
    const std::string text = documentId(download);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    return storage::replaceFileAtomically(id, folder / kDocumentIdTempName, bytes).ok();
}

std::optional<std::string> OfficialReport::text1Clicked() const
{
    if (!m_readerMissing) {
        return std::nullopt;
    }
    return std::string(addresses::kPdfReaderDownload);
}

std::string notAvailableText()
{
    return "\nATENCIÓN:\nLos datos del sorteo aún no están disponibles. Intente más tarde.";
}

std::string noReaderText()
{
    return std::string("\nOPCIÓN NO DISPONIBLE\n\n"
                       "Su ordenador no tiene instalado Adobe Reader para la lectura de archivos "
                       "PDF.\nSi quiere instalarlo y disfrutar de esta opción, vaya a la web ") +
           addresses::kPdfReaderDownload +
           "\n(O haga click AQUÍ para instalarlo)\n\nEs totalmente gratuito. Una vez instalado, "
           "ejecútelo y acepte el contrato de licencia. Después ya podrá utilizar Kalibet con esta "
           "opción activada.";
}

std::string navigationErrorText()
{
    return "No se encuentra conexión a internet.... :(";
}

} // namespace kalibet::results
