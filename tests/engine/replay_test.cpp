// Every file in tests/replays/ is run by one parameterised test: its scene, seeded, driven by
// its input script, must produce its state trail frame by frame. A mismatch names the first
// frame, instance and field that differ. After an intended change of behaviour, re-record
// with TUMBOLT_RECORD_REPLAYS=1 and say why in the commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/replay_scenes.hpp"
#include "tests/support/replay.hpp"
#include "tests/support/world_harness.hpp"

namespace {

namespace fs = std::filesystem;
using tbtest::ReplayFile;

const fs::path replay_dir = fs::path(TUMBOLT_SOURCE_DIR) / "tests" / "replays";

// Only the exact value 1 turns recording on; when the variable is unset or holds anything else,
// the trails are compared.
bool recording() {
    const char* v = std::getenv("TUMBOLT_RECORD_REPLAYS");
    return v && std::string_view(v) == "1";
}

std::vector<std::string> replay_files() {
    std::vector<std::string> out;
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(replay_dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".replay")
            out.push_back(e.path().filename().string());
    // Directory order is unspecified, so sorting keeps the order of the tests the same everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

// Binary mode keeps line endings as they are on disk. A file that can't be opened reads as an
// empty string, which the parser then rejects with a message.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Needs a known scene, because the looked-up pointer is used without a check; the parameterised
// test asserts it first.
std::vector<std::string> run(const ReplayFile& f) {
    tbtest::WorldHarness h;
    // The seed must be in place before start, since populating the room already draws positions
    // from the generator.
    h.world.rng().reseed(f.seed);
    h.script(f.input);
    const auto* scene = tbtest::replay_scene(f.scene);
    h.start({.name = "rm_" + f.scene, .width = 320, .height = 240, .populate = *scene});
    std::vector<std::string> trail;
    for (int k = 0; k < f.frames; ++k) {
        h.step();
        auto lines = tbtest::frame_trail(h.world);
        trail.insert(trail.end(), lines.begin(), lines.end());
    }
    return trail;
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, ProducesItsRecordedTrail) {
    const fs::path path = replay_dir / GetParam();
    std::string err;
    auto file = ReplayFile::parse(read_all(path), &err);
    ASSERT_TRUE(file) << path << ": " << err;
    ASSERT_NE(tbtest::replay_scene(file->scene), nullptr)
        << path << ": no scene '" << file->scene << "'";
    const auto trail = run(*file);
    if (recording()) {
        // Only the trail is replaced, so the scene, seed, frame count and input stay as parsed.
        // The early return skips the comparison: a recording run accepts whatever the scene
        // produced.
        file->trail = trail;
        std::ofstream(path, std::ios::binary) << file->format();
        std::cout << "re-recorded " << path << " (" << trail.size() << " lines)\n";
        return;
    }
    ASSERT_FALSE(file->trail.empty())
        << path << " has no trail yet: record it with TUMBOLT_RECORD_REPLAYS=1";
    const std::string diff = tbtest::first_difference(file->trail, trail);
    EXPECT_TRUE(diff.empty()) << GetParam() << ": " << diff;
}

// GoogleTest allows only letters, digits and underscores in these names, so a stem like a-b
// becomes a_b. Names must be unique, so two stems must not differ only in such characters.
INSTANTIATE_TEST_SUITE_P(Files, Replay, ::testing::ValuesIn(replay_files()), [](const auto& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});
// With no replay files the suite has no instances, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replay);

// ---- the machinery ------------------------------------------------------------------------------
ReplayFile sample(std::uint64_t seed = 7) {
    ReplayFile f;
    f.scene = "bouncing_bodies";
    f.seed = seed;
    f.frames = 40;
    return f;
}

TEST(ReplayTrail, TheSameSeedAndInputGiveTheSameTrailAndAnotherSeedDiffers) {
    EXPECT_EQ(run(sample()), run(sample()));
    EXPECT_NE(run(sample()), run(sample(8)));
}

// Edits one value in a copy of a real trail, so the comparison is tested on lines of the true
// format. The frame, the instance and the field must all be found from that one edit.
TEST(ReplayTrail, AChangedFieldIsNamedWithItsFrameAndInstance) {
    const auto good = run(sample());
    auto bad = good;
    const auto it = std::find_if(bad.begin(), bad.end(),
                                 [](const std::string& l) { return l.rfind("7 #4 Ball", 0) == 0; });
    ASSERT_NE(it, bad.end());
    // The leading space keeps this from matching a longer field name that ends in y. Were y the
    // last field, the inner find would give npos and replace would stop at the end of the line.
    const auto pos = it->find(" y=");
    it->replace(pos, it->find(' ', pos + 1) - pos, " y=999");
    const std::string diff = tbtest::first_difference(good, bad);
    EXPECT_NE(diff.find("frame 7: instance #4 Ball field y: expected "), std::string::npos) << diff;
    EXPECT_NE(diff.find("got 999"), std::string::npos) << diff;
}

// The same pair of trails is compared both ways round: the line missing from the second trail is a
// lost instance, and the line missing from the first is an extra one.
TEST(ReplayTrail, AMissingOrExtraInstanceIsNamed) {
    const auto good = run(sample());
    auto fewer = good;
    const auto it = std::find_if(fewer.begin(), fewer.end(),
                                 [](const std::string& l) { return l.rfind("5 #12 ", 0) == 0; });
    ASSERT_NE(it, fewer.end());
    const std::string removed = *it;
    fewer.erase(it);
    EXPECT_NE(tbtest::first_difference(good, fewer).find("frame 5: instance #12"),
              std::string::npos)
        << tbtest::first_difference(good, fewer);
    EXPECT_NE(
        tbtest::first_difference(fewer, good).find("frame 5: the run has an extra instance #12"),
        std::string::npos)
        << tbtest::first_difference(fewer, good);
    auto shorter = good;
    // Cutting lines off the end is a case of its own, reported as a run that stops too soon and
    // not as a missing instance.
    shorter.resize(good.size() - 3);
    EXPECT_NE(tbtest::first_difference(good, shorter).find("ends early"), std::string::npos);
    EXPECT_TRUE(tbtest::first_difference(good, good).empty());
}

TEST(ReplayTrail, TheHashCatchesADifferenceTooSmallToPrint) {
    auto good = run(sample());
    auto bad = good;
    // The frame line ends with its hash, so this changes one digit of it. Swapping 0 for 1, and
    // anything else for 0, makes sure that the digit really differs.
    bad[0].back() = bad[0].back() == '0' ? '1' : '0';
    EXPECT_NE(tbtest::first_difference(good, bad).find("frame 1: the frame line field hash"),
              std::string::npos)
        << tbtest::first_difference(good, bad);
}

TEST(ReplayFileFormat, AFileFormatsAndParsesBack) {
    ReplayFile f = sample();
    f.comments = {"# a note"};
    f.input = "3 key down Right\n9 key up Right\n";
    f.trail = {"1 room=rm n=0 rng=1 hash=2"};
    auto back = ReplayFile::parse(f.format());
    ASSERT_TRUE(back);
    // Comparing the formatted texts covers the comment, seed and trail in one go. The input is
    // also checked by itself, because a format that dropped it would drop it from both texts.
    EXPECT_EQ(back->format(), f.format());
    EXPECT_EQ(back->input, f.input);
}

class BadReplayFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(BadReplayFiles, AreRejectedWithAMessage) {
    std::string err;
    EXPECT_FALSE(ReplayFile::parse(GetParam(), &err));
    EXPECT_FALSE(err.empty());
}
// Each text breaks one thing, such as a missing scene or frame count, a count of 0 or x, an
// unknown word, or a seed without digits.
INSTANTIATE_TEST_SUITE_P(Table, BadReplayFiles,
                         ::testing::Values("", "scene a\n", "frames 3\n", "scene a\nframes 0\n",
                                           "scene a\nframes x\n",
                                           "scene a\nframes 3\ninput\n1 key down A\n",
                                           "scene a\nframes 3\nbogus\n", "scene\nframes 3\n",
                                           "scene a\nseed -\nframes 3\n"));

} // namespace
