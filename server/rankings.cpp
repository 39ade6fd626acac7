// The two time-trial rankings: the top ten, and the caller's own place.
#include "game/online/web_wire.hpp"
#include "server/endpoints.hpp"

namespace tbs {
namespace w = game::wire;
namespace {

constexpr std::int64_t filas = 10;

// Accounts with a record, best first; ties go to the older account.
constexpr std::string_view ranked = "SELECT nombre, record FROM cuentas WHERE record > 0 "
                                    "ORDER BY record DESC, id ASC LIMIT ? OFFSET ?";

void add_row(std::string& out, std::int64_t k, std::string_view body) {
    if (!out.empty()) out += w::ranking_separador_filas;
    out += std::to_string(k) + ". ";
    out += body;
}

// Rows `first` + 1 to `first` + `n` of the ranking, without filling empty places.
std::string rows(Database& db, std::int64_t first, std::int64_t n, std::string out = {}) {
    Statement q(db, ranked);
    q.bind(1, n).bind(2, first);
    std::int64_t k = first;
    while (q.step())
        add_row(out, ++k, q.text(0) + " " + normalizar_tiempo(q.integer(1)));
    return out;
}

} // namespace

Reply tmb_ranking1(Store& s, const Form&) {
    return text_reply(s.locked([&](Database& db) {
        std::string out = rows(db, 0, filas);
        Statement c(db, "SELECT count(*) FROM cuentas WHERE record > 0");
        const std::int64_t n = c.step() ? std::min(c.integer(0), filas) : 0;
        for (std::int64_t k = n + 1; k <= filas; ++k)
            add_row(out, k, "---");
        return out;
    }));
}

Reply tmb_ranking2(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!a.ok()) return text_reply(w::reply_not_logged_in);
    return text_reply(s.locked([&](Database& db) {
        Statement me(db, "SELECT record FROM cuentas WHERE id = ?");
        const std::int64_t record = me.bind(1, a.account).step() ? me.integer(0) : 0;
        // An account without a record ranks after every account with one.
        Statement r(db, record > 0 ? "SELECT count(*) FROM cuentas WHERE record > ?1 OR "
                                     "(record = ?1 AND id < ?2)"
                                   : "SELECT count(*) FROM cuentas WHERE record > 0 AND ?1 = ?1 "
                                     "AND ?2 = ?2");
        r.bind(1, record).bind(2, a.account);
        const std::int64_t rank = (r.step() ? r.integer(0) : 0) + 1;
        if (rank <= filas) return std::to_string(rank);
        std::string out = rows(db, rank - filas, filas - 1);
        add_row(out, rank, a.name + " " + (record > 0 ? normalizar_tiempo(record) : "---"));
        return out;
    }));
}

} // namespace tbs
