/*
 * Turns rows of the globals table into printed text and into fields of a state hash. Visiting a
 * row's member pointer picks the append or add overload for the value's type, so a type held by
 * the table needs a match in both sets. Secret rows are turned away in global_text and
 * hash_globals before their value is read.
 */
#include "game/shell/global_fields.hpp"

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace game {

namespace {

void append(std::string& out, int v) {
    out += std::to_string(v);
}

void append(std::string& out, double v) {
    if (v == 0) v = 0; // no "-0"
    char buf[64];
    // Writes the shortest digits that read back as the same double, whatever the locale: 0.1 stays
    // 0.1. That is at most 24 characters, so the buffer cannot run out.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void append(std::string& out, const std::string& s) {
    for (char c : s) {
        // Plain char may be signed: the UTF-8 byte 0xC3 would then be -61 and pass for a control
        // character below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else
            out += c;
    }
}

// Inner arrays are joined with ',' whatever sep is: {{1,2},{3,4}} with ';' gives 1,2;3,4.
template <class T, std::size_t N>
void append(std::string& out, const std::array<T, N>& a, char sep) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i) out += sep;
        if constexpr (std::is_arithmetic_v<T>)
            append(out, a[i]);
        else
            append(out, a[i], ',');
    }
}

void append(std::string& out, const PartInts& a) {
    append(out, a, ',');
}
void append(std::string& out, const PartLevelInts& a) {
    append(out, a, ';');
}

void add(tb::StateHasher& h, std::string_view name, int v) {
    h.field(name, v);
}
void add(tb::StateHasher& h, std::string_view name, double v) {
    h.field(name, v);
}
void add(tb::StateHasher& h, std::string_view name, const std::string& v) {
    h.field(name, std::string_view(v));
}
template <class T, std::size_t N>
void add(tb::StateHasher& h, std::string_view name, const std::array<T, N>& a) {
    for (const T& v : a)
        add(h, name, v); // every slot under the global's name
}

} // namespace

const GlobalField* find_global_field(std::string_view name) {
    for (const GlobalField& f : global_fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::string global_text(const Global& g, const GlobalField& field) {
    if (field.use == GlobalUse::secret) return "(hidden)";
    std::string out;
    std::visit([&](auto member) { append(out, g.*member); }, field.member);
    return out;
}

std::optional<std::string> global_text(const Global& g, std::string_view name) {
    const GlobalField* f = find_global_field(name);
    if (!f) return std::nullopt;
    return global_text(g, *f);
}

void hash_globals(const Global& g, tb::StateHasher& h) {
    visit_globals(g, [&](const GlobalField& field, const auto& value) {
        if (field.use != GlobalUse::secret) add(h, field.name, value);
    });
}

} // namespace game
