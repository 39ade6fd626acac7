// The two text tables: the shipped files, the lookup and the loader's handling of bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/shell/texts.hpp"

namespace {

using game::idioma_english;
using game::idioma_spanish;
using game::TextTables;
namespace txt = game::txt;

const std::filesystem::path assets{TUMBOLT_ASSET_DIR};

class ShippedTexts : public ::testing::Test {
  protected:
    // A fatal failure in set-up makes the framework skip the test body, so the tests can rely on
    // both languages being loaded.
    void SetUp() override {
        const auto r = texts.cargar_idiomas(assets);
        ASSERT_TRUE(r.ok) << r.error;
    }
    TextTables texts;
};

TEST_F(ShippedTexts, EveryIdHasARealTextInBothLanguages) {
    for (const int lang : {idioma_spanish, idioma_english}) {
        for (int id = 0; id < txt::count; ++id) {
            // The search below looks for a character that is neither a line break mark nor a
            // blank. It also finds none in an empty text, so a failed lookup is caught too.
            const std::string& t = texts.texto_idioma(lang, id);
            // A text made only of line breaks and blanks would draw as nothing.
            EXPECT_NE(t.find_first_not_of("# "), std::string::npos)
                << "language " << lang << ", text " << id << ": \"" << t << "\"";
        }
    }
}

// Compares whole strings, because screens join some of them with values: a prefix that lost its
// closing blank would give "Level3-5". The odd spellings are there so that a tidy-up of the table
// doesn't change what players see.
TEST_F(ShippedTexts, TextsKeepLineBreaksAccentsAndBlanksExactly) {
    struct Case {
        int id;
        const char* es;
        const char* en;
    };
    const Case cases[] = {
        {txt::goal_1_1, "Recoge 15 monedas#en 10 segundos.", "Collect 15 coins#in 10 seconds."},
        // "##" leaves an empty line between the two paragraphs.
        {txt::ending_login_bonus,
         "Si has iniciado sesión,#recibirás 100 Créditos#en tu cuenta de Tolvex.##Además tendrás "
         "ventajas#en futuros juegos de Tolvex.",
         "If you had logged in,#you will receive 100 Credits#in your Tolvex account.##Also you "
         "will get advantages#in future games from Tolvex."},
        // Pieces joined with a number or a name keep their blanks at either end.
        {txt::spend_coins_suffix, " monedas#para desbloquear una nueva#parte del modo campaña?",
         " coins#to unlock a new part#of the campaign mode?"},
        {txt::spend_coins_prefix, "¿Quieres gastar ", "Do you want to spend "},
        {txt::level_prefix, "Nivel ", "Level "},
        {txt::campaign_part_prefix, "Campaña - Parte ", "Campaign - Part "},
        {txt::winner_prefix, "Ganador:#", "Winner:#"},
        {txt::challenge_he, "Él", "He"},
        {txt::ending_congratulations, "¡ENHORABUENA POR TERMINAR#TUMBOLT!",
         "¡CONGRATULATIONS FOR FINISHING#TUMBOLT!"},
        // The game's own spellings stay as they are, double blank and typos included.
        {txt::goal_8_1, "Exprime 5 naranjas#en menos de 35 segundos.",
         "Squeeze  5 oranges#in less than 35 seconds."},
        {txt::goal_6_1, "Deja los diamantes a la derecha#y los rubíes a la izquierda.",
         "Keep diamonds in the right# side and rubies in the left."},
        {txt::stage_brainstorm, "LLuvia de ideas", "Brainstorm"},
        {txt::lan_same_network, "Recuerd que el cliente debe estar en la misma red.",
         "Remember that the client must be in the same network."},
        {txt::bonus_lives_question,
         "Tienes un bonus de 3 vidas.#¿Quieres gastarlo en este combate?##Sólo puedes usarlo "
         "una vez.",
         "You have a 3 lives bonus.#Do you want to use#it in this battle?##It can only be used "
         "once."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts.texto_idioma(idioma_spanish, c.id), c.es) << "text " << c.id;
        EXPECT_EQ(texts.texto_idioma(idioma_english, c.id), c.en) << "text " << c.id;
    }
    // The level button of part 3, level 5.
    EXPECT_EQ(texts.texto_idioma(idioma_english, txt::level_prefix) + "3-5", "Level 3-5");
    EXPECT_EQ(texts.texto_idioma(idioma_spanish, txt::level_prefix) + "3-5", "Nivel 3-5");
}

// Decodes UTF-8 (the loader has already refused anything malformed).
std::u32string decode(const std::string& s) {
    std::u32string out;
    // The first byte tells the length and gives the top bits, and each following byte adds six.
    // For ñ, bytes C3 B1: C3 means two bytes and leaves 3, then 3 x 64 + 49 = 241, which is
    // U+00F1. There is no check for a cut sequence, so the text must be valid.
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The fonts must have a glyph for every letter the texts use. Both the button font and
// DejaVu Sans cover Latin-1 and the common typographic marks, so the texts keep to those.
// Today the tables use, beyond ASCII: ¡ ¿ É á é í ñ ó ú (U+00A1, U+00BF, U+00C9, U+00E1,
// U+00E9, U+00ED, U+00F1, U+00F3, U+00FA).
TEST_F(ShippedTexts, EveryCharacterIsOneTheFontsDraw) {
    const std::set<char32_t> typographic = {
        U'\u2013', U'\u2014',                       // en and em dash
        U'\u2018', U'\u2019', U'\u201C', U'\u201D', // curly quotes
        U'\u2026',                                  // ellipsis
    };
    // Gathered over both languages while the loop checks each character, then used at the end to
    // prove that the Spanish letters were met.
    std::set<char32_t> beyond_ascii;
    for (const int lang : {idioma_spanish, idioma_english}) {
        for (int id = 0; id < txt::count; ++id) {
            for (const char32_t cp : decode(texts.texto_idioma(lang, id))) {
                // The # mark passes as an ordinary character, while a real line break or a tab in
                // a text fails here.
                EXPECT_TRUE(cp >= 0x20 && cp != 0x7F) << "control character in text " << id;
                if (cp < 0x80) continue;
                beyond_ascii.insert(cp);
                // Starting at A1 also leaves out the control codes from 80 to 9F and the no-break
                // space, which is A0.
                const bool latin1 = cp >= 0xA1 && cp <= 0xFF && cp != 0xAD; // no soft hyphen
                EXPECT_TRUE(latin1 || typographic.contains(cp))
                    << "language " << lang << ", text " << id << " uses U+" << std::hex
                    << static_cast<unsigned>(cp);
            }
        }
    }
    // The Spanish letters are really there (a table saved in another encoding would lose them).
    for (const char32_t cp : {U'¡', U'¿', U'á', U'é', U'í', U'ñ', U'ó', U'ú'}) {
        EXPECT_TRUE(beyond_ascii.contains(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

// A lookup has no error result: a bad language, a bad id or a table that was not loaded all give
// an empty text, so screens can draw the answer without checking it.
TEST(TextLookup, OutOfRangeOrUnloadedGivesEmptyText) {
    TextTables empty;
    EXPECT_EQ(empty.texto_idioma(idioma_spanish, txt::main_menu), "");
    EXPECT_FALSE(empty.loaded(idioma_english));

    TextTables texts;
    ASSERT_TRUE(texts.cargar_idiomas(assets).ok);
    EXPECT_EQ(texts.texto_idioma(idioma_english, txt::main_menu), "Main menu");
    EXPECT_EQ(texts.texto_idioma(idioma_spanish, txt::main_menu), "Menú principal");
    // Covers both sides of each range, with the first id past the end among them. The huge
    // language number would overflow an index worked out as language times count, so the language
    // has to be checked by itself first.
    for (const auto& [lang, id] :
         {std::pair{0, -1}, {0, txt::count}, {1, 100000}, {-1, 1}, {2, 1}, {1 << 30, 1}}) {
        EXPECT_EQ(texts.texto_idioma(lang, id), "") << lang << ", " << id;
    }
    // The last id is in range.
    EXPECT_FALSE(texts.texto_idioma(idioma_english, txt::count - 1).empty());
}

// A complete, valid table whose text n is "T<n>", with `edit` applied to one line.
std::string table_text(int edited_id = -1, const std::string& edited_line = "") {
    std::string s = "// a comment\n\n";
    for (int id = 0; id < txt::count; ++id) {
        // The edited line replaces the whole entry, id and tab included, so a case can break any
        // part of it. The default id of -1 matches none and leaves the table valid.
        s += id == edited_id ? edited_line : std::to_string(id) + "\tT" + std::to_string(id);
        s += "\n";
    }
    return s;
}

// The mark at the start and the carriage returns belong to the file and must go, while the blanks
// around text 5 belong to the text and must stay. Trimming the line ends too widely would break
// the second part.
TEST(TextParser, AcceptsByteOrderMarkCrlfAndKeepsBlanks) {
    std::string content = "\xEF\xBB\xBF" + table_text(5, "5\t  two blanks both sides  ");
    std::string crlf;
    for (const char c : content) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    game::TextTable table;
    const auto r = game::parse_text_table(crlf, "x.txt", table);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(table[0], "T0");
    EXPECT_EQ(table[5], "  two blanks both sides  ");
    // The last id, which shows that the table was read to its end.
    EXPECT_EQ(table[311], "T311");
}

TEST(TextParser, RefusesMalformedTablesAndSaysWhere) {
    struct Case {
        std::string content;
        std::string expected; // part of the error
    };
    // Some cases sit close together. 312 is one past the last id and is out of range, but 999999
    // is already refused as a badly formed line. Id 6 counts as a repeat because the line before
    // has it. C3 alone is a cut sequence, and C0 AF is an overlong form of a slash. A left-out id
    // is known only at the end, so that message has no line number.
    const Case cases[] = {
        {table_text(7, "7 no tab"), "bad.txt:10: expected a text id, a tab and the text"},
        {table_text(7, "\tno id"), "bad.txt:10: expected"},
        {table_text(7, "x7\ttext"), "bad.txt:10: expected"},
        {table_text(7, "312\ttext"), "bad.txt:10: text id 312 is out of range"},
        {table_text(7, "999999\ttext"), "bad.txt:10: expected"},
        {table_text(7, "6\tagain"), "bad.txt:10: text id 6 appears twice"},
        {table_text(7, "7\t"), "bad.txt:10: text 7 is empty"},
        {table_text(7, "7\tbad \xC3"), "bad.txt:10: text 7 is not valid UTF-8"},
        {table_text(7, "7\toverlong \xC0\xAF"), "text 7 is not valid UTF-8"},
        {table_text(7, "7\ttab\tinside"), "text 7 holds a control character"},
        {table_text(7, "7\tbell\a"), "text 7 holds a control character"},
        {table_text(7, "// id 7 left out"), "bad.txt: text id 7 is missing"},
        {"", "bad.txt: text id 0 is missing"},
    };
    for (const Case& c : cases) {
        game::TextTable table;
        // A marker that must survive. Most cases fail after several good lines, so the parser may
        // not write into the caller's table until the whole file has been accepted.
        table[0] = "kept";
        const auto r = game::parse_text_table(c.content, "bad.txt", table);
        EXPECT_FALSE(r.ok) << c.expected;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_EQ(table[0], "kept") << "a refused table must not change the old one";
    }
}

class TextFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture don't share a folder.
        dir =
            std::filesystem::temp_directory_path() /
            ("tumbolt_texts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since its clean-up would not have
        // happened.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(TextTables::folder(dir));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const char* name, const std::string& content) const {
        // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file
        // is flushed and closed by the end of the statement, before a loader reads it.
        std::ofstream(TextTables::folder(dir) / name, std::ios::binary) << content;
    }
    std::filesystem::path dir;
};

// The Spanish file is missing and the English one is good. The result as a whole is a failure and
// names only the missing file, but the good table is still usable.
TEST_F(TextFolder, MissingFileIsReportedAndTheOtherLanguageStillLoads) {
    write("en.txt", table_text());
    TextTables texts;
    const auto r = texts.cargar_idiomas(dir);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("es.txt"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("en.txt"), std::string::npos) << r.error;
    EXPECT_FALSE(texts.loaded(idioma_spanish));
    EXPECT_EQ(texts.texto_idioma(idioma_spanish, 3), "");
    EXPECT_EQ(texts.texto_idioma(idioma_english, 3), "T3");
}

TEST_F(TextFolder, BothFilesBadReportsBoth) {
    write("es.txt", table_text(0, "0 missing tab"));
    TextTables texts;
    const auto r = texts.cargar_idiomas(dir);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("es.txt:3:"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("en.txt"), std::string::npos) << r.error;
    EXPECT_EQ(texts.texto_idioma(idioma_english, 0), "");
}

// The second load meets a file that can't be parsed. It must report the failure and leave the
// table from the first load in use, so text 9 still reads "T9".
TEST_F(TextFolder, FailedReloadKeepsTheLoadedTable) {
    write("es.txt", table_text());
    write("en.txt", table_text());
    TextTables texts;
    ASSERT_TRUE(texts.cargar_idiomas(dir).ok);
    write("en.txt", "garbage");
    EXPECT_FALSE(texts.cargar_english(dir).ok);
    EXPECT_EQ(texts.texto_idioma(idioma_english, 9), "T9");
}

} // namespace
