// The members kept in kalihistoria.db as found at start: any bytes are either members the
// program reads whole, each by the rules (a name it can store, 1..9999 shares, a payment that is
// not 0 of a member of the peña), or a file set aside byte for byte (never half-read) and a new
// history started. Whatever was opened keeps working: a member and a payment are added and read
// back.
#include "fuzzsupport.h"
#include "members/memberbook.h"
#include "money/history.h"

#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    fuzz::clearScratch();
    fuzz::writeScratch(money::MoneyHistory::kFileName, std::span(data, size));
    money::MoneyHistory history(fuzz::scratchFolder());
    const money::HistoryResult opened = history.open();
    if (!opened) {
        fuzz::require(!history.isOpen(), "a refused history is closed");
        return 0;
    }
    const std::string original(reinterpret_cast<const char*>(data), size);
    const auto keptAs = [&](const std::string& name) {
        std::ifstream in(fuzz::scratchFolder() / name, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    if (!opened.setAsideAs.empty()) {
        fuzz::require(keptAs(opened.setAsideAs) == original,
                      "the damaged history is kept as it was");
    }
    std::vector<storage::PenaRecord> penas(2);
    penas[0].Nombre = "Una";
    penas[0].Diasajugar = "Todos";
    penas[0].NumApuestas = 1;
    penas[0].Apuestas[0] = {1, 2, 3, 4, 5, 6};
    penas[0].Dia1 = 45000;
    penas[1] = penas[0];
    penas[1].Apuestas[0] = {7, 8, 9, 10, 11, 12};
    // Tables of the wrong shape make the sync fail and leave the file as it was.
    if (!history.sync(penas, 45001.5)) {
        return 0;
    }
    members::MemberBook book(history);
    std::vector<members::PenaMembers> all;
    const members::Outcome loaded = book.loadAll(penas.size(), all);
    fuzz::require(all.size() == penas.size(), "one entry per peña");
    if (!loaded.setAsideAs.empty()) {
        fuzz::require(opened.setAsideAs.empty() || loaded.setAsideAs != opened.setAsideAs,
                      "a second set-aside file never replaces the first");
        for (const members::PenaMembers& one : all) {
            fuzz::require(one.members.empty() && one.payments.empty(), "nothing half-read");
        }
        if (!history.isOpen() || !history.sync(penas, 45001.5)) {
            return 0;
        }
    } else if (!loaded) {
        return 0;
    }
    for (const members::PenaMembers& one : all) {
        for (const members::Member& m : one.members) {
            fuzz::require(members::checkName(m.name).error.empty(), "every name can be stored");
            fuzz::require(m.shares >= 1 && m.shares <= members::kMaxShares, "shares of 1..9999");
            fuzz::require(!m.left || *m.left >= m.joined, "nobody leaves before he joins");
        }
        for (const members::Payment& p : one.payments) {
            fuzz::require(p.cents != 0, "no payment of 0");
            bool his = false;
            for (const members::Member& m : one.members) {
                his = his || m.id == p.memberId;
            }
            fuzz::require(his, "every payment is of a member of the peña");
        }
    }
    members::Member added;
    added.name = "Fuzz Socio";
    added.joined = 45000;
    const members::Outcome a = book.addMember(2, added);
    if (a) {
        members::Payment p;
        p.memberId = a.id;
        p.date = 45001;
        p.cents = 1250;
        (void)book.addPayment(2, p);
        members::PenaMembers back;
        const members::Outcome again = book.load(2, back);
        if (again && again.setAsideAs.empty()) {
            bool found = false;
            for (const members::Member& m : back.members) {
                found = found || m.name == "Fuzz Socio";
            }
            fuzz::require(found, "the added member reads back");
        }
    }
    return 0;
}
