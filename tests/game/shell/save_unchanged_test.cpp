// Every room's set-up saves: a save file that already holds the game's text is not written again
// (no rename, no flush to disk), and any change is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/io/files.hpp"
#include "game/shell/save_file.hpp"
#include "tests/support/game_harness.hpp"

namespace {

ino_t inode_of(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SaveFile, AnUnchangedSaveIsNotWrittenAgain) {
    tbtest::GameHarness h;
    ASSERT_TRUE(game::guardar_partida(*h.game));
    const ino_t first = inode_of(h.save_path());
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(game::guardar_partida(*h.game));
    EXPECT_EQ(inode_of(h.save_path()), first) << "the same text was written again";

    // A change is written (atomically: a new file takes the old one's place).
    h.global().dinero = 7;
    ASSERT_TRUE(game::guardar_partida(*h.game));
    EXPECT_NE(inode_of(h.save_path()), first);
    EXPECT_EQ(tb::io::read_text_file(h.save_path()), game::texto_partida(h.global()));

    // So is a file that someone else changed meanwhile.
    ASSERT_TRUE(tb::io::write_file_atomic(h.save_path(), std::string("junk\n")));
    ASSERT_TRUE(game::guardar_partida(*h.game));
    EXPECT_EQ(tb::io::read_text_file(h.save_path()), game::texto_partida(h.global()));
}

} // namespace
