// The two rankings over HTTP.
#include "tests/support/service_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using tbtest::ServiceFixture;

// Accounts and records go in through the service's own forms, and the tests compare the exact
// ranking text that comes back. Records are posted to server 1 and rankings read from server 2, so
// each expected row also depends on the two sharing data. A larger record ranks higher.
class Rankings : public ::testing::Test {
  protected:
    ServiceFixture svc;
    // A record of 0 is not posted, so the account exists without one and its row shows "---".
    void account(const std::string& name, int record) {
        ASSERT_EQ(svc.registrar(name, "pw"), "Gracias por registrarte.");
        if (record > 0) {
            ASSERT_EQ(
                svc.form(1, "/tmb/tmb_record2.php",
                         {{"name", name}, {"password", "pw"}, {"record", std::to_string(record)}}),
                "Success.");
        }
    }
    std::string own(std::string_view user, std::string_view pass = "pw") {
        return svc.form(2, "/tmb_ranking2.php", {{"user", user}, {"pass", pass}});
    }
};

TEST_F(Rankings, TopTenFilledWithEmptyRows) {
    account("slow", 60);
    account("fast", 3930);
    account("none", 0);
    EXPECT_EQ(svc.post(2, "/tmb_ranking1.php", "").body,
              "1. fast 1:05:12#2. slow 0:01:00#3. ---#4. ---#5. ---#6. ---#7. ---#8. ---#9. ---#"
              "10. ---");
}

TEST_F(Rankings, OwnPlaceInItsThreeForms) {
    // r1 has the best time, r12 the worst.
    for (int i = 1; i <= 12; ++i)
        account("r" + std::to_string(i), 10000 - i * 100);
    account("late", 0);
    EXPECT_EQ(own("r1", "bad"), "NOT LOGGED IN");
    EXPECT_EQ(own("nobody"), "NOT LOGGED IN");
    EXPECT_EQ(own("r1"), "1");
    EXPECT_EQ(own("r10"), "10");
    // Past tenth place the reply is ten rows ending with the player's own: place 12 starts at row
    // 3.
    EXPECT_EQ(own("r12"),
              "3. r3 2:41:16#4. r4 2:40:00#5. r5 2:38:08#6. r6 2:36:16#7. r7 2:35:00#"
              "8. r8 2:33:08#9. r9 2:31:16#10. r10 2:30:00#11. r11 2:28:08#12. r12 2:26:16");
    // No record ranks last.
    const std::string late = own("late");
    // Thirteen accounts exist by now, so the ten rows run from 4 to 13.
    EXPECT_EQ(late.substr(0, 3), "4. ");
    EXPECT_EQ(late.substr(late.rfind('#') + 1), "13. late ---");
}

// Within the first ten, an account without a record still gets a plain place number.
TEST_F(Rankings, ShortRankingAndNoRecord) {
    account("a", 500);
    account("b", 0);
    EXPECT_EQ(own("a"), "1");
    EXPECT_EQ(own("b"), "2");
}

} // namespace
