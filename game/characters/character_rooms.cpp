#include "game/characters/character_rooms.hpp"

#include "game/characters/character_list.hpp"
#include "game/characters/editor.hpp"
#include "game/shell/fades.hpp"

namespace game {

namespace {
tb::RoomDef sala(const char* name, void (*populate)(tb::World&)) {
    tb::RoomDef d;
    d.name = name;
    d.populate = populate;
    return d;
}
} // namespace

void register_character_rooms(Game& game) {
    tb::World& w = game.world;
    // The list and the editor are entered through dark dialog exits (codes 4, 5 and 7): each
    // opens from black through its fade when the room before left through black.
    w.add_room(sala(rm_character_list, [](tb::World& wd) {
        wd.create<ctrl_fade_out>(0, 0);
        wd.create<player_select>(0, 0);
    }));
    w.add_room(sala(rm_character_list_simple, [](tb::World& wd) {
        wd.create<ctrl_fade_out>(0, 0);
        wd.create<player_select>(0, 0);
    }));
    w.add_room(sala(rm_galeria_online, [](tb::World& wd) { wd.create<player_select>(0, 0); }));
    w.add_room(sala(rm_character_editor, [](tb::World& wd) {
        wd.create<ctrl_fade_out>(0, 0);
        wd.create<CharEditor_CTRL>(0, 0);
    }));
}

} // namespace game
