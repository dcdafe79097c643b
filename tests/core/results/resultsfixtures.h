#pragma once

#include "results/httpclient.h"
#include "storage/drawarchive.h"
#include "tempdir.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kalibet::testing {

/// Answers every GET with `reply` and records the addresses asked.
class FakeHttp final : public results::HttpClient
{
public:
    /// The default reply is "no answer came" (status 0).
    explicit FakeHttp(results::HttpResponse firstReply = {});

    results::HttpResponse reply;
    std::vector<std::string> asked;

    results::HttpResponse get(const std::string& url) override;
};

/// Stands in for the results service: answers each request with the draws of `draws` dated from
/// its fechaInicioInclusiva to its fechaFinInclusiva, newest first, in the service's shape.
class FakeService final : public results::HttpClient
{
public:
    /// Oldest first.
    std::vector<storage::DrawRecord> draws;
    std::vector<std::string> asked;
    /// The request (counting from 0) that gets `failure` instead.
    std::size_t failAt = static_cast<std::size_t>(-1);
    results::HttpResponse failure;

    results::HttpResponse get(const std::string& url) override;
};

/// A status 200 answer with this body.
results::HttpResponse okReply(std::string body);

/// A temporary data folder holding kalinume.dat with these draws, opened as the archive.
struct ArchiveFolder
{
    TempDir dir;
    storage::DrawArchive archive{dir.path()};

    explicit ArchiveFolder(const std::vector<storage::DrawRecord>& oldestFirst);
    /// The bytes of kalinume.dat as they are on disk now.
    std::vector<std::uint8_t> bytes() const;
};

} // namespace kalibet::testing
