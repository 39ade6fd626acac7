// The table of globals by name: it names every member of `Global` (read from global.hpp's own
// declarations, so a global added there without a row fails here), every row reaches its own
// global, values print as one line each, and the game's state hash covers them all but secrets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/global_fields.hpp"
#include "tests/support/game_harness.hpp"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The last identifier of `s` ("std::array<int, 8> dinero " gives "dinero").
std::string last_identifier(const std::string& s) {
    std::smatch m;
    static const std::regex ident(R"(([A-Za-z_]\w*)\s*$)");
    return std::regex_search(s, m, ident) ? m[1].str() : std::string();
}

/// The data members a struct body declares, in order: statements ending in ';' at the body's
/// own level, functions (anything with a parenthesis) left out, `int a = 1, b;` giving a and b.
std::vector<std::string> members_of(const std::string& body) {
    std::vector<std::string> statements;
    std::string stmt;
    int depth = 0;
    for (char c : body) {
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0 && stmt.find('(') != std::string::npos) {
            stmt.clear(); // the end of an inline function's body
            continue;
        }
        if (c == ';' && depth == 0) {
            statements.push_back(stmt);
            stmt.clear();
            continue;
        }
        stmt += c;
    }
    std::vector<std::string> names;
    static const std::regex label(R"(^\s*(public|private|protected)\s*:)");
    for (std::string st : statements) {
        st = std::regex_replace(st, label, "");
        if (st.find('(') != std::string::npos || st.find("using ") != std::string::npos) continue;
        // Declarators split at commas outside <>, {}, []; each cut at its initialiser.
        int d = 0;
        std::string cur;
        auto declarator = [&] {
            int dd = 0;
            std::size_t cut = cur.size();
            for (std::size_t k = 0; k < cur.size(); ++k) {
                const char ch = cur[k];
                if (ch == '<' || ch == '[') ++dd;
                if (ch == '>' || ch == ']') --dd;
                if (dd == 0 && (ch == '=' || ch == '{')) {
                    cut = k;
                    break;
                }
            }
            if (auto n = last_identifier(cur.substr(0, cut)); !n.empty()) names.push_back(n);
            cur.clear();
        };
        for (char ch : st) {
            if (ch == '<' || ch == '{' || ch == '[') ++d;
            if (ch == '>' || ch == '}' || ch == ']') --d;
            if (ch == ',' && d == 0) {
                declarator();
                continue;
            }
            cur += ch;
        }
        declarator();
    }
    return names;
}

struct Declared {
    std::vector<std::string> members; // every struct of the file, in file order
    std::vector<std::string> structs;
    std::vector<std::string> global_bases;
};

Declared parse_global_header() {
    std::string text = read_text(std::string(TUMBOLT_SOURCE_DIR) + "/game/shell/global.hpp");
    text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), "");
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), "");
    Declared out;
    static const std::regex head(R"(struct\s+(\w+)\s*(:[^;{]*)?\{)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        out.structs.push_back(m[1].str());
        if (m[1].str() == "Global") {
            std::string bases = m[2].str();
            static const std::regex base(R"((\w+)\s*(,|$))");
            for (auto b = std::sregex_iterator(bases.begin(), bases.end(), base);
                 b != std::sregex_iterator(); ++b)
                out.global_bases.push_back((*b)[1].str());
        }
        // The body up to the matching brace.
        std::size_t i = static_cast<std::size_t>(m.position(0) + m.length(0));
        int depth = 1;
        std::string body;
        for (; i < text.size(); ++i) {
            if (text[i] == '{') ++depth;
            if (text[i] == '}' && --depth == 0) break;
            body += text[i];
        }
        for (auto& n : members_of(body))
            out.members.push_back(n);
    }
    return out;
}

TEST(GlobalFields, TheTableNamesEveryMemberOfGlobalInDeclarationOrder) {
    const Declared d = parse_global_header();
    ASSERT_GT(d.members.size(), 100U) << "global.hpp was not read";
    // Every base of Global is declared in global.hpp, so the members read above are all of them.
    for (const auto& b : d.global_bases)
        EXPECT_NE(std::find(d.structs.begin(), d.structs.end(), b), d.structs.end()) << b;
    EXPECT_EQ(d.global_bases.size() + 1, d.structs.size())
        << "a struct in global.hpp Global does not derive from";

    std::vector<std::string> want;
    for (const auto& n : d.members)
        // A cache of asset ids and the LAN request buffer (bytes in flight): left out on purpose.
        if (n != "widget_assets" && n != "online_Buffer") want.push_back(n);
    std::vector<std::string> table;
    for (const auto& f : game::global_fields)
        table.emplace_back(f.name);
    EXPECT_EQ(table, want);
}

TEST(GlobalFields, TheMemberReaderSeesEveryFormOfDeclaration) {
    const auto names = members_of(R"(
        int a = 0, b = -1;
        std::array<std::array<int, x>, y> c{};
        std::string d, e;
        double f = 2; int g;
        [[nodiscard]] int& h() { return g; }
        const int& i() const;
        public: W j;)");
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "j"}));
}

/// Changes one value so that it differs from what it was.
void nudge(int& v) {
    v += 7;
}
void nudge(double& v) {
    v += 0.5;
}
void nudge(std::string& v) {
    v += "x";
}
template <class T, std::size_t N> void nudge(std::array<T, N>& a) {
    nudge(a[N - 1]);
}

std::uint64_t hash_of(const game::Global& g) {
    tb::StateHasher h;
    game::hash_globals(g, h);
    return h.value();
}

// Each row changed through the table changes that global's text and no other's, and the hash
// unless the row is secret; so no two rows reach the same global and none is left unhashed.
TEST(GlobalFields, EachRowReachesItsOwnGlobalAndTheHashSeesIt) {
    const game::Global base;
    std::vector<std::string> before;
    for (const auto& f : game::global_fields)
        before.push_back(game::global_text(base, f));

    for (std::size_t n = 0; n < game::global_fields.size(); ++n) {
        const auto& row = game::global_fields[n];
        game::Global g;
        std::visit([&](auto member) { nudge(g.*member); }, row.member);
        for (std::size_t k = 0; k < game::global_fields.size(); ++k) {
            const bool changed = game::global_text(g, game::global_fields[k]) != before[k];
            EXPECT_EQ(changed, k == n && row.use != game::GlobalUse::secret)
                << "nudging " << row.name << ", reading " << game::global_fields[k].name;
        }
        EXPECT_EQ(hash_of(g) != hash_of(base), row.use != game::GlobalUse::secret) << row.name;
    }
}

TEST(GlobalFields, ValuesPrintAsOneLineEach) {
    game::Global g;
    g.dinero = 250;
    g.sensibilidad_dedo_tactil = 0.1;
    g.bg_x_menu = -0.0;
    g.first_time_mundo_aventura[1] = 1;
    g.aventura_nivel_superado[0][2] = 1;
    g.aventura_nivel_superado[1][0] = 3;
    g.cuenta_nombre = "ana\nidioma=1\\";
    g.cuenta_password = "hunter2";
    g.archivo_player1 = std::string("a\x01", 2);

    EXPECT_EQ(game::global_text(g, "dinero"), "250");
    EXPECT_EQ(game::global_text(g, "game_width"), "1072");
    EXPECT_EQ(game::global_text(g, "version_actual"), "1.3");
    EXPECT_EQ(game::global_text(g, "sensibilidad_dedo_tactil"), "0.1");
    EXPECT_EQ(game::global_text(g, "bg_x_menu"), "0");
    EXPECT_EQ(game::global_text(g, "publicidad_id"), "");
    std::string parts = "0,1";
    for (int i = 2; i < game::part_slots; ++i)
        parts += ",0";
    EXPECT_EQ(game::global_text(g, "first_time_mundo_aventura"), parts);
    const std::string superado = *game::global_text(g, "aventura_nivel_superado");
    EXPECT_EQ(superado.substr(0, 32), "0,0,1,0,0,0,0,0;3,0,0,0,0,0,0,0;");
    EXPECT_EQ(std::count(superado.begin(), superado.end(), ';'), game::part_slots - 1);
    EXPECT_EQ(game::global_text(g, "cuenta_nombre"), "ana\\nidioma=1\\\\")
        << "a typed line break stays in its line";
    EXPECT_EQ(game::global_text(g, "archivo_player1"), "a\\x01");
    EXPECT_EQ(game::global_text(g, "cuenta_password"), "(hidden)");
    EXPECT_EQ(game::global_text(g, "registro_temp_pass"), "(hidden)");
    EXPECT_EQ(game::global_text(g, "widget_assets"), std::nullopt);
    EXPECT_EQ(game::global_text(g, "nope"), std::nullopt);
}

// A password never reaches the hash's replay trail, where values are kept as text.
TEST(GlobalFields, TheHashTrailNamesTheGlobalsAndKeepsNoPassword) {
    game::Global g;
    g.cuenta_password = "hunter2";
    g.registro_temp_pass = "hunter3";
    tb::StateHasher h;
    tb::StateHasher::Record trail;
    h.record_into(&trail);
    game::hash_globals(g, h);
    bool saw_dinero = false;
    for (const auto& [name, value] : trail) {
        EXPECT_EQ(value.find("hunter"), std::string::npos) << name;
        saw_dinero |= name == "dinero" && value == "0";
    }
    EXPECT_TRUE(saw_dinero);
}

TEST(GlobalFields, TheGamesStateHashCoversItsGlobals) {
    tbtest::GameHarness h;
    const std::uint64_t before = h.world().state_hash();
    h.game->global.idioma = 1;
    EXPECT_NE(h.world().state_hash(), before);
    h.game->global.idioma = 0;
    EXPECT_EQ(h.world().state_hash(), before);
    h.game->global.cuenta_nombre = "ana";
    EXPECT_NE(h.world().state_hash(), before) << "text by content";
}

} // namespace
