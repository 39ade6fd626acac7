#pragma once
// The web screens' review room (test builds only): opens one web screen with a canned reply
// from the service, so the headless runner can show how it looks without a service. The
// scene comes from TUMBOLT_REVIEW_WEB: login_wait, login_good, register_taken, ranking1,
// ranking2, bonus_offer, bonus_spent, gallery_view, gallery_page, gallery_own or
// gallery_upload, challenge_list, challenge_search or challenge_result (default ranking2);
// TUMBOLT_REVIEW_LANG=0 shows it in Spanish.
#ifdef TUMBOLT_TEST_BUILD
#include <string>

#include "engine/world/world.hpp"
#include "game/shell/game.hpp"

namespace game {

class web_review : public Object {
    TB_KIND(web_review, Object, 6990)
  public:
    /// Loads the texts, reads the scene, sets the globals it needs and creates its screen.
    void on_create() override;
    /// Hands each waiting screen its canned reply, once.
    void on_step() override;
    void on_draw(tb::Canvas&) override {}

    std::string escena = "ranking2";

  private:
    int respondidas_ = 0;
};

/// Registers the room `rm_web_review`.
tb::RoomId add_web_review_room(tb::World& w);

} // namespace game
#endif
