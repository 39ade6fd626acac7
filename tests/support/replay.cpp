/*
 * Reads and writes replay files, turns a world's state into text lines and finds where two such
 * trails part. ReplayFile::parse() and format() handle the file; frame_trail() renders one frame
 * as a frame line followed by a line per instance. first_difference() compares trails as plain
 * text and takes a line apart with split() only once it differs, to name the frame, instance and
 * field. It relies on the layout frame_trail() writes: the frame number first, one token per
 * field, instances in creation order.
 */
#include "tests/support/replay.hpp"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace tbtest {

namespace {

// Twelve significant digits hide the last bits of rounding: 0.1 + 0.2 prints as 0.3.
std::string num(double v) {
    if (v == 0.0) v = 0.0; // -0 prints as 0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}

std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
    return buf;
}

// Strips the end only, so files with CRLF line ends parse alike and the leading indentation of a
// script line survives.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A trail line split into its frame, its subject ("" for the frame line, "#n Kind" for an
// instance) and its fields in order.
struct Parsed {
    std::string frame, subject;
    std::vector<std::pair<std::string, std::string>> fields;
};

// Tokens without '=' join the subject and the rest become fields, cut at their first '='. "12 #3
// Ball x=4 alarm=0:30" gives frame 12, subject "#3 Ball" and the fields x=4 and alarm=0:30.
Parsed split(const std::string& line) {
    Parsed p;
    std::istringstream in(line);
    std::string tok;
    in >> p.frame;
    while (in >> tok) {
        const auto eq = tok.find('=');
        if (eq == std::string::npos) {
            p.subject += (p.subject.empty() ? "" : " ") + tok;
        } else {
            p.fields.emplace_back(tok.substr(0, eq), tok.substr(eq + 1));
        }
    }
    return p;
}

std::string describe(const Parsed& p) {
    return p.subject.empty() ? "the frame line" : "instance " + p.subject;
}

} // namespace

std::optional<ReplayFile> ReplayFile::parse(std::string_view text, std::string* error) {
    ReplayFile f;
    std::istringstream in{std::string(text)};
    std::string line;
    int n = 0;
    // Header lines may come in any order, and "end" returns to them; a trail has no end mark and
    // runs to the end of the file.
    enum class Part { Header, Input, Trail } part = Part::Header;
    bool has_scene = false, has_frames = false;
    auto fail = [&](const std::string& why) -> std::optional<ReplayFile> {
        if (error) *error = "line " + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++n;
        const std::string_view l = trim(line);
        // Checked ahead of the blank and '#' tests, so such lines inside a script are kept as
        // script.
        if (part == Part::Input) {
            if (l == "end")
                part = Part::Header;
            else
                f.input += std::string(l) + "\n";
            continue;
        }
        if (part == Part::Trail) {
            if (!l.empty()) f.trail.emplace_back(l);
            continue;
        }
        if (l.empty()) continue;
        if (l[0] == '#') {
            f.comments.emplace_back(l);
            continue;
        }
        std::istringstream ls{std::string(l)};
        std::string word;
        ls >> word;
        if (word == "scene") {
            if (!(ls >> f.scene)) return fail("scene needs a name");
            has_scene = true;
        } else if (word == "seed") {
            if (!(ls >> f.seed)) return fail("seed needs a number");
        } else if (word == "frames") {
            if (!(ls >> f.frames) || f.frames <= 0 || f.frames > 100000)
                return fail("frames needs a count from 1 to 100000");
            has_frames = true;
        } else if (word == "input") {
            part = Part::Input;
        } else if (word == "trail") {
            part = Part::Trail;
        } else {
            return fail("unknown section '" + word + "'");
        }
    }
    // Without "end", everything after "input", the trail included, has been read as script.
    if (part == Part::Input) return fail("input has no end");
    if (!has_scene || !has_frames) return fail("a replay needs a scene and a frame count");
    return f;
}

// Writes what parse() reads, with the comments gathered at the top and the trail last, since
// nothing can follow it. A non-empty input must end in a newline, or "end" would join its last
// line.
std::string ReplayFile::format() const {
    std::string out;
    for (const auto& c : comments)
        out += c + "\n";
    out += "scene " + scene + "\nseed " + std::to_string(seed) + "\nframes " +
           std::to_string(frames) + "\n";
    out += "input\n" + input + "end\ntrail\n";
    for (const auto& t : trail)
        out += t + "\n";
    return out;
}

std::vector<std::string> frame_trail(tb::World& w) {
    std::vector<std::string> out;
    const std::string f = std::to_string(w.frame());
    const auto all = w.all_instances();
    tb::Random peek = w.rng(); // a copy: looking does not move the game's stream
    out.push_back(f + " room=" + std::string(w.room_name()) + " n=" + std::to_string(all.size()) +
                  " rng=" + hex(peek.next_u32()) + " hash=" + hex(w.state_hash()));
    for (const tb::Instance* i : all) {
        std::string l = f + " #" + std::to_string(i->creation_index()) + " " +
                        std::string(w.kind_name(i->kind()));
        l += " x=" + num(i->x) + " y=" + num(i->y) + " hspeed=" + num(i->hspeed) +
             " vspeed=" + num(i->vspeed);
        std::string alarms;
        for (int t = 0; t < tb::timer_count; ++t) {
            const int a = i->alarm[static_cast<std::size_t>(t)];
            // A timer at -1 is left out of the list; timer 0 at 30 and timer 2 at 5 give
            // "0:30,2:5".
            if (a != -1)
                alarms += (alarms.empty() ? "" : ",") + std::to_string(t) + ":" + std::to_string(a);
        }
        l += " alarm=" + (alarms.empty() ? std::string("-") : alarms);
        if (i->is_suspended()) l += " suspended=1";
        tb::StateHasher h;
        tb::StateHasher::Record rec;
        h.record_into(&rec);
        // The hash itself is not read here; hashing with a record attached yields the instance's
        // fields by name, with their values as text.
        i->hash_state(h);
        for (auto& [name, value] : rec) {
            for (char& c : value)
                if (c == ' ') c = '_'; // keep one token per field
            l += " " + name + "=" + value;
        }
        out.push_back(std::move(l));
    }
    return out;
}

std::string first_difference(const std::vector<std::string>& expected,
                             const std::vector<std::string>& actual) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (expected[k] == actual[k]) continue;
        const Parsed e = split(expected[k]), a = split(actual[k]);
        const std::string at = "frame " + e.frame + ": ";
        // For example, expected "5 #2 ..." against actual "6 room=..." means the run lacks
        // instance #2 in frame 5. Both frame tokens must be numbers, as std::stoull throws
        // otherwise.
        if (e.frame != a.frame) {
            // One trail moved on to the next frame while the other still lists an instance.
            if (std::stoull(e.frame) < std::stoull(a.frame))
                return at + describe(e) + " is missing from the run";
            return "frame " + a.frame + ": the run has an extra " + describe(a);
        }
        if (e.subject != a.subject) {
            // Instance lines come in creation order: the lower index is the one the other
            // trail lacks.
            const auto index = [](const Parsed& p) {
                // The frame line has an empty subject and counts as 0; for "#3 Ball", std::stoull
                // reads 3 and stops at the space.
                return p.subject.size() > 1 && p.subject[0] == '#'
                           ? std::stoull(p.subject.substr(1))
                           : 0ULL;
            };
            if (index(e) == index(a))
                return at + "expected " + describe(e) + ", got " + describe(a) + " (another kind)";
            if (index(e) < index(a)) return at + describe(e) + " is missing from the run";
            return at + "the run has an extra " + describe(a);
        }
        // Looked up by name, so the first mismatch reported follows the expected line's order,
        // wherever the actual line puts that field.
        std::map<std::string, std::string> got(a.fields.begin(), a.fields.end());
        for (const auto& [name, value] : e.fields) {
            auto it = got.find(name);
            if (it == got.end())
                return at + describe(e) + " has no field " + name + " (expected " + value + ")";
            if (it->second != value)
                return at + describe(e) + " field " + name + ": expected " + value + ", got " +
                       it->second;
        }
        for (const auto& [name, value] : a.fields) {
            bool known = false;
            for (const auto& ef : e.fields)
                known |= ef.first == name;
            if (!known) return at + describe(e) + " has an unexpected field " + name + "=" + value;
        }
        // Reached when the fields match by name and value but the text does not, as when their
        // order differs.
        return at + "lines differ: expected '" + expected[k] + "', got '" + actual[k] + "'";
    }
    if (expected.size() != actual.size()) {
        // The shorter trail is a prefix of the longer one here, so line n is the first surplus
        // one.
        const bool shorter = actual.size() < expected.size();
        const std::string& line = shorter ? expected[n] : actual[n];
        return "frame " + split(line).frame + ": the run " +
               (shorter ? "ends early; expected '" : "goes on; got '") + line + "'";
    }
    return {};
}

} // namespace tbtest
