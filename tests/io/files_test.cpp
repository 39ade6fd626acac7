/*
 * Checks the atomic file and folder writers, the readers and the rule that turns an id into a
 * path, all in tb::io. The Files tests work on real files in a folder that SetUp makes and
 * TearDown removes. After a write they look at the contents and often at the folder's listing too,
 * so a leftover temporary shows up as well as a wrong byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/files.hpp"

namespace fs = std::filesystem;
namespace io = tb::io;

namespace {
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("tb_files_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // A run that died before TearDown may have left a folder of the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
} // namespace

TEST_F(Files, AtomicReplaceWritesTheWholeNewFile) {
    const auto p = dir / "partida.sav";
    ASSERT_TRUE(io::write_file_atomic(p, std::string_view("old\n")));
    ASSERT_TRUE(io::write_file_atomic(p, std::string_view("new\n")));
    EXPECT_EQ(io::read_text_file(p), "new\n");
    EXPECT_EQ(io::list_folder(dir), std::vector<std::string>{"partida.sav"});
}

TEST_F(Files, AFailedReplaceLeavesTheOldFileIntactAndNoTemporary) {
    const auto p = dir / "partida.sav";
    ASSERT_TRUE(io::write_file_atomic(p, std::string_view("old contents\n")));
    for (int which = 0; which < 2; ++which) {
        // The first pass fails the rename, the second the write. The seam reports its count
        // through this struct, which is declared first so that it outlives the seam.
        io::FileFaults faults;
        (which == 0 ? faults.fail_rename : faults.fail_write) = true;
        io::ScopedFileFaults seam(faults);
        EXPECT_FALSE(
            io::write_file_atomic(p, std::string_view("new contents that must not appear\n")));
        EXPECT_EQ(faults.writes_seen, 1);
        EXPECT_EQ(io::read_text_file(p), "old contents\n");
        EXPECT_EQ(io::list_folder(dir), std::vector<std::string>{"partida.sav"});
    }
    // The seam is gone with its scope.
    EXPECT_TRUE(io::write_file_atomic(p, std::string_view("later\n")));
    EXPECT_EQ(io::read_text_file(p), "later\n");
}

// A folder's files replaced together: a new folder appears whole, an old one is exchanged
// whole (files not named are not kept), and a bad file name changes nothing.
TEST_F(Files, AFolderIsReplacedWholeOrNotAtAll) {
    const auto f = dir / "7";
    // The explicit length keeps the zero byte: taken as a plain C string, the second file would
    // end after "B".
    const io::FolderFile pair[] = {{"a.txt", "A1"}, {"b.png", std::string_view("B\0\1", 3)}};
    ASSERT_TRUE(io::replace_folder_atomic(f, pair));
    EXPECT_EQ(io::list_folder(f), (std::vector<std::string>{"a.txt", "b.png"}));
    EXPECT_EQ(io::read_text_file(f / "b.png"), std::string("B\0\1", 3));
    ASSERT_TRUE(io::write_file_atomic(f / "stray", std::string_view("x")));
    const io::FolderFile next[] = {{"a.txt", "A2"}};
    ASSERT_TRUE(io::replace_folder_atomic(f, next));
    EXPECT_EQ(io::list_folder(f), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(io::read_text_file(f / "a.txt"), "A2");
    for (const char* bad : {"../x", "sub/x", "", ".."}) {
        // A good file comes before the bad one, so a.txt staying at A2 shows that nothing of the
        // set was put in place.
        const io::FolderFile one[] = {{"a.txt", "A3"}, {bad, "?"}};
        EXPECT_FALSE(io::replace_folder_atomic(f, one)) << bad;
        EXPECT_EQ(io::read_text_file(f / "a.txt"), "A2") << bad;
    }
    EXPECT_EQ(io::list_folder(dir), std::vector<std::string>{"7"}) << "no staging copy left";
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(Files, ATargetThatIsAFolderIsNotReplaced) {
    const auto p = dir / "Players";
    ASSERT_TRUE(io::make_folder(p / "12"));
    EXPECT_FALSE(io::write_file_atomic(p, std::string_view("x")));
    EXPECT_TRUE(io::folder_exists(p / "12"));
    EXPECT_FALSE(io::file_exists(dir / "Players.tmp"));
}

TEST_F(Files, ReadersTakeWholeRegularFilesOnly) {
    EXPECT_EQ(io::read_text_file(dir / "missing"), std::nullopt);
    EXPECT_EQ(io::read_text_file(dir), std::nullopt); // a folder
    const auto p = dir / "surface.png";
    // Zero bytes in the middle and at the end would be lost if the data passed through a C string.
    const std::vector<std::uint8_t> bin = {0x89, 'P', 'N', 'G', 0, 0xFF, 0};
    ASSERT_TRUE(io::write_file_atomic(p, bin));
    EXPECT_EQ(io::read_binary_file(p), bin);
    // Seven bytes against a cap of 3 give nothing at all, not the first three.
    EXPECT_EQ(io::read_binary_file(p, 3), std::nullopt); // above the cap
}

TEST(FilesIds, OnlyDecimalIdsBecomePaths) {
    const fs::path base = "/work/Players";
    struct Case {
        const char* id;
        bool ok;
    };
    // The last id has 19 digits and would still fit a signed 64-bit integer, so it is refused by a
    // tighter limit than overflow. The full-width digits are refused because only ASCII 0 to 9
    // count.
    const Case cases[] = {{"0", true},
                          {"1234567", true},
                          {"", false},
                          {"..", false},
                          {"../12", false},
                          {"12/..", false},
                          {"1 2", false},
                          {"-1", false},
                          {"１２", false},
                          {"12a", false},
                          {"1234567890123456789", false}};
    for (const auto& c : cases) {
        const auto p = io::child_by_id(base, c.id);
        EXPECT_EQ(p.has_value(), c.ok) << c.id;
        if (p) {
            EXPECT_EQ(p->parent_path(), base);
        }
    }
}
