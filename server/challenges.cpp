// Time-trial challenges between two accounts, and the rival search. The creator plays first:
// state 0 waits for the creator's run, 1 for the rival's answer, 2 is finished.
#include "game/online/web_wire.hpp"
#include "server/endpoints.hpp"

namespace tbs {
namespace w = game::wire;
namespace {

constexpr std::size_t min_busqueda = 2;
constexpr std::int64_t max_usuarios = 20;
constexpr std::int64_t max_tiempo = 60LL * 60 * 60 * 24;

// The end mark is added even when there are no entries, so an empty list is the mark alone.
std::string list_end(std::string entries) {
    entries += w::retos_fin;
    return entries;
}

// Fields are separated, but entries are terminated: "7", "rival", "900" gives two field separators
// and then one entry separator, after the last entry too.
void add_entry(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) out += w::retos_separador_campos;
        out += f;
        first = false;
    }
    out += w::retos_separador_entradas;
}

// One of the three challenge lists of the caller; `sql` selects id, rival name and two values
// with ?1 the caller's id. `fields` of 3 drops the fourth column.
Reply challenge_list(Store& s, const Form& f, std::string_view sql, int fields) {
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    // A failed login looks like an empty list to the client, not like an error.
    if (!a.ok()) return text_reply(w::retos_fin);
    return text_reply(list_end(s.locked([&](Database& db) {
        Statement q(db, sql);
        q.bind(1, a.account);
        std::string out;
        while (q.step()) {
            // A query used with 3 fields selects only three columns, so column 3 must not be read
            // for it.
            if (fields == 4)
                add_entry(out, {std::to_string(q.integer(0)), q.text(1),
                                std::to_string(q.integer(2)), std::to_string(q.integer(3))});
            else
                add_entry(out,
                          {std::to_string(q.integer(0)), q.text(1), std::to_string(q.integer(2))});
        }
        return out;
    })));
}

// A turn's time: only the party whose turn it is, in the state that expects it.
Reply post_turn(Store& s, const Form& f, bool answer) {
    const auto id = parse_decimal(f.text("id"));
    const auto tiempo = parse_decimal(f.text("record"));
    if (!id || !tiempo || *tiempo > max_tiempo) return text_reply(w::reply_error);
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!a.ok()) return text_reply(w::reply_error);
    const bool stored = s.locked([&](Database& db) {
        // The WHERE clause carries all the rules: right challenge, right player, right state. Time
        // and state change together, so a turn cannot be posted twice. For example, the creator
        // posts 900 (tiempo1 = 900, estado 0 to 1), then the rival posts 850 (tiempo2 = 850,
        // estado 1 to 2).
        Statement q(db, answer ? "UPDATE retos SET tiempo2 = ?1, estado = 2 "
                                 "WHERE id = ?2 AND rival = ?3 AND estado = 1"
                               : "UPDATE retos SET tiempo1 = ?1, estado = 1 "
                                 "WHERE id = ?2 AND creador = ?3 AND estado = 0");
        q.bind(1, *tiempo).bind(2, *id).bind(3, a.account).run();
        // No changed row means an unknown id, the wrong player or the wrong state; the caller gets
        // the same error word for each.
        return db.changes() == 1;
    });
    return text_reply(stored ? w::reply_correcto : w::reply_error);
}

} // namespace

Reply tmb_read_users(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!a.ok()) return text_reply(w::retos_fin);
    const std::string_view name = f.text("name");
    if (utf8_length(name) < min_busqueda) return text_reply(w::reply_be_more_precise);
    return text_reply(list_end(s.locked([&](Database& db) {
        // The C++ literal '\\' reaches SQLite as one backslash, the character that makes a
        // following % or _ in the pattern literal. The caller's own account is left out, and at
        // most 20 names come back.
        Statement q(db, "SELECT nombre, id FROM cuentas WHERE nombre LIKE ? ESCAPE '\\' "
                        "AND id <> ? ORDER BY nombre LIMIT ?");
        q.bind(1, like_substring(name)).bind(2, a.account).bind(3, max_usuarios);
        std::string out;
        while (q.step())
            add_entry(out, {q.text(0), std::to_string(q.integer(1))});
        return out;
    })));
}

Reply tmb_crear_reto(Store& s, const Form& f) {
    if (!f.has("user") || !f.has("pass") || !f.has("idj2"))
        return text_reply(w::reply_faltan_datos);
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    const auto rival = parse_decimal(f.text("idj2"));
    // Nobody can challenge their own account, which would make one player both parties of the row.
    if (!a.ok() || !rival || *rival == a.account) return text_reply(w::reply_error);
    const bool created = s.locked([&](Database& db) {
        // An unknown rival id is turned into the error word here, before anything is inserted.
        Statement r(db, "SELECT 1 FROM cuentas WHERE id = ?");
        if (!r.bind(1, *rival).step()) return false;
        // Only the two parties are given; state, times and hidden flags come from the table's
        // defaults.
        Statement q(db, "INSERT INTO retos (creador, rival) VALUES (?, ?)");
        q.bind(1, a.account).bind(2, *rival).run();
        return true;
    });
    return text_reply(created ? w::reply_correcto_creado : w::reply_error);
}

// Finished challenges as the caller sees them: own time first, the other's second, and the other's
// name from the join. With 900 for the creator and 850 for the rival, the creator reads 900, 850
// and the rival 850, 900. Results the caller has hidden are left out.
Reply tmb_buscar_retos_end(Store& s, const Form& f) {
    return challenge_list(
        s, f,
        "SELECT r.id, c.nombre, CASE WHEN r.creador = ?1 THEN r.tiempo1 ELSE r.tiempo2 END, "
        "CASE WHEN r.creador = ?1 THEN r.tiempo2 ELSE r.tiempo1 END FROM retos r "
        "JOIN cuentas c ON c.id = CASE WHEN r.creador = ?1 THEN r.rival ELSE r.creador END "
        "WHERE r.estado = 2 AND ((r.creador = ?1 AND r.oculto_creador = 0) OR "
        "(r.rival = ?1 AND r.oculto_rival = 0)) ORDER BY r.id",
        4);
}

// Covers both cases where the caller must play: as creator in state 0, where the name shown is the
// rival's, and as rival in state 1, where it is the creator's. The estado column tells the client
// which case it is.
Reply tmb_buscar_retos_tuturno(Store& s, const Form& f) {
    return challenge_list(s, f,
                          "SELECT r.id, c.nombre, r.estado, r.tiempo1 FROM retos r "
                          "JOIN cuentas c ON c.id = CASE WHEN r.estado = 0 THEN r.rival "
                          "ELSE r.creador END WHERE (r.estado = 0 AND r.creador = ?1) OR "
                          "(r.estado = 1 AND r.rival = ?1) ORDER BY r.id",
                          4);
}

// Challenges the caller created and has already played, waiting for the rival. A rival sees
// nothing of a challenge in state 0, since none of the three lists returns it to them.
Reply tmb_buscar_retos_suturno(Store& s, const Form& f) {
    return challenge_list(s, f,
                          "SELECT r.id, c.nombre, r.tiempo1 FROM retos r JOIN cuentas c "
                          "ON c.id = r.rival WHERE r.estado = 1 AND r.creador = ?1 ORDER BY r.id",
                          3);
}

// The creator's run, which moves state 0 to 1.
Reply tmb_reto_tuturno(Store& s, const Form& f) {
    return post_turn(s, f, false);
}
// The rival's answer, which moves state 1 to 2.
Reply tmb_reto_suturno(Store& s, const Form& f) {
    return post_turn(s, f, true);
}

Reply tmb_reto_destruirlo(Store& s, const Form& f) {
    const auto id = parse_decimal(f.text("id"));
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!id || !a.ok()) return text_reply(w::reply_error);
    // Each party hides the finished result for themselves; the row goes once both have.
    const bool hidden = s.locked([&](Database& db) {
        // Hiding and deleting take effect together; returning before commit() makes the
        // Transaction's destructor roll back.
        Transaction t(db);
        // Each CASE sets the caller's own flag and keeps the other. If the creator hides first,
        // oculto_creador becomes 1 and the DELETE below matches nothing; when the rival follows,
        // both are 1 and the row goes. Hiding the same result twice matches no row and gives the
        // error word.
        Statement q(db, "UPDATE retos SET oculto_creador = CASE WHEN creador = ?2 THEN 1 ELSE "
                        "oculto_creador END, oculto_rival = CASE WHEN rival = ?2 THEN 1 ELSE "
                        "oculto_rival END WHERE id = ?1 AND estado = 2 AND ((creador = ?2 AND "
                        "oculto_creador = 0) OR (rival = ?2 AND oculto_rival = 0))");
        q.bind(1, *id).bind(2, a.account).run();
        if (db.changes() != 1) return false;
        Statement d(db,
                    "DELETE FROM retos WHERE id = ? AND oculto_creador = 1 AND oculto_rival = 1");
        d.bind(1, *id).run();
        t.commit();
        return true;
    });
    return text_reply(hidden ? w::reply_correcto : w::reply_error);
}

} // namespace tbs
