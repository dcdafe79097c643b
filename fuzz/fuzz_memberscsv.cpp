// An organiser's list of members read in: any bytes give members that follow the rules, each
// from a line of the file and once per peña, or refusals that name their lines; never both for
// one line.
#include "fuzzsupport.h"
#include "members/memberscsv.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    std::vector<storage::PenaRecord> penas(3);
    penas[0].Nombre = "OFICINA";
    penas[1].Nombre = "BAR";
    penas[2].Nombre = "bar";
    for (storage::PenaRecord& p : penas) {
        p.Dia1 = 45000;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const members::MembersCsv read = members::readMembersCsv(bytes, penas, {});
    if (read.fileError) {
        fuzz::require(read.members.empty() && read.refused.empty(), "a refused file gives nothing");
        return 0;
    }
    std::set<std::size_t> lines;
    for (const members::MemberLine& m : read.members) {
        fuzz::require(m.position == 1, "only OFICINA can be named: the two BAR are the same name");
        fuzz::require(members::checkName(m.member.name).error.empty(), "a name that can be stored");
        fuzz::require(m.member.shares >= 1 && m.member.shares <= members::kMaxShares,
                      "shares of 1..9999");
        fuzz::require(lines.insert(m.line).second, "one member a line");
        for (const members::MemberLine& other : read.members) {
            fuzz::require(&other == &m || !members::sameName(other.member.name, m.member.name),
                          "a name once per peña");
        }
    }
    for (const members::LineRefusal& r : read.refused) {
        fuzz::require(r.line >= 1 && !r.reason.empty(), "a refusal names its line and reason");
        fuzz::require(lines.insert(r.line).second, "a line is taken or refused, once");
    }
    return 0;
}
