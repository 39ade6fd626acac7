/*
 * Decides whether a numeric address is loopback and cuts received TCP bytes into frames. Address
 * text is tried as IPv4, then as IPv6, and the parsed numbers are compared rather than the text,
 * so different spellings of one address agree. The assembler holds at most one unfinished frame
 * and asks the length function how long it will be. Its first error is permanent, and later feeds
 * are refused.
 */
#include "engine/io/lan.hpp"

#include <array>
#include <cctype>

namespace tb::io {

namespace {
// Strict dotted quad: four decimal parts 0-255, no signs, no spaces, at most three digits.
bool parse_ipv4(std::string_view s, std::array<int, 4>& out) {
    int part = 0;
    std::size_t i = 0;
    while (part < 4) {
        std::size_t digits = 0;
        int v = 0;
        // Reading stops at a fourth digit, which is enough to reject the part and keeps v small
        // however long the run is.
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || v > 255) return false;
        if (digits > 1 && s[i - digits] == '0') return false; // "010" would read as octal elsewhere
        out[static_cast<std::size_t>(part++)] = v;
        if (part < 4) {
            if (i >= s.size() || s[i] != '.') return false;
            ++i;
        }
    }
    // Text left over after the fourth part makes the whole address invalid.
    return i == s.size();
}

// Expands IPv6 text into eight groups; a trailing dotted quad counts as two groups.
bool parse_ipv6(std::string_view s, std::array<unsigned, 8>& out) {
    if (s.size() < 2 || s.size() > 45) return false;
    std::array<unsigned, 8> head{}, tail{};
    std::size_t nh = 0, nt = 0;
    bool gap = false;
    std::size_t i = 0;
    if (s.substr(0, 2) == "::") {
        gap = true;
        i = 2;
    } else if (s[0] == ':')
        return false;
    while (i < s.size()) {
        // a dotted quad may end the address
        const std::size_t next_colon = s.find(':', i);
        const std::string_view piece =
            s.substr(i, next_colon == std::string_view::npos ? s.npos : next_colon - i);
        if (next_colon == std::string_view::npos && piece.find('.') != std::string_view::npos) {
            std::array<int, 4> q{};
            if (!parse_ipv4(piece, q)) return false;
            auto& dst = gap ? tail : head;
            auto& n = gap ? nt : nh;
            if (n + 2 > 8) return false;
            dst[n++] = static_cast<unsigned>(q[0] << 8 | q[1]);
            dst[n++] = static_cast<unsigned>(q[2] << 8 | q[3]);
            i = s.size();
            break;
        }
        if (piece.empty() || piece.size() > 4) return false;
        unsigned v = 0;
        for (char c : piece) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : (std::tolower(c) - 'a' + 10));
        }
        auto& dst = gap ? tail : head;
        auto& n = gap ? nt : nh;
        if (n >= 8) return false;
        dst[n++] = v;
        i += piece.size();
        if (i == s.size()) break;
        // at a ':'
        if (i + 1 < s.size() && s[i + 1] == ':') {
            if (gap) return false; // a second "::"
            gap = true;
            i += 2;
        } else {
            ++i;
            if (i == s.size()) return false; // a lone trailing ':'
        }
    }
    // Without "::" exactly eight groups are needed; with it at most seven, so the gap stands for
    // at least one zero group.
    if (gap ? nh + nt > 7 : nh != 8) return false;
    out.fill(0);
    for (std::size_t k = 0; k < nh; ++k)
        out[k] = head[k];
    // The tail is aligned to the end: "1::2" puts 1 in group 0 and 2 in group 7, with zeros
    // between.
    for (std::size_t k = 0; k < nt; ++k)
        out[8 - nt + k] = tail[k];
    return true;
}
} // namespace

// Names are not resolved, so "localhost" gives false, like other text that is not a numeric
// address.
bool is_loopback_address(std::string_view address) {
    std::array<int, 4> q{};
    if (parse_ipv4(address, q)) return q[0] == 127;
    std::array<unsigned, 8> g{};
    if (!parse_ipv6(address, g)) return false;
    bool zero_head = true;
    for (std::size_t k = 0; k < 5; ++k)
        zero_head = zero_head && g[k] == 0;
    if (zero_head && g[5] == 0 && g[6] == 0 && g[7] == 1) return true;  // ::1
    if (zero_head && g[5] == 0xFFFF && (g[6] >> 8) == 127) return true; // ::ffff:127.x.x.x
    return false;
}

bool destination_allowed(std::string_view address, bool loopback_only) {
    return !loopback_only || is_loopback_address(address);
}

FrameLengthFn frame_length_by_type(PacketLengthFn fn) {
    // An empty head or an unset function gives 0, which the assembler treats as an unknown type.
    return [fn = std::move(fn)](std::span<const std::uint8_t> head) -> std::size_t {
        return (head.empty() || !fn) ? 0 : fn(head[0]);
    };
}

FrameAssembler::FrameAssembler(FrameLengthFn length, std::size_t max_frame)
    : length_(std::move(length)), max_frame_(max_frame) {}

// Drops the held bytes and returns false so that feed can return it directly.
bool FrameAssembler::broken(Error e) {
    error_ = e;
    buf_.clear();
    return false;
}

bool FrameAssembler::feed(std::span<const std::uint8_t> bytes,
                          const std::function<void(std::vector<std::uint8_t>&&)>& on_frame) {
    if (error_ != Error::None) return false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Grow the held frame one piece at a time: first up to what the length function
        // needs to tell, then up to the frame's end.
        buf_.push_back(bytes[i++]);
        // Asked again for each byte pushed here. With a 4-byte frame arriving as 3 bytes and then
        // 1, the first feed holds 3, and the second pushes the last byte, takes 0 more and hands
        // the frame on.
        const std::size_t want = length_ ? length_(buf_) : 0;
        // Tested before the size limit, since this marker is the largest size_t and would
        // otherwise count as oversized.
        if (want == frame_need_more) {
            if (buf_.size() >= max_frame_) return broken(Error::Oversized);
            continue; // one more byte, then ask again
        }
        // A length shorter than the bytes already held cannot be honoured, so it breaks the stream
        // too. Frames completed earlier in the same call have already been handed on.
        if (want == 0 || want < buf_.size()) return broken(Error::UnknownType);
        if (want > max_frame_) return broken(Error::Oversized);
        const std::size_t take = std::min(want - buf_.size(), bytes.size() - i);
        buf_.insert(buf_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                    bytes.begin() + static_cast<std::ptrdiff_t>(i + take));
        i += take;
        if (buf_.size() == want) {
            std::vector<std::uint8_t> frame;
            // The swap leaves buf_ empty before the callback runs, so the next frame starts from
            // nothing and pending() reads 0 inside it.
            frame.swap(buf_);
            on_frame(std::move(frame));
        }
    }
    return true;
}

} // namespace tb::io
