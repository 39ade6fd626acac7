// The character gallery: upload, list, picture, likes, downloads, reports and deletion.
#include "game/online/web_wire.hpp"
#include "server/endpoints.hpp"

#include <optional>
#include <vector>

namespace tbs {
namespace w = game::wire;
namespace {

constexpr std::size_t max_png = 1024 * 1024;
constexpr std::int64_t max_color = 16777215;
constexpr std::size_t max_motivo = 500;
constexpr std::int64_t max_npers = 10;
constexpr std::int64_t default_npers = 5;
// With max_npers this keeps the offset page * npers at or below 1000000, far from overflow.
constexpr std::int64_t max_page = 100000;

constexpr std::string_view magic = "#TUMBOLT CHARACTER#";
constexpr std::string_view name_key = "#NAME=";
constexpr std::string_view end_key = "#END#";
// The colour lines in file order; parsed from the end, so the name may hold anything.
constexpr std::array<std::string_view, 7> color_keys{
    "#FACE=", "#BODY=", "#ARMS=", "#BOTTOM=", "#LEGS=", "#HANDS=", "#SHOES="};

struct Ficha {
    std::string nombre;
    // Follows the order of color_keys, which is also the order of the colour columns in the
    // upload's INSERT.
    std::array<std::int64_t, 7> colores{};
    std::string tags; // each followed by '|'
};

// Splits at the last separador_tags, checks that the head starts with the magic and #NAME= and
// ends with #END#, then peels the colours off its end. From
// Rex#FACE=1#BODY=2#ARMS=3#BOTTOM=4#LEGS=5#HANDS=6#SHOES=7 the first pass reads 7 and leaves the
// text up to #HANDS=6; the last pass leaves Rex. A missing key, an unreadable colour or one above
// max_color makes the whole result nullopt.
std::optional<Ficha> parse_data(std::string_view data) {
    const std::size_t sep = data.rfind(w::separador_tags);
    if (sep == std::string_view::npos) return std::nullopt;
    std::string_view head = data.substr(0, sep);
    std::string_view tail = data.substr(sep + w::separador_tags.size());
    if (!head.starts_with(magic)) return std::nullopt;
    head.remove_prefix(magic.size());
    if (!head.starts_with(name_key) || !head.ends_with(end_key)) return std::nullopt;
    head.remove_prefix(name_key.size());
    head.remove_suffix(end_key.size());
    Ficha f;
    for (int i = 6; i >= 0; --i) {
        const std::size_t at = head.rfind(color_keys[static_cast<std::size_t>(i)]);
        if (at == std::string_view::npos) return std::nullopt;
        const auto c =
            parse_decimal(head.substr(at + color_keys[static_cast<std::size_t>(i)].size()));
        if (!c || *c > max_color) return std::nullopt;
        f.colores[static_cast<std::size_t>(i)] = *c;
        // Cutting here makes the next number end where this key began, and forces the keys into
        // the order of color_keys.
        head = head.substr(0, at);
    }
    f.nombre = strip_separators(head);
    // Tags are handled more leniently than colours: empty ones are skipped without counting, and
    // those after the first max_tags are dropped, not refused. So a||b becomes a|b|.
    int n = 0;
    while (!tail.empty() && n < w::max_tags) {
        const std::size_t bar = tail.find(w::galeria_separador_tags);
        const std::string tag = strip_separators(tail.substr(0, bar));
        tail = bar == std::string_view::npos ? std::string_view{} : tail.substr(bar + 1);
        if (tag.empty()) continue;
        f.tags += tag;
        f.tags += w::galeria_separador_tags;
        ++n;
    }
    return f;
}

// Three decimal digits per byte, each at most 255.
std::optional<std::string> parse_surface(std::string_view s) {
    // Checking the length first lets the inner loop read three characters at a time without a
    // bounds test.
    if (s.empty() || s.size() % 3 != 0 || s.size() > 3 * max_png) return std::nullopt;
    std::string bytes;
    bytes.reserve(s.size() / 3);
    for (std::size_t i = 0; i < s.size(); i += 3) {
        int v = 0;
        for (std::size_t k = i; k < i + 3; ++k) {
            if (s[k] < '0' || s[k] > '9') return std::nullopt;
            // 137080078071 gives the bytes 137, 80, 78 and 71; values from 256 to 999 are refused
            // below, as they do not fit a byte.
            v = v * 10 + (s[k] - '0');
        }
        if (v > 255) return std::nullopt;
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// Big-endian, as PNG stores its numbers: 0, 0, 1, 0 gives 256. The cast keeps a byte of 128 or
// more from being sign-extended into the higher bits. The caller must make sure that four bytes
// exist from `at` on.
std::uint32_t be32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = at; i < at + 4; ++i)
        v = v << 8 | static_cast<unsigned char>(b[i]);
    return v;
}

// A PNG whose first chunk is the header of a 128 x 256 picture.
bool doodle_png(std::string_view b) {
    static constexpr std::string_view signature{"\x89PNG\r\n\x1a\n", 8};
    // The size test has to come before the reads, which go up to byte 23: chunk length at 8, type
    // at 12, width at 16, height at 20.
    return b.size() >= 24 && b.size() <= max_png && b.starts_with(signature) && be32(b, 8) == 13 &&
           b.substr(12, 4) == "IHDR" && be32(b, 16) == 128 && be32(b, 20) == 256;
}

std::optional<std::int64_t> skin_id(const Form& f, std::string_view field) {
    return parse_decimal(f.text(field));
}

bool skin_exists(Database& db, std::int64_t id) {
    Statement q(db, "SELECT 1 FROM personajes WHERE id = ?");
    return q.bind(1, id).step();
}

// ORDER BY clauses by the list's `order`; fixed text, never built from input.
constexpr std::array<std::string_view, 5> list_orders{
    "p.likes DESC, p.id DESC",     // 0 best rated
    "p.descargas DESC, p.id DESC", // 1 most downloaded
    "p.id DESC",                   // 2 newest
    "p.id DESC",                   // 3 own uploads, newest first
    "p.id DESC",                   // 4 the header button's order: newest
};

} // namespace

// Checks the account first, then decodes picture and data before entering the locked call, so a
// refused upload adds no character and megabytes are not decoded under the lock.
Reply tmb_galeria_upload(Store& s, const Form& f) {
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!a.ok())
        return text_reply(a.outcome == Store::Auth::no_user ? w::reply_wrong_username
                                                            : w::reply_wrong_password);
    const auto png = parse_surface(f.text("surface"));
    if (!png || !doodle_png(*png)) return text_reply(w::reply_error);
    const auto ficha = parse_data(f.text("data"));
    if (!ficha) return text_reply(w::reply_error);
    s.locked([&](Database& db) {
        Statement q(db, "INSERT INTO personajes (autor, nombre, face, body, arms, bottom, legs, "
                        "hands, shoes, tags, imagen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Parameters 1 and 2 are author and name, 3 to 9 the seven colours, 10 the tags and 11 the
        // picture, bound as a blob because it may contain zero bytes.
        q.bind(1, a.account).bind(2, ficha->nombre);
        for (int i = 0; i < 7; ++i)
            q.bind(3 + i, ficha->colores[static_cast<std::size_t>(i)]);
        q.bind(10, ficha->tags).bind_blob(11, *png).run();
    });
    return text_reply(w::reply_good);
}

Reply tmb_galeria(Store& s, const Form& f) {
    // An order that is missing, unreadable or outside 0 to 4 becomes 4, which keeps the index
    // within list_orders.
    const std::int64_t order = parse_decimal(f.text("order")).value_or(4);
    const std::size_t order_index = order >= 0 && order <= 4 ? static_cast<std::size_t>(order) : 4;
    std::int64_t npers = parse_decimal(f.text("npers")).value_or(default_npers);
    if (npers < 1 || npers > max_npers) npers = default_npers;
    const std::int64_t page = std::min(parse_decimal(f.text("page")).value_or(0), max_page);
    std::int64_t own = 0;
    if (order_index == 3) {
        const auto a = s.authenticate(f.text("user"), f.text("pass"));
        // The same answer as for a list without rows.
        if (!a.ok()) return text_reply(w::galeria_fin);
        own = a.account;
    }
    const std::string_view search = f.text("search");
    // One statement covers all orders: an empty search switches off the name and tag filter, and
    // own = 0 the author filter. Only the ORDER BY text is appended, because SQL cannot take sort
    // columns as bound parameters.
    std::string sql = "SELECT p.id, p.nombre, p.face, p.body, p.arms, p.bottom, p.legs, p.hands, "
                      "p.shoes, p.likes, p.descargas, p.tags, c.nombre FROM personajes p "
                      "JOIN cuentas c ON c.id = p.autor WHERE (?1 = '' OR p.nombre LIKE ?2 "
                      "ESCAPE '\\' OR c.nombre LIKE ?2 ESCAPE '\\' OR p.tags LIKE ?2 ESCAPE '\\') "
                      "AND (?3 = 0 OR p.autor = ?3) ORDER BY ";
    sql += list_orders[order_index];
    // With npers 5 and page 2 the limit is 6 and the offset 10, so rows 11 to 16 come back, and
    // row 16 is also the first of page 3.
    sql += " LIMIT ?4 OFFSET ?5";
    std::string out = s.locked([&](Database& db) {
        Statement q(db, sql);
        q.bind(1, search).bind(2, like_substring(search)).bind(3, own);
        // One record beyond the page tells the game that a next page exists.
        q.bind(4, npers + 1).bind(5, page * npers);
        std::string text;
        while (q.step()) {
            text += std::to_string(q.integer(0)) + w::galeria_separador_campos + q.text(1);
            for (int c = 2; c <= 8; ++c)
                text += w::galeria_separador_campos + std::to_string(q.integer(c));
            text += w::galeria_separador_campos;
            text += '0'; // not read by the game
            text += w::galeria_separador_campos + std::to_string(q.integer(9));
            text += w::galeria_separador_campos + std::to_string(q.integer(10));
            text += w::galeria_separador_campos + q.text(11);
            text += w::galeria_separador_campos + q.text(12);
            text += w::galeria_separador_registros;
        }
        return text;
    });
    out += w::galeria_fin;
    return text_reply(out);
}

Reply galeria_imagen(Store& s, std::int64_t id) {
    // nullopt stands for a missing row and becomes the 404; the bytes are copied out inside the
    // locked call and handed on after it.
    std::optional<std::string> png = s.locked([&](Database& db) -> std::optional<std::string> {
        Statement q(db, "SELECT imagen FROM personajes WHERE id = ?");
        if (!q.bind(1, id).step()) return std::nullopt;
        return q.blob(0);
    });
    if (!png) return Reply{404, "Not found", "text/plain; charset=utf-8"};
    return Reply{200, std::move(*png), "image/png"};
}

// A bad id, a failed login and a character not yet liked all give the same reply_no.
Reply tmb_galeria_get_like(Store& s, const Form& f) {
    const auto id = skin_id(f, "idskin");
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!id || !a.ok()) return text_reply(w::reply_no);
    const bool liked = s.locked([&](Database& db) {
        Statement q(db, "SELECT 1 FROM likes WHERE personaje = ? AND cuenta = ?");
        return q.bind(1, *id).bind(2, a.account).step();
    });
    return text_reply(liked ? w::reply_good : w::reply_no);
}

// Despite its name it returns no id: it answers reply_good when the caller is the author of the
// character and reply_no otherwise, a failed login or an unknown character included.
Reply tmb_get_user_id(Store& s, const Form& f) {
    const auto id = skin_id(f, "skin");
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!id || !a.ok()) return text_reply(w::reply_no);
    const bool own = s.locked([&](Database& db) {
        Statement q(db, "SELECT 1 FROM personajes WHERE id = ? AND autor = ?");
        return q.bind(1, *id).bind(2, a.account).step();
    });
    return text_reply(own ? w::reply_good : w::reply_no);
}

Reply tmb_galeria_set_down(Store& s, const Form& f) {
    const auto id = skin_id(f, "idskin");
    if (!id) return text_reply(w::reply_error);
    const bool counted = s.locked([&](Database& db) {
        Statement q(db, "UPDATE personajes SET descargas = descargas + 1 WHERE id = ?");
        q.bind(1, *id).run();
        // The UPDATE changes one row when the id exists and none otherwise, so no separate lookup
        // is needed.
        return db.changes() == 1;
    });
    return text_reply(counted ? w::reply_good : w::reply_error);
}

Reply tmb_galeria_like(Store& s, const Form& f) {
    const auto id = skin_id(f, "idskin");
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!id || !a.ok()) return text_reply(w::reply_error);
    const bool counted = s.locked([&](Database& db) {
        if (!skin_exists(db, *id)) return false;
        // Groups the new row and the counter, so that the likes column keeps in step with the
        // likes table.
        Transaction t(db);
        Statement q(db, "INSERT OR IGNORE INTO likes (personaje, cuenta) VALUES (?, ?)");
        q.bind(1, *id).bind(2, a.account).run();
        // Zero changes means this account had already liked the character, so the counter must not
        // move. This has to be read before the UPDATE below, which sets changes() anew.
        if (db.changes() != 1) return false;
        Statement u(db, "UPDATE personajes SET likes = likes + 1 WHERE id = ?");
        u.bind(1, *id).run();
        t.commit();
        return true;
    });
    return text_reply(counted ? w::reply_good : w::reply_error);
}

Reply tmb_galeria_report(Store& s, const Form& f) {
    const auto id = skin_id(f, "idskin");
    // A longer reason is cut, not refused; an empty one is refused below.
    const std::string motivo{utf8_prefix(f.text("motivo"), max_motivo)};
    if (!id || motivo.empty()) return text_reply(w::reply_error);
    const bool stored = s.locked([&](Database& db) {
        if (!skin_exists(db, *id)) return false;
        Statement q(db, "INSERT INTO denuncias (personaje, motivo) VALUES (?, ?)");
        q.bind(1, *id).bind(2, motivo).run();
        return true;
    });
    return text_reply(stored ? w::reply_good : w::reply_error);
}

Reply tmb_galeria_delete(Store& s, const Form& f) {
    const auto id = skin_id(f, "skinid");
    const auto a = s.authenticate(f.text("user"), f.text("pass"));
    if (!id || !a.ok()) return text_reply(w::reply_error);
    const bool deleted = s.locked([&](Database& db) {
        // The author in the WHERE makes the ownership check and the removal one step: someone
        // else's character or an unknown id deletes nothing and gives reply_error.
        Statement q(db, "DELETE FROM personajes WHERE id = ? AND autor = ?");
        q.bind(1, *id).bind(2, a.account).run();
        return db.changes() == 1;
    });
    return text_reply(deleted ? w::reply_good : w::reply_error);
}

} // namespace tbs
