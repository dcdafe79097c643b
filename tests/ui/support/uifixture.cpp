#include "uifixture.h"

#include "realdraws.h"
#include "results/httpclient.h"
#include "storage/penafile.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QStandardPaths>

namespace kalibet::testing {

namespace {

/// A client for windows that must never reach a network.
class OfflineClient final : public results::HttpClient
{
public:
    results::HttpResponse get(const std::string&) override
    {
        results::HttpResponse r;
        r.error = "sin conexión";
        return r;
    }
};

} // namespace

UiFixture::UiFixture(domain::DayCount today)
    : clock(today)
    , offline(std::make_unique<OfflineClient>())
{
    dir.write("tablas.bin", std::string_view("7\r\n5 aciertos con 1\r\n1\r\n010203040506\r\n"));
}

UiFixture::~UiFixture() = default;

void UiFixture::writeDraws(const std::vector<storage::DrawRecord>& draws) const
{
    dir.write("kalinume.dat", encodeArchive(draws));
}

void UiFixture::writePenas(const std::vector<storage::PenaRecord>& penas) const
{
    dir.write("kaliapu.dat", storage::encodePenas(penas));
}

std::vector<storage::PenaRecord> UiFixture::readPenas() const
{
    storage::PenaFile file(dir.path());
    (void)file.open();
    return file.readAll();
}

ui::Principal& UiFixture::window(results::HttpClient* http, std::string host,
                                 results::HttpClient* files)
{
    principal = std::make_unique<ui::Principal>(
        dir.path(), ui::Services{clock, dialogs, http != nullptr ? *http : *offline,
                                 files != nullptr ? *files : *offline,
                                 host.empty() ? std::string("http://127.0.0.1:9") : host});
    return *principal;
}

DocumentsFolder::DocumentsFolder()
#ifdef _WIN32
    : folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdU16String())
{
    std::filesystem::create_directories(folder);
}

DocumentsFolder::~DocumentsFolder() = default;
#else
    : folder(home / "Mis documentos")
    , previous(qgetenv("XDG_CONFIG_HOME"))
{
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(folder);
    home.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + folder.string() + "\"\n");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
}

DocumentsFolder::~DocumentsFolder()
{
    if (previous.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", previous);
    }
}
#endif

storage::DrawRecord makeDraw(domain::DayCount date, std::array<std::int16_t, 8> numbers)
{
    storage::DrawRecord d;
    d.numbers = numbers;
    d.drawDate = date;
    return d;
}

storage::PenaRecord makeSimplePena(const std::string& name,
                                   const std::vector<std::array<std::int16_t, 6>>& bets,
                                   const std::string& days, domain::DayCount dia1)
{
    storage::PenaRecord p;
    p.Nombre = name;
    p.Diasajugar = days;
    p.Dia1 = dia1;
    p.NumApuestas = static_cast<std::int16_t>(bets.size());
    for (std::size_t b = 0; b < bets.size(); ++b) {
        std::copy(bets[b].begin(), bets[b].end(), p.Apuestas[b].begin());
    }
    return p;
}

storage::PenaRecord makeMultiplePena(const std::string& name, std::int16_t code,
                                     const std::vector<std::int16_t>& numbers,
                                     const std::string& days, domain::DayCount dia1)
{
    storage::PenaRecord p;
    p.Nombre = name;
    p.Diasajugar = days;
    p.Dia1 = dia1;
    p.NumApuestas = code;
    std::copy(numbers.begin(), numbers.end(), p.Apuestas[0].begin());
    return p;
}

QString cellText(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

QColor cellColour(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::ForegroundRole).value<QColor>();
}

} // namespace kalibet::testing
