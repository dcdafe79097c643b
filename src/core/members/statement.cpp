#include "members/statement.h"

#include "members/sharing.h"
#include "money/eurotext.h"

namespace kalibet::members {

PenaStatement statementOf(const money::PenaMoney& money, const PenaMembers& members)
{
    PenaStatement out;
    if (members.members.empty()) {
        return out;
    }
    out.members.reserve(members.members.size());
    std::vector<Holder> spend;
    for (const Member& m : members.members) {
        MemberStatement s;
        s.member = m;
        for (const Payment& p : members.payments) {
            if (p.memberId == m.id) {
                s.payments.push_back(p);
                s.paidCents += p.cents;
            }
        }
        out.members.push_back(std::move(s));
        spend.push_back({m.shares, m.joined, m.name, m.id, 0});
    }
    std::vector<Holder> prizes = spend;
    std::vector<std::size_t> active;
    active.reserve(members.members.size());
    for (const money::DrawMoney& d : money.draws) {
        active.clear();
        for (std::size_t i = 0; i < members.members.size(); ++i) {
            if (members.members[i].playsOn(d.date)) {
                active.push_back(i);
            }
        }
        if (active.empty()) {
            ++out.unsharedDraws;
            out.unsharedSpentCents += d.spentCents;
            out.unsharedWonCents += d.wonCents;
            continue;
        }
        const std::vector<std::int64_t> spent = shareCents(d.spentCents, spend, active);
        const std::vector<std::int64_t> won = shareCents(d.wonCents, prizes, active);
        for (std::size_t k = 0; k < active.size(); ++k) {
            MemberStatement& s = out.members[active[k]];
            ++s.draws;
            s.spentCents += spent[k];
            s.wonCents += won[k];
            if (d.pending) {
                for (std::size_t c = 0; c < s.pendingBets.size(); ++c) {
                    s.pendingBets[c] += d.pendingBets[c];
                }
            }
        }
    }
    return out;
}

StatementTexts statementTexts(const MemberStatement& statement)
{
    StatementTexts t;
    t.participaciones = std::to_string(statement.member.shares);
    t.desde = dateText(statement.member.joined);
    t.hasta = statement.member.left ? dateText(*statement.member.left) : std::string();
    t.pagado = money::eurosSpain(statement.paidCents);
    t.gasto = money::eurosSpain(statement.spentCents);
    t.premios = money::eurosSpain(statement.wonCents);
    t.balance = money::eurosSpain(statement.balanceCents());
    t.pendientes = money::pendingText(statement.pendingBets);
    return t;
}

} // namespace kalibet::members
