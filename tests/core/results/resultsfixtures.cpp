#include "resultsfixtures.h"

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
