// Accounts, the time-trial record, the completion and bonus gifts, and the version text.
#include "game/online/web_wire.hpp"
#include "server/endpoints.hpp"

namespace tbs {
namespace w = game::wire;
namespace {

constexpr std::size_t max_email = 254;
// Each gift is paid at most once per account, guarded by its own flag column (estreno_dado,
// final_dado).
constexpr std::int64_t creditos_estreno = 20;
constexpr std::int64_t creditos_final = 100;
// Longest time-trial record accepted, in frames (a whole day of play).
constexpr std::int64_t max_record = 60LL * 60 * 60 * 24;

// One '@' with text on both sides, no blanks or control characters.
bool valid_email(std::string_view e) {
    if (e.empty() || e.size() > max_email) return false;
    const std::size_t at = e.find('@');
    // "@b" fails with at == 0 and "a@" fails with at + 1 == size() == 2, while "a@b" passes.
    if (at == std::string_view::npos || at == 0 || at + 1 == e.size()) return false;
    if (e.find('@', at + 1) != std::string_view::npos) return false;
    for (const char ch : e) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // non-ASCII text would be refused as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The refusal words of the login-style endpoints.
Reply refusal(Store::Auth a) {
    // Callers have already ruled out success, so every outcome other than no_user reads as a wrong
    // password.
    return text_reply(a == Store::Auth::no_user ? w::reply_wrong_username
                                                : w::reply_wrong_password);
}

} // namespace

// Registers an account in four steps: check the input, look for duplicates, hash, then look again
// and insert. The name is tested before the email, so when both are taken the reply is about the
// name.
Reply procesar_cuenta(Store& s, const Form& f) {
    const std::string_view nombre = f.text("nombre");
    const std::string_view password = f.text("password");
    const std::string_view email = f.text("email");
    if (!account_token(nombre, max_nombre) || !account_token(password, max_password) ||
        !valid_email(email))
        return text_reply(w::reply_datos_prohibidos);
    // Returns the refusal word, or an empty view when both name and email are free.
    auto taken = [&](Database& db) -> std::string_view {
        Statement n(db, "SELECT 1 FROM cuentas WHERE nombre = ?");
        if (n.bind(1, nombre).step()) return w::reply_nombre_repetido;
        Statement e(db, "SELECT 1 FROM cuentas WHERE email = ?");
        if (e.bind(1, email).step()) return w::reply_correo_repetido;
        return {};
    };
    // Refusing at this point spares the cost of hashing for a name or email already in use.
    if (const std::string_view word = s.locked(taken); !word.empty()) return text_reply(word);
    // Hash outside the lock, then check again: another registration may have come meanwhile.
    const PasswordHash h = hash_password(password, s.config().hash_iterations);
    // The second check and the insert share one locked call, so no other registration can slip in
    // between them.
    return text_reply(s.locked([&](Database& db) -> std::string_view {
        if (const std::string_view word = taken(db); !word.empty()) return word;
        Statement q(db, "INSERT INTO cuentas (nombre, email, salt, hash, iteraciones) "
                        "VALUES (?, ?, ?, ?, ?)");
        q.bind(1, nombre).bind(2, email).bind_blob(3, h.salt).bind_blob(4, h.hash);
        q.bind(5, h.iterations).run();
        return w::reply_registrado;
    }));
}

// Replies with the stored record as decimal text. When `estrenar` is "1", the first gift is paid
// before the record is read.
Reply tmb_record(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("name"), f.text("password"));
    if (!a.ok()) return refusal(a.outcome);
    const bool estrenar = f.text("estrenar") == "1";
    const std::int64_t record = s.locked([&](Database& db) {
        if (estrenar) {
            // Credit and flag change in a single UPDATE: the first request takes estreno_dado from
            // 0 to 1 and adds 20, and a repeat matches no row and adds nothing.
            Statement g(db, "UPDATE cuentas SET creditos = creditos + ?, estreno_dado = 1 "
                            "WHERE id = ? AND estreno_dado = 0");
            g.bind(1, creditos_estreno).bind(2, a.account).run();
        }
        Statement q(db, "SELECT record FROM cuentas WHERE id = ?");
        return q.bind(1, a.account).step() ? q.integer(0) : 0;
    });
    return text_reply(std::to_string(record));
}

Reply tmb_record2(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("name"), f.text("password"));
    if (!a.ok()) return refusal(a.outcome);
    const auto record = parse_decimal(f.text("record"));
    // The limit is 60 * 60 * 60 * 24 = 5184000 frames; that value is still accepted, 5184001 is
    // not.
    if (!record || *record > max_record) return text_reply(w::reply_error);
    s.locked([&](Database& db) {
        // With two arguments, SQLite's max() is a plain function, so the record never goes down: a
        // stored 900 stays 900 when 700 arrives and becomes 1200 when 1200 arrives.
        Statement q(db, "UPDATE cuentas SET record = max(record, ?) WHERE id = ?");
        q.bind(1, *record).bind(2, a.account).run();
    });
    return text_reply(w::reply_success);
}

Reply tmb_finished(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("name"), f.text("password"));
    if (!a.ok()) return refusal(a.outcome);
    s.locked([&](Database& db) {
        // Works like the first gift, so the client may report completion again: it still gets
        // success, but the 100 credits are added once.
        Statement g(db, "UPDATE cuentas SET creditos = creditos + ?, final_dado = 1 "
                        "WHERE id = ? AND final_dado = 0");
        g.bind(1, creditos_final).bind(2, a.account).run();
    });
    return text_reply(w::reply_success);
}

// Only asks whether the bonus is still there; tmb_gastar_bonus_vidas is what uses it up.
Reply tmb_bonus_vidas(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("name"), f.text("password"));
    if (!a.ok()) return refusal(a.outcome);
    const bool unspent = s.locked([&](Database& db) {
        Statement q(db, "SELECT bonus_vidas FROM cuentas WHERE id = ?");
        return q.bind(1, a.account).step() && q.integer(0) == 1;
    });
    return text_reply(unspent ? w::reply_success : std::string_view{"Spent."});
}

Reply tmb_gastar_bonus_vidas(Store& s, const Form& f) {
    // The login fields are "user" and "pass" here, not "name" and "password", and a failed login
    // gets the general error word.
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!a.ok()) return text_reply(w::reply_error);
    const bool spent = s.locked([&](Database& db) {
        // Test and spend are one statement, so of two requests the first changes one row and the
        // second finds bonus_vidas at 0, changes none and gets the error word.
        Statement q(db, "UPDATE cuentas SET bonus_vidas = 0 WHERE id = ? AND bonus_vidas = 1");
        q.bind(1, a.account).run();
        return db.changes() == 1;
    });
    return text_reply(spent ? w::reply_good : w::reply_error);
}

Reply tmb_get_version(Store& s, const Form&) {
    return text_reply(s.config().version_text);
}

} // namespace tbs
