// The gallery over HTTP: upload checks, the list form, pictures, search, paging, likes and
// deletion.
#include "server/database.hpp"
#include "server/service.hpp"
#include "tests/support/service_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tbtest::ServiceFixture;

// Bytes that start like a PNG of w x h, padded to `size` bytes.
std::string png(std::uint32_t w, std::uint32_t h, std::size_t size = 64) {
    // The length is given explicitly, as it must be for the later piece that contains zero bytes,
    // where a plain C string would stop at the first one.
    std::string b("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its integers with the highest byte first: 128 goes out as 00 00 00 80.
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    // 13 is the length of the IHDR data: 4 bytes of width, 4 of height and the 5 bytes appended
    // last.
    be32(13);
    b += "IHDR";
    be32(w);
    be32(h);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    // The header takes 29 bytes, so the default size adds 35 of filler. Filler depends on
    // position, which lets a shifted or cut copy be noticed. A size under 29 does not shorten the
    // header.
    for (std::size_t i = b.size(); i < size; ++i)
        b.push_back(static_cast<char>(i * 7));
    return b;
}

// Encodes each byte as three decimal digits, the form the upload's surface field takes: 'P', which
// is 80, becomes "080". The text is therefore three times as long as the picture.
std::string surface_of(std::string_view bytes) {
    std::string s;
    char buf[4];
    for (const char c : bytes) {
        // The step through unsigned char matters where char is signed: 0x89 would otherwise turn
        // into a huge number instead of 137. Four bytes of buffer hold three digits and the
        // terminator.
        std::snprintf(buf, sizeof buf, "%03u",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        s += buf;
    }
    return s;
}

// Name and tags go in unescaped so that tests can plant separators inside them. The face colour is
// a parameter so that one colour can be made invalid while the rest stay good.
std::string data_of(std::string_view name, std::string_view tags, std::string_view face = "255") {
    return "#TUMBOLT CHARACTER##NAME=" + std::string(name) + "#FACE=" + std::string(face) +
           "#BODY=2#ARMS=3#BOTTOM=4#LEGS=5#HANDS=6#SHOES=16777215#END#@@TAGS@#" + std::string(tags);
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Running one step past the last character emits the final piece as well. Empty pieces are
    // kept, so "a||b" gives three parts and an empty text gives one; field positions stay fixed
    // even when a field is empty.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

// Tests upload pictures as alice or bob, then read them back through the list, whose records are
// separated by '#' and their fields by '$'. The ids found there feed the like, download, report
// and delete requests. The helpers return raw replies, and split, names and first_id pick them
// apart.
class Gallery : public ::testing::Test {
  protected:
    ServiceFixture svc;
    void SetUp() override {
        ASSERT_EQ(svc.registrar("alice", "pa"), "Gracias por registrarte.");
        ASSERT_EQ(svc.registrar("bob", "pb"), "Gracias por registrarte.");
    }
    std::string upload(std::string_view surface, std::string_view data,
                       std::string_view user = "alice", std::string_view pass = "pa") {
        return svc.form(2, "/tmb_galeriaUpload.php",
                        {{"surface", surface}, {"data", data}, {"user", user}, {"pass", pass}});
    }
    // Sends a picture of accepted size as alice, for tests that care about the name or tags alone.
    std::string upload_named(std::string_view name, std::string_view tags = "") {
        return upload(surface_of(png(128, 256)), data_of(name, tags));
    }
    // The order codes seen in these tests are 0 for most liked, 1 for most downloaded, 2 for
    // newest and 3 for the caller's own uploads. User and password matter for the last, so they
    // default to empty.
    std::string list(std::string_view search, std::string_view order, std::string_view page,
                     std::string_view npers = "4", std::string_view user = "",
                     std::string_view pass = "") {
        return svc.form(2, "/tmb_galeria.php",
                        {{"search", search},
                         {"order", order},
                         {"page", page},
                         {"user", user},
                         {"pass", pass},
                         {"npers", npers}});
    }
    // The names of a list reply, in order.
    std::vector<std::string> names(const std::string& reply) {
        std::vector<std::string> out;
        for (const std::string& rec : split(reply, '#'))
            if (rec != "END_OF_FILE") out.push_back(split(rec, '$').at(1));
        return out;
    }
    // The id is the first field of the first record. An empty list has no '$', so this would
    // return "END_OF_FILE" itself.
    std::string first_id(const std::string& reply) { return split(reply, '$').at(0); }
};

TEST_F(Gallery, UploadRefusals) {
    const std::string good = surface_of(png(128, 256));
    const std::string data = data_of("Pepe", "");
    struct Caso {
        const char* what;
        std::string surface;
        std::string data;
    };
    // Bad surfaces travel with good data and bad data with a good surface, so the fault lies on
    // the side the label names. The picture of 1 MiB plus one byte encodes to 3,145,731 digits,
    // still below the 4 MiB body cap, so it is the endpoint that refuses it. 16777216 is one more
    // than 24 bits can hold.
    const Caso casos[] = {
        {"length not a multiple of 3", good + "1", data},
        {"empty surface", "", data},
        {"a triple of 256", "256" + good.substr(3), data},
        {"a non-digit", "1a3" + good.substr(3), data},
        {"not a PNG", surface_of("GIF89a" + png(128, 256).substr(6)), data},
        {"64 x 64", surface_of(png(64, 64)), data},
        {"just over 1 MiB", surface_of(png(128, 256, 1024 * 1024 + 1)), data},
        {"a colour above 24 bits", good, data_of("Pepe", "", "16777216")},
        {"a colour not a number", good, data_of("Pepe", "", "-1")},
        {"no separator", good, "#TUMBOLT CHARACTER##NAME=x#END#"},
        {"no magic line", good,
         "#NAME=x#FACE=1#BODY=2#ARMS=3#BOTTOM=4#LEGS=5#HANDS=6#SHOES=7#END#@@TAGS@#"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        // All these refusals share one word, so the trace label is what identifies a failing row.
        EXPECT_EQ(upload(c.surface, c.data), "Error.");
    }
    // A 2 MiB picture makes a body above the 4 MiB cap, refused before any endpoint.
    EXPECT_EQ(svc.post(2, "/tmb_galeriaUpload.php",
                       tbtest::form_body({{"surface", surface_of(png(128, 256, 2 << 20))},
                                          {"data", data},
                                          {"user", "alice"},
                                          {"pass", "pa"}}))
                  .status,
              413);
    // With a valid picture and data, login failures get their own sentences instead of "Error.".
    EXPECT_EQ(upload(good, data, "alice", "bad"), "Wrong password.");
    EXPECT_EQ(upload(good, data, "nobody", "pa"), "Wrong username.");
    EXPECT_EQ(list("", "4", "0"), "END_OF_FILE"); // nothing was stored
}

TEST_F(Gallery, UploadListAndPictureRoundTrip) {
    // At 5000 bytes the filler runs through all 256 byte values, since steps of 7 visit each one
    // before repeating. The round trip therefore covers zero, line breaks and bytes above 127.
    const std::string picture = png(128, 256, 5000);
    // The name holds the separator's look-alikes and a colour key: parsed from both ends.
    const std::string data = data_of("Jo$s#é|;#FACE=9@@TAGS@", "a&b=c|dos|#x|$;||tres|");
    ASSERT_EQ(upload(surface_of(picture), data), "GOOD");
    const std::string reply = list("", "2", "0");
    const auto recs = split(reply, '#');
    ASSERT_EQ(recs.size(), 2u) << reply;
    EXPECT_EQ(recs[1], "END_OF_FILE");
    const auto f = split(recs[0], '$');
    // The 14 fields are id, name, seven colours, three counters, keywords and author. Likes are at
    // index 10 and downloads at 11.
    ASSERT_EQ(f.size(), 14u) << recs[0];
    // The characters '$', '#', '|' and ';' are removed from the name because the replies use them
    // as separators. The planted "FACE=9" stays part of the name and does not replace the real
    // face colour, 255.
    EXPECT_EQ(f[1], "JoséFACE=9@@TAGS@");
    // The end of the range is exclusive, so this compares fields 2 to 8, the colours from FACE to
    // SHOES.
    EXPECT_EQ((std::vector<std::string>(f.begin() + 2, f.begin() + 9)),
              (std::vector<std::string>{"255", "2", "3", "4", "5", "6", "16777215"}));
    EXPECT_EQ(f[9], "0");
    EXPECT_EQ(f[10], "0");
    EXPECT_EQ(f[11], "0");
    // Keywords are cleaned one by one: "#x" becomes "x", while "$;" is left with nothing and is
    // dropped, as is the empty one between the two bars. Each survivor ends in '|'.
    EXPECT_EQ(f[12], "a&b=c|dos|x|tres|");
    EXPECT_EQ(f[13], "alice");
    const tbtest::ServiceReply pic = svc.get(2, "/galeria/" + f[0] + ".png");
    EXPECT_EQ(pic.status, 200);
    EXPECT_EQ(pic.content_type, "image/png");
    EXPECT_EQ(pic.body, picture);
    EXPECT_EQ(svc.get(2, "/galeria/999.png").status, 404);
    // An id that is not a number is answered like an unknown picture.
    EXPECT_EQ(svc.get(2, "/galeria/abc.png").status, 404);
    EXPECT_EQ(svc.get(1, "/galeria/" + f[0] + ".png").status, 404);
}

TEST_F(Gallery, AtMostSevenKeywords) {
    ASSERT_EQ(upload_named("x", "1|2|3|4|5|6|7|8|9|"), "GOOD");
    // Extra keywords do not make the upload fail; the first seven are kept and 8 and 9 are
    // dropped.
    EXPECT_EQ(split(list("", "2", "0"), '$').at(12), "1|2|3|4|5|6|7|");
}

TEST_F(Gallery, PagingSendsOneRecordBeyondThePage) {
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(upload_named("c" + std::to_string(i)), "GOOD");
    // Newest first, npers + 1 records so that the game shows '>'.
    EXPECT_EQ(names(list("", "2", "0")), (std::vector<std::string>{"c8", "c7", "c6", "c5", "c4"}));
    // Page 1 skips one page of 4, not the 5 records sent, so c4 appears twice: as the extra record
    // of page 0 and as the first of page 1.
    EXPECT_EQ(names(list("", "4", "1")), (std::vector<std::string>{"c4", "c3", "c2", "c1", "c0"}));
    EXPECT_EQ(names(list("", "2", "2")), (std::vector<std::string>{"c0"}));
    // Page 3 would skip 12 of the 9 uploads, which gives an empty list, not an error.
    EXPECT_EQ(list("", "2", "3"), "END_OF_FILE");
    EXPECT_EQ(names(list("", "2", "0", "5")).size(), 6u);
}

TEST_F(Gallery, SearchIsLiteralAndCoversNameAuthorAndKeywords) {
    ASSERT_EQ(upload_named("100%", ""), "GOOD");
    ASSERT_EQ(upload_named("a_b", ""), "GOOD");
    ASSERT_EQ(upload_named("it's", ""), "GOOD");
    ASSERT_EQ(upload_named("plain", "Robot|"), "GOOD");
    ASSERT_EQ(upload(surface_of(png(128, 256)), data_of("other", ""), "bob", "pb"), "GOOD");
    // As a wildcard '%' would match all five uploads; taken literally it finds one. The '_' and
    // quote searches check the same for the other characters that are special in SQL.
    EXPECT_EQ(names(list("%", "2", "0")), (std::vector<std::string>{"100%"}));
    EXPECT_EQ(names(list("_", "2", "0")), (std::vector<std::string>{"a_b"}));
    EXPECT_EQ(names(list("'", "2", "0")), (std::vector<std::string>{"it's"}));
    EXPECT_EQ(names(list("robo", "2", "0")), (std::vector<std::string>{"plain"}));
    // "other" does not contain the search text, so this match comes from the author's name,
    // compared without regard to case.
    EXPECT_EQ(names(list("BOB", "2", "0")), (std::vector<std::string>{"other"}));
    EXPECT_EQ(list("zzz", "2", "0"), "END_OF_FILE");
}

TEST_F(Gallery, OrdersAndOwnUploads) {
    ASSERT_EQ(upload_named("liked"), "GOOD");
    ASSERT_EQ(upload_named("downloaded"), "GOOD");
    ASSERT_EQ(upload(surface_of(png(128, 256)), data_of("bobs", ""), "bob", "pb"), "GOOD");
    // The ids come from a search by name, which works because neither name contains the other.
    const std::string liked = first_id(list("liked", "2", "0"));
    const std::string down = first_id(list("downloaded", "2", "0"));
    ASSERT_EQ(
        svc.form(2, "/tmb_galeriaLike.php", {{"idskin", liked}, {"user", "bob"}, {"pass", "pb"}}),
        "GOOD");
    // A download is counted without any user or password.
    ASSERT_EQ(svc.form(2, "/tmb_galeriaSetDown.php", {{"idskin", down}}), "GOOD");
    // "liked" is the oldest upload and "bobs" the newest, so a list that ignored the order code
    // and fell back to newest first would fail here. Only the first place is checked, since the
    // rest tie at zero.
    EXPECT_EQ(names(list("", "0", "0")).at(0), "liked");
    EXPECT_EQ(names(list("", "1", "0")).at(0), "downloaded");
    EXPECT_EQ(names(list("", "3", "0", "4", "bob", "pb")), (std::vector<std::string>{"bobs"}));
    // A wrong password yields an empty list, not an error word.
    EXPECT_EQ(list("", "3", "0", "4", "bob", "bad"), "END_OF_FILE");
    EXPECT_EQ(split(list("downloaded", "2", "0"), '$').at(11), "1");
    EXPECT_EQ(svc.form(2, "/tmb_galeriaSetDown.php", {{"idskin", "999"}}), "Error.");
}

TEST_F(Gallery, LikesOncePerAccount) {
    ASSERT_EQ(upload_named("x"), "GOOD");
    const std::string id = first_id(list("", "2", "0"));
    auto like = [&](std::string_view user, std::string_view pass) {
        return svc.form(2, "/tmb_galeriaLike.php",
                        {{"idskin", id}, {"user", user}, {"pass", pass}});
    };
    auto liked = [&](std::string_view user, std::string_view pass) {
        return svc.form(2, "/tmb_galeriaGetLike.php",
                        {{"idskin", id}, {"user", user}, {"pass", pass}});
    };
    EXPECT_EQ(liked("bob", "pb"), "NO");
    EXPECT_EQ(like("bob", "bad"), "Error.");
    EXPECT_EQ(like("bob", "pb"), "GOOD");
    // A second like from the same account is refused, so the final count of 2 comes from bob and
    // alice once each.
    EXPECT_EQ(like("bob", "pb"), "Error.");
    EXPECT_EQ(liked("bob", "pb"), "GOOD");
    EXPECT_EQ(liked("alice", "pa"), "NO");
    // Authors may like their own pictures.
    EXPECT_EQ(like("alice", "pa"), "GOOD");
    EXPECT_EQ(split(list("", "2", "0"), '$').at(10), "2");
}

TEST_F(Gallery, OnlyTheAuthorDeletes) {
    ASSERT_EQ(upload_named("x"), "GOOD");
    const std::string id = first_id(list("", "2", "0"));
    // Despite its path, this endpoint returns no id: it answers whether the given account is the
    // author. The picture's id goes under a different field name here (skin) than in the delete
    // request (skinid).
    auto owner = [&](std::string_view user, std::string_view pass) {
        return svc.form(2, "/tmb/tmb_getUserID.php",
                        {{"user", user}, {"pass", pass}, {"skin", id}});
    };
    auto del = [&](std::string_view user, std::string_view pass) {
        return svc.form(2, "/tmb/tmb_galeriaDelete.php",
                        {{"skinid", id}, {"user", user}, {"pass", pass}});
    };
    EXPECT_EQ(owner("alice", "pa"), "GOOD");
    EXPECT_EQ(owner("bob", "pb"), "NO");
    EXPECT_EQ(owner("alice", "bad"), "NO");
    EXPECT_EQ(del("bob", "pb"), "Error.");
    EXPECT_EQ(del("alice", "bad"), "Error.");
    // The refused deletes must have left the record in place, otherwise the author's delete below
    // would prove nothing.
    EXPECT_NE(list("", "2", "0"), "END_OF_FILE");
    EXPECT_EQ(del("alice", "pa"), "GOOD");
    EXPECT_EQ(list("", "2", "0"), "END_OF_FILE");
    // Deleting takes the picture away along with the list entry.
    EXPECT_EQ(svc.get(2, "/galeria/" + id + ".png").status, 404);
    EXPECT_EQ(del("alice", "pa"), "Error.");
}

TEST_F(Gallery, Reports) {
    ASSERT_EQ(upload_named("x"), "GOOD");
    const std::string id = first_id(list("", "2", "0"));
    // Reports carry no user or password, so no account is needed to send one.
    auto report = [&](std::string_view skin, std::string_view motivo) {
        return svc.form(2, "/tmb/tmb_galeriaReport.php", {{"idskin", skin}, {"motivo", motivo}});
    };
    EXPECT_EQ(report(id, "rude & nasty"), "GOOD");
    // A long reason is accepted and cut, not refused: 600 characters go in and 500 are stored, as
    // the last check shows.
    EXPECT_EQ(report(id, std::string(600, 'n')), "GOOD");
    EXPECT_EQ(report(id, ""), "Error.");
    EXPECT_EQ(report("999", "x"), "Error.");
    // The replies do not show what was stored, so the reasons are read from the table, sorted by
    // id to match the order of sending.
    const auto lengths = svc.service().store().locked([](tbs::Database& db) {
        tbs::Statement q(db, "SELECT motivo FROM denuncias ORDER BY id");
        std::vector<std::string> out;
        while (q.step())
            out.push_back(q.text(0));
        return out;
    });
    // Two rows for four requests show that the refused reports left nothing behind. ASSERT stops
    // the test before the indexing below can go out of range.
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[0], "rude & nasty");
    EXPECT_EQ(lengths[1].size(), 500u);
}

} // namespace
