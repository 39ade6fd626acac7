/*
 * Checks how FrameAssembler cuts a byte stream into whole frames, and which addresses the loopback
 * guard lets through. The assembler asks a length function for the size of the frame at the head
 * of its bytes: 0 means an unknown type, frame_need_more means the header is still too short. feed
 * hands finished frames to the callback, here Collect's, and keeps the rest as pending. After an
 * error it takes no more bytes.
 */
#include <gtest/gtest.h>

#include "engine/io/lan.hpp"

using tb::io::FrameAssembler;

namespace {
// Type 1 is 7 bytes, type 2 is 3; anything else is unknown.
std::size_t fixed_len(std::uint8_t t) {
    return t == 1 ? 7 : t == 2 ? 3 : 0;
}

// Type 4's length follows its count byte at offset 2: 3 + 10 per entry.
std::size_t counted_len(std::span<const std::uint8_t> head) {
    // The type is judged before the size, so an unknown one is refused from its first byte. head
    // must not be empty.
    if (head[0] != 4) return 0;
    if (head.size() < 3) return tb::io::frame_need_more;
    return 3 + 10u * head[2];
}

struct Collect {
    std::vector<std::vector<std::uint8_t>> frames;
    // The callback holds this, so the Collect must outlive the feed call it is passed to.
    std::function<void(std::vector<std::uint8_t>&&)> fn() {
        return [this](std::vector<std::uint8_t>&& f) { frames.push_back(std::move(f)); };
    }
};
} // namespace

TEST(Framing, ReassemblesFramesFromAnyPieces) {
    const std::vector<std::uint8_t> stream = {1,  10, 11, 12, 13, 14, 15, 2, 20,
                                              21, 1,  30, 31, 32, 33, 34, 35};
    // Every way of cutting the stream in two, and byte by byte.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameAssembler a(tb::io::frame_length_by_type(fixed_len));
        Collect c;
        const std::span<const std::uint8_t> s(stream);
        // With cut at 8, the first feed yields the 7-byte frame and holds back the lone type byte
        // 2, which the second feed completes. Cuts at 0 and 17 feed an empty piece, which must
        // change nothing.
        ASSERT_TRUE(a.feed(s.subspan(0, cut), c.fn()));
        ASSERT_TRUE(a.feed(s.subspan(cut), c.fn()));
        ASSERT_EQ(c.frames.size(), 3u) << "cut at " << cut;
        EXPECT_EQ(c.frames[1], (std::vector<std::uint8_t>{2, 20, 21}));
        EXPECT_EQ(a.pending(), 0u);
    }
    FrameAssembler a(tb::io::frame_length_by_type(fixed_len));
    Collect c;
    for (auto b : stream)
        ASSERT_TRUE(a.feed(std::span<const std::uint8_t>(&b, 1), c.fn()));
    EXPECT_EQ(c.frames.size(), 3u);
}

TEST(Framing, HoldsAnIncompleteFrameBack) {
    FrameAssembler a(tb::io::frame_length_by_type(fixed_len));
    Collect c;
    const std::vector<std::uint8_t> part = {1, 0, 0};
    EXPECT_TRUE(a.feed(part, c.fn()));
    EXPECT_TRUE(c.frames.empty());
    EXPECT_EQ(a.pending(), 3u);
}

TEST(Framing, LengthFromAHeaderField) {
    FrameAssembler a(counted_len);
    Collect c;
    std::vector<std::uint8_t> stream = {4, 9, 0, 4, 9, 2};
    // Count 2 announces 3 + 10 * 2 = 23 bytes, so 20 follow the header. As a frame's first byte 7
    // would be an unknown type, so reading the body as headers would break the stream.
    stream.resize(stream.size() + 20, 7);
    stream.insert(stream.end(), {4, 9, 0});
    for (auto b : stream)
        ASSERT_TRUE(a.feed(std::span<const std::uint8_t>(&b, 1), c.fn()));
    ASSERT_EQ(c.frames.size(), 3u);
    EXPECT_EQ(c.frames[0].size(), 3u);
    EXPECT_EQ(c.frames[1].size(), 23u);
}

TEST(Framing, UnknownTypeOrOversizedFrameBreaksTheStreamForGood) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        FrameAssembler::Error error;
        std::size_t frames_before;
    };
    const Case cases[] = {
        {{9, 1, 2}, FrameAssembler::Error::UnknownType, 0},
        {{2, 0, 0, 77}, FrameAssembler::Error::UnknownType, 1}, // a good frame, then garbage
        {{4, 0, 200}, FrameAssembler::Error::Oversized, 0},     // 2003 bytes announced
    };
    for (const auto& k : cases) {
        FrameAssembler a(
            [](std::span<const std::uint8_t> h) {
                // Count 200 announces 3 + 10 * 200 = 2003 bytes, above the limit of 1024, so three
                // bytes are enough to refuse it.
                return h[0] == 4 ? counted_len(h) : fixed_len(h[0]);
            },
            1024);
        Collect c;
        EXPECT_FALSE(a.feed(k.bytes, c.fn()));
        EXPECT_EQ(a.error(), k.error);
        EXPECT_EQ(c.frames.size(), k.frames_before);
        const std::vector<std::uint8_t> good = {2, 0, 0};
        EXPECT_FALSE(a.feed(good, c.fn())); // nothing more gets through
        EXPECT_EQ(c.frames.size(), k.frames_before);
    }
}

TEST(Framing, AHeaderThatNeverSettlesIsOversized) {
    // A length function that keeps asking for more must not make the assembler store bytes for
    // ever: 40 bytes pass the limit of 16.
    FrameAssembler a([](std::span<const std::uint8_t>) { return tb::io::frame_need_more; }, 16);
    Collect c;
    const std::vector<std::uint8_t> junk(40, 1);
    EXPECT_FALSE(a.feed(junk, c.fn()));
    EXPECT_EQ(a.error(), FrameAssembler::Error::Oversized);
}

// The guard is a pure function: no test ever sends to an address outside loopback.
TEST(LoopbackGuard, RefusesEverythingOutsideLoopbackInTestBuilds) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.255.255.255", true},
        {"127.1.2.3", true},
        {"::1", true},
        {"0:0:0:0:0:0:0:1", true},
        {"::ffff:127.0.0.1", true},
        {"10.0.0.1", false},
        {"255.255.255.255", false},
        {"192.168.1.255", false},
        {"0.0.0.0", false},
        {"::", false},
        {"::ffff:10.0.0.1", false},
        {"fe80::1", false},
        {"", false},
        {"localhost", false},
        {"127.0.0.1 ", false},
        {"127.0.0.256", false},
        {"127.0.0", false},
        {"0127.0.0.1", false},
        {"127.0.0.1.5", false},
        {"1::1::1", false},
        {"127.000.0.1", false},
        {"010.0.0.1", false},
    };
    for (const auto& c : cases) {
        // With the guard on only literal addresses count, so even "localhost" is refused, and an
        // IPv4-mapped one is judged by the IPv4 address inside it. With it off every case passes,
        // the malformed ones too.
        EXPECT_EQ(tb::io::destination_allowed(c.address, true), c.allowed) << c.address;
        EXPECT_TRUE(tb::io::destination_allowed(c.address, false)) << c.address;
    }
    EXPECT_TRUE(tb::io::loopback_only_build);
}
