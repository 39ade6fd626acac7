// Match replays: every `.partida` file in tests/replays/ is a seeded match in `rm_play` (its
// scene is the mode) driven by its input script, and must leave its recorded trail: each
// frame's summary (instances, the random stream, the state hash) and, every 300 frames, every
// object's fields, so a mismatch names the first frame and, near it, the object and field.
// After an intended change of behaviour, re-record with TUMBOLT_RECORD_REPLAYS=1 and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/game/fight/match_fixture.hpp"
#include "tests/support/replay.hpp"

namespace {

namespace fs = std::filesystem;
const fs::path carpeta = fs::path(TUMBOLT_SOURCE_DIR) / "tests" / "replays";
constexpr int cada_detalle = 300;

bool grabando() {
    const char* v = std::getenv("TUMBOLT_RECORD_REPLAYS");
    return v && std::string_view(v) == "1";
}

std::vector<std::string> ficheros() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(carpeta, ec))
        if (e.is_regular_file() && e.path().extension() == ".partida")
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// The match of a scene: a mode, or "Aventura-N-8" for boss N's level as the boss pilot plays
/// it (player 1 with spare lives).
std::function<void(game::Global&)> ajustes_de(const std::string& scene) {
    if (!scene.starts_with("Aventura-") || scene.size() < 10) return {};
    const int n = scene[9] - '0';
    return [n](game::Global& g) {
        g.aventura_boss = n;
        g.aventura_vidasP1 = 99;
        g.aventura_vidasP2 = 2;
        g.escenario_skin = n - 1;
        g.aventura_mundo_elegido = n;
        g.aventura_nivel_elegido = 7;
    };
}

std::vector<std::string> jugar(const tbtest::ReplayFile& f) {
    const bool jefe = f.scene.starts_with("Aventura-");
    tbtest::Partida p(jefe ? "Aventura" : f.scene, ajustes_de(f.scene));
    p.w().rng().reseed(f.seed);
    p.h.script(f.input);
    std::vector<std::string> rastro;
    for (int k = 1; k <= f.frames; ++k) {
        p.h.step();
        p.h.canvas.clear(); // what is drawn is not part of the trail; long replays pile it up
        auto lineas = tbtest::frame_trail(p.w());
        if (k % cada_detalle == 0)
            rastro.insert(rastro.end(), lineas.begin(), lineas.end());
        else
            rastro.push_back(lineas.front());
    }
    return rastro;
}

class ReplayPartida : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayPartida, LeavesItsRecordedTrail) {
    const fs::path ruta = carpeta / GetParam();
    std::ifstream in(ruta, std::ios::binary);
    std::ostringstream texto;
    texto << in.rdbuf();
    std::string err;
    auto f = tbtest::ReplayFile::parse(texto.str(), &err);
    ASSERT_TRUE(f) << ruta << ": " << err;
    const auto rastro = jugar(*f);
    if (grabando()) {
        f->trail = rastro;
        std::ofstream(ruta, std::ios::binary) << f->format();
        return;
    }
    ASSERT_FALSE(f->trail.empty()) << ruta << ": record it with TUMBOLT_RECORD_REPLAYS=1";
    const std::string diff = tbtest::first_difference(f->trail, rastro);
    EXPECT_TRUE(diff.empty()) << GetParam() << ": " << diff;
}

INSTANTIATE_TEST_SUITE_P(Partidas, ReplayPartida, ::testing::ValuesIn(ficheros()),
                         [](const auto& info) {
                             std::string n = fs::path(info.param).stem().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
