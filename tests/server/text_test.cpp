// Form decoding and the small text rules of the service.
#include "server/text.hpp"

#include <gtest/gtest.h>

namespace {

// The tests feed literal strings to the form parser and the text helpers and compare exact
// results, sharing no state.
TEST(ServiceForm, DecodesValuesAndToleratesEmptyPieces) {
    // Challenge creation's body starts with '&'; '+' is a blank; %26 and %3D stay in the value.
    const tbs::Form f = tbs::Form::parse("&user=a%26b%3Dc&pass=x+y&&idj2=7&user=second");
    EXPECT_FALSE(f.malformed());
    EXPECT_EQ(f.text("user"), "a&b=c"); // the first of repeated names wins
    EXPECT_EQ(f.text("pass"), "x y");
    EXPECT_EQ(f.text("idj2"), "7");
    EXPECT_FALSE(f.has("missing"));
    EXPECT_EQ(tbs::Form::parse("name=Jos%C3%A9").text("name"), "José");
}

TEST(ServiceForm, BrokenEscapesAndBadUtf8AreMalformed) {
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "f" + std::to_string(i) + "=1&";
    // The last body has 40 well-formed fields, so their number alone makes it malformed. Among the
    // others, %C0%AF is an overlong form and %ED%A0%80 a surrogate, both barred in UTF-8.
    for (const std::string body :
         {"a=%4", "a=%zz", "a=%C3", "a=%C0%AF", "a=%ED%A0%80", "a=%FF", many.c_str()}) {
        SCOPED_TRACE(body);
        EXPECT_TRUE(tbs::Form::parse(body).malformed());
    }
}

TEST(ServiceText, SeparatorsStrippedAndLikePatternsLiteral) {
    // The blank is kept, and it also ends the \x7f escape, which would otherwise take in the f.
    EXPECT_EQ(tbs::strip_separators("a$b#c|d;e\x01\x7f f"), "abcde f");
    EXPECT_EQ(tbs::like_substring("50%_a\\"), "%50\\%\\_a\\\\%");
    // The limit counts characters, not bytes: these three take five bytes.
    EXPECT_EQ(tbs::utf8_prefix("ñañaña", 3), "ñañ");
}

TEST(ServiceText, NormalizarTiempo) {
    struct Caso {
        std::int64_t frames;
        const char* text;
    };
    // 3930 is 1 x 3600 + 5 x 60 + 30, and the last 30 becomes 30 x 0.4 = 12; 59 gives 23.6, cut to
    // 23.
    for (const Caso& c : {Caso{0, "0:00:00"}, Caso{59, "0:00:23"}, Caso{60, "0:01:00"},
                          Caso{3600, "1:00:00"}, Caso{3930, "1:05:12"}, Caso{7199, "1:59:23"}})
        EXPECT_EQ(tbs::normalizar_tiempo(c.frames), c.text) << c.frames;
}

TEST(ServiceText, AccountTokens) {
    EXPECT_TRUE(tbs::account_token("a-b_c.D9", 20));
    EXPECT_FALSE(tbs::account_token("", 20));
    EXPECT_FALSE(tbs::account_token("has space", 20));
    EXPECT_FALSE(tbs::account_token("ñ", 20));
    EXPECT_FALSE(tbs::account_token(std::string(21, 'a'), 20));
}

} // namespace
