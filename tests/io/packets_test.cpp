/*
 * These tests pin the byte format shared by ByteWriter and ByteReader. Values are written one
 * after another with no tags between them, so a reader must ask for the same types in the same
 * order. The name given to a read serves as the label of an error, not as a lookup key. A table of
 * malformed inputs then drives one parameterised test, which checks that the first failure is kept
 * and that reading stops there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/packets.hpp"

using tb::io::ByteReader;
using tb::io::ByteWriter;

TEST(Packets, EveryFieldTypeRoundTripsLittleEndian) {
    ByteWriter w;
    w.u8(4);
    w.u32(0x01020304u);
    w.s16(-2);
    w.s8(-128);
    w.u16(65535);
    w.s32(std::numeric_limits<std::int32_t>::min());
    w.flag(true);
    w.f32(1.5f);
    w.f64(-0.25);
    w.text("Cibernetic ñ");
    const auto& b = w.bytes();
    // The text takes 14 bytes: eleven ASCII characters, two bytes for ñ in UTF-8 and one closing
    // zero. The whole packet is 41 bytes, with no padding between fields.
    ASSERT_EQ(b.size(), 1u + 4 + 2 + 1 + 2 + 4 + 1 + 4 + 8 + 14);
    EXPECT_EQ(b[1], 0x04); // low byte first
    EXPECT_EQ(b[4], 0x01);
    // The s16 starts at offset 5, after one u8 and four u32 bytes. As two's complement, -2 is
    // 0xFFFE, so FE comes before FF.
    EXPECT_EQ(b[5], 0xFE);
    EXPECT_EQ(b[6], 0xFF);

    ByteReader r(b);
    EXPECT_EQ(r.u8("type"), 4);
    EXPECT_EQ(r.u32("clock"), 0x01020304u);
    EXPECT_EQ(r.s16("dir"), -2);
    EXPECT_EQ(r.s8("hs"), -128);
    EXPECT_EQ(r.u16("enter"), 65535);
    EXPECT_EQ(r.s32("big"), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(r.flag("exists"));
    EXPECT_EQ(r.f32("f"), 1.5f);
    EXPECT_EQ(r.f64("d"), -0.25);
    EXPECT_EQ(r.text("name"), "Cibernetic ñ");
    EXPECT_TRUE(r.ok()) << r.error();
    // Nothing left over proves that each read consumed exactly what its write produced, the text's
    // closing zero included.
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Packets, WriterClearKeepsOneBufferForEveryRequest) {
    ByteWriter w;
    w.u32(7);
    w.clear();
    w.u8(1);
    // Without the clear, the size would be 5: four bytes of the u32 plus this one.
    EXPECT_EQ(w.size(), 1u);
}

// Each row: bytes, what to read, the error expected (the first failing field's name).
struct BadInput {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<void(ByteReader&)> read;
    const char* error_field;
};

class PacketsRejected : public ::testing::TestWithParam<BadInput> {};

TEST_P(PacketsRejected, StickyErrorNamesTheFirstBadField) {
    const auto& c = GetParam();
    ByteReader r(c.bytes);
    c.read(r);
    ASSERT_FALSE(r.ok());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message must begin with the field's name, and what follows is free.
    EXPECT_EQ(r.error().rfind(c.error_field, 0), 0u) << r.error();
    // A failure also gives up the bytes not yet read. In truncated_u32 two bytes are still there
    // when the u32 fails, yet none may be reported.
    EXPECT_EQ(r.remaining(), 0u);
    // Later reads change nothing and give zeros.
    const std::string first = r.error();
    EXPECT_EQ(r.u32("later"), 0u);
    EXPECT_EQ(r.text("later_text"), "");
    EXPECT_EQ(r.error(), first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacketsRejected,
    ::testing::Values(
        BadInput{"empty", {}, [](ByteReader& r) { r.u8("type"); }, "type"},
        BadInput{"truncated_u32",
                 {1, 2, 3},
                 [](ByteReader& r) {
                     r.u8("type");
                     // One byte is gone, so two remain for a value of four. The flag read after it
                     // must not replace "clock" in the error.
                     r.u32("clock");
                     r.flag("h");
                 },
                 "clock"},
        BadInput{"truncated_s16",
                 {4, 0},
                 [](ByteReader& r) {
                     r.u8("type");
                     r.s16("x");
                 },
                 "x"},
        BadInput{"header_cut_short_mid_entry",
                 {4, 1, 0, 0, 0, 9},
                 [](ByteReader& r) {
                     r.u8("type");
                     r.u32("clock");
                     // The type and clock use five of the six bytes, leaving one for a two-byte
                     // value.
                     r.s16("x1");
                 },
                 "x1"},
        BadInput{"flag_not_bool",
                 {1, 2},
                 [](ByteReader& r) {
                     r.u8("type");
                     r.flag("hajimaru");
                 },
                 "hajimaru"},
        BadInput{"index_out_of_range", {40}, [](ByteReader& r) { r.u8_in("dni", 0, 31); }, "dni"},
        BadInput{"negative_count",
                 {0xFF, 0xFF, 0xFF, 0xFF},
                 [](ByteReader& r) { r.s32_in("count", 0, 10); },
                 "count"},
        BadInput{"nan", {0, 0, 0xC0, 0x7F}, [](ByteReader& r) { r.f32("speed"); }, "speed"},
        BadInput{"infinity_in_range",
                 {0, 0, 0, 0, 0, 0, 0xF0, 0x7F},
                 [](ByteReader& r) { r.f64_in("pos", 0, 1e9); },
                 "pos"},
        BadInput{"text_without_end", {'a', 'b'}, [](ByteReader& r) { r.text("name"); }, "name"},
        BadInput{
            "text_too_long", {'a', 'b', 'c', 0}, [](ByteReader& r) { r.text("name", 2); }, "name"},
        BadInput{"text_not_utf8", {0xC3, 0x28, 0}, [](ByteReader& r) { r.text("name"); }, "name"},
        BadInput{
            "text_overlong_utf8", {0xC0, 0xAF, 0}, [](ByteReader& r) { r.text("name"); }, "name"},
        BadInput{"text_cut_utf8", {0xE2, 0x82, 0}, [](ByteReader& r) { r.text("name"); }, "name"},
        BadInput{"filler_short",
                 {4, 1},
                 [](ByteReader& r) {
                     r.u8("type");
                     // Skipping is bounds-checked like a read: one byte is left and three are
                     // asked for.
                     r.skip("filler", 3);
                 },
                 "filler"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends of a range are inclusive: 31 passes for 0 to 31, while the table above has 40 refused
// for the same limits.
TEST(Packets, RangesAcceptTheirBounds) {
    ByteWriter w;
    w.u8(31);
    w.s16(-12);
    w.u16(0);
    ByteReader r(w.bytes());
    EXPECT_EQ(r.u8_in("dni", 0, 31), 31);
    EXPECT_EQ(r.s16_in("x", -12, 12), -12);
    EXPECT_EQ(r.u16_in("n", 0, 10), 0);
    EXPECT_TRUE(r.ok());
}
