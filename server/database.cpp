/*
 * Wraps one SQLite connection and its prepared statements, throwing DatabaseError when opening,
 * preparing, binding or stepping fails. A Statement is prepared, bound, then stepped, and its
 * columns are meant to be read while step() has just returned true. The connection is opened
 * without SQLite's own mutexes, so callers must keep it to one thread at a time. A Statement
 * refers to its Database and must be destroyed before it.
 */
#include "server/database.hpp"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tbs {
namespace {

// sqlite3_errmsg describes the connection's latest call, so this has to come straight after the
// one that failed.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

} // namespace

Database::Database(const std::string& path) {
    if (path != ":memory:") {
        // The file holds password hashes: only its owner may read it, from its first byte.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // O_NOFOLLOW makes a symbolic link at the end of the path fail here too.
        if (fd < 0) throw DatabaseError("cannot open " + path);
        // The mode passed to open() applies only to a newly created file; fchmod also restricts
        // one that already existed.
        const bool ok = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        if (!ok) throw DatabaseError("cannot restrict " + path);
    }
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even on failure. It holds the message, so that is
        // copied first, and it is closed by hand because the destructor does not run when a
        // constructor throws.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database: " + msg);
    }
    // SQLite keeps this setting per connection, so it is made on every open.
    exec("PRAGMA foreign_keys = ON");
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::exec(std::string_view sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw DatabaseError(msg);
    }
}

std::int64_t Database::last_insert_id() const {
    return sqlite3_last_insert_rowid(db_);
}
// Counts rows of the latest INSERT, UPDATE or DELETE; a SELECT leaves the number as it was. Read
// it before running another change.
int Database::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(Database& db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_,
                           nullptr) != SQLITE_OK)
        fail(db.handle(), "prepare");
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_.handle(), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the argument may be a temporary that is
    // gone before step().
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        fail(db_.handle(), "bind");
    return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail(db_.handle(), "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_.handle(), "step");
}

void Statement::run() {
    while (step()) {
    }
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const {
    // The text call comes first because it may convert the value, and the byte count must be that
    // of the converted text. NULL comes back as an empty string; is_null tells the two apart.
    const auto* p = sqlite3_column_text(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : "";
}

std::string Statement::blob(int column) const {
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, and both become an
    // empty string.
    const void* p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : "";
}

bool Statement::is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

} // namespace tbs
