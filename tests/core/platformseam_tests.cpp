// The platform module's test seam, through which the Windows crash trials stop the process: it
// sees each write, flush, replace and remove, in order, and nothing once it is unset.
#include "platform/files.h"
#include "storage/recordfile.h"
#include "tempdir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kt = kalibet::testing;
namespace platform = kalibet::platform;
using platform::Call;

namespace {

std::vector<Call> g_seen;

platform::CallStop record(Call call)
{
    g_seen.push_back(call);
    return platform::CallStop::No;
}

void neverStop()
{
    std::abort();
}

const platform::CallHook kRecorder{record, neverStop};

/// Sets the recorder for one scope.
class Recording
{
public:
    Recording()
    {
        g_seen.clear();
        platform::setCallHook(&kRecorder);
    }
    ~Recording() { platform::setCallHook(nullptr); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
};

} // namespace

TEST(PlatformSeam, SeesTheAtomicReplaceCallByCall)
{
    const kt::TempDir dir;
    const std::vector<std::uint8_t> content(5000, 7);
    {
        const Recording on;
        ASSERT_TRUE(kalibet::storage::replaceFileAtomically(dir.path() / "a.dat",
                                                            dir.path() / "a.tmp", content));
        EXPECT_EQ(g_seen, (std::vector<Call>{Call::Write, Call::Flush, Call::Replace}));
    }
    {
        // A failed replace (a folder stands where the file goes) removes its temporary file.
        std::filesystem::create_directory(dir.path() / "carpeta");
        std::filesystem::create_directory(dir.path() / "carpeta" / "dentro");
        const Recording on;
        EXPECT_FALSE(kalibet::storage::replaceFileAtomically(dir.path() / "carpeta",
                                                             dir.path() / "b.tmp", content));
        EXPECT_EQ(g_seen,
                  (std::vector<Call>{Call::Write, Call::Flush, Call::Replace, Call::Remove}));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.tmp"));
    }
}

TEST(PlatformSeam, UnsetSeesNothing)
{
    const kt::TempDir dir;
    {
        const Recording on;
    }
    ASSERT_TRUE(kalibet::storage::replaceFileAtomically(dir.path() / "a.dat", dir.path() / "a.tmp",
                                                        std::vector<std::uint8_t>(10, 1)));
    ASSERT_TRUE(kalibet::storage::removeFile(dir.path() / "a.dat"));
    EXPECT_TRUE(g_seen.empty());
}
