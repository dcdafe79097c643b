#include "resultsfixtures.h"

#include "answers.h"
#include "domain/calendar.h"
#include "realdraws.h"

#include <gtest/gtest.h>

namespace kalibet::testing {

FakeHttp::FakeHttp(results::HttpResponse firstReply)
    : reply(std::move(firstReply))
{}

results::HttpResponse FakeHttp::get(const std::string& url)
{
    asked.push_back(url);
    return reply;
}

namespace {

// The date of query key `key` ("20250120") in `url`.
domain::DayCount queryDate(const std::string& url, const std::string& key)
{
    const std::size_t at = url.find(key + "=");
    EXPECT_NE(at, std::string::npos) << url;
    if (at == std::string::npos) {
        return 0;
    }
    const std::string text = url.substr(at + key.size() + 1, 8);
    return domain::dayCountFromCivil(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                                     std::stoi(text.substr(6, 2)));
}

} // namespace

results::HttpResponse FakeService::get(const std::string& url)
{
    asked.push_back(url);
    if (asked.size() - 1 == failAt) {
        return failure;
    }
    const domain::DayCount first = queryDate(url, "fechaInicioInclusiva");
    const domain::DayCount last = queryDate(url, "fechaFinInclusiva");
    std::vector<storage::DrawRecord> inside;
    for (const storage::DrawRecord& d : draws) {
        if (d.drawDate >= first && d.drawDate <= last) {
            inside.push_back(d);
        }
    }
    return okReply(serviceAnswer(newestFirst(inside)));
}

results::HttpResponse okReply(std::string body)
{
    return {200, "OK", std::move(body), {}};
}

ArchiveFolder::ArchiveFolder(const std::vector<storage::DrawRecord>& oldestFirst)
{
    dir.write(storage::DrawArchive::kFileName, encodeArchive(oldestFirst));
    EXPECT_TRUE(archive.open());
}

std::vector<std::uint8_t> ArchiveFolder::bytes() const
{
    return dir.read(storage::DrawArchive::kFileName);
}

} // namespace kalibet::testing
