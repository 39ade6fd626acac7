/*
 * Creates the service's SQLite tables and decides whether a name and password belong to an
 * account. The check goes through its stages with the costly one last: the form of the name, the
 * stored row, the form of the password, the memory of verified pairs, then the slow hash. Only the
 * row lookup takes the database lock.
 */
#include "server/store.hpp"

#include "server/text.hpp"

#include <optional>

namespace tbs {
namespace {

// record: the best time trial in frames, 0 = none. creditos: only stored. bonus_vidas: 1 while
// the one bonus of lives is unspent. Hidden flags hide a finished challenge from one party.
constexpr std::string_view schema = R"sql(
CREATE TABLE IF NOT EXISTS cuentas (
    id INTEGER PRIMARY KEY,
    nombre TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    salt BLOB NOT NULL,
    hash BLOB NOT NULL,
    iteraciones INTEGER NOT NULL,
    record INTEGER NOT NULL DEFAULT 0,
    creditos INTEGER NOT NULL DEFAULT 0,
    estreno_dado INTEGER NOT NULL DEFAULT 0,
    final_dado INTEGER NOT NULL DEFAULT 0,
    bonus_vidas INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS personajes (
    id INTEGER PRIMARY KEY,
    autor INTEGER NOT NULL REFERENCES cuentas(id),
    nombre TEXT NOT NULL,
    face INTEGER NOT NULL, body INTEGER NOT NULL, arms INTEGER NOT NULL,
    bottom INTEGER NOT NULL, legs INTEGER NOT NULL, hands INTEGER NOT NULL,
    shoes INTEGER NOT NULL,
    tags TEXT NOT NULL,
    imagen BLOB NOT NULL,
    likes INTEGER NOT NULL DEFAULT 0,
    descargas INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS likes (
    personaje INTEGER NOT NULL REFERENCES personajes(id) ON DELETE CASCADE,
    cuenta INTEGER NOT NULL REFERENCES cuentas(id),
    PRIMARY KEY (personaje, cuenta)
);
CREATE TABLE IF NOT EXISTS denuncias (
    id INTEGER PRIMARY KEY,
    personaje INTEGER NOT NULL,
    motivo TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS retos (
    id INTEGER PRIMARY KEY,
    creador INTEGER NOT NULL REFERENCES cuentas(id),
    rival INTEGER NOT NULL REFERENCES cuentas(id),
    estado INTEGER NOT NULL DEFAULT 0,
    tiempo1 INTEGER NOT NULL DEFAULT 0,
    tiempo2 INTEGER NOT NULL DEFAULT 0,
    oculto_creador INTEGER NOT NULL DEFAULT 0,
    oculto_rival INTEGER NOT NULL DEFAULT 0
);
)sql";

} // namespace

// The path is read from `config_` because the parameter has been moved from by then. That relies
// on `config_` being declared before `db_` in the class, since members are built in that order.
Store::Store(StoreConfig config) : config_(std::move(config)), db_(config_.db_path) {
    // IF NOT EXISTS keeps the tables of an existing file as they are, so a column added to the
    // schema does not reach them.
    db_.exec(schema);
}

Store::AuthResult Store::authenticate(std::string_view name, std::string_view password) {
    AuthResult r;
    if (!account_token(name, max_nombre)) return r;
    PasswordHash stored;
    // The row is copied out under the lock, and the hashing below works on the copy. NOCASE on the
    // column lets "ANA" find "Ana"; `r.name` takes the stored spelling.
    const bool found = locked([&](Database& db) {
        Statement q(db, "SELECT id, nombre, salt, hash, iteraciones FROM cuentas WHERE nombre = ?");
        q.bind(1, name);
        if (!q.step()) return false;
        r.account = q.integer(0);
        r.name = q.text(1);
        stored.salt = q.blob(2);
        stored.hash = q.blob(3);
        stored.iterations = static_cast<int>(q.integer(4));
        return true;
    });
    if (!found) return r;
    // The account exists from here on, so a failure means a wrong password. `account` and `name`
    // stay filled in that case.
    r.outcome = Auth::bad_password;
    if (!account_token(password, max_password)) return r;
    // A remembered pair keeps its first expiry, so the slow check comes back every few minutes.
    if (verified_.known(r.account, stored.salt, password)) {
        r.outcome = Auth::ok;
    } else if (verify_password(password, stored)) {
        verified_.remember(r.account, stored.salt, password);
        r.outcome = Auth::ok;
    }
    return r;
}

} // namespace tbs
