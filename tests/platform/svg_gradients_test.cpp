// Every picture in assets/ that paints with a gradient must show the gradient. SDL_image's SVG
// reader takes bare bounding-box numbers (x2="1") as pixels, so such a gradient comes out as
// its last stop over the whole shape: the colour box was solid red. Each gradient is drawn as
// it stands and flattened to its last stop; a fair share of its area must differ.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "platform/sdl/sdl_image.hpp"

namespace {

namespace fs = std::filesystem;

std::optional<tb::Image> rasterise(const std::string& svg) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s) return std::nullopt;
    tb::Image img = tbsdl::image_from_sdl(s);
    SDL_FreeSurface(s);
    if (img.empty()) return std::nullopt;
    return img;
}

/// Pixels whose colour or alpha differ by more than a trace between two pictures.
int differing(const tb::Image& a, const tb::Image& b) {
    int n = 0;
    for (std::size_t p = 0; p + 3 < a.rgba.size() && p + 3 < b.rgba.size(); p += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(a.rgba[p + c] - b.rgba[p + c]) > 8) {
                ++n;
                break;
            }
        }
    }
    return n;
}

struct Stop {
    std::string colour, opacity;
};

/// The gradient element `g` (its whole text) with every stop replaced by one flat stop.
std::string flatten(const std::string& g, const Stop& to) {
    static const std::regex stops(R"re(<stop\b[^>]*>(\s*</stop>)?)re");
    // Two stops: the reader paints nothing with a single one.
    std::string flat;
    for (const char* offset : {"0", "1"})
        flat += std::string("<stop offset=\"") + offset + "\" stop-color=\"" + to.colour +
                "\" stop-opacity=\"" + to.opacity + "\"/>";
    std::string out;
    bool first = true;
    std::sregex_iterator it(g.begin(), g.end(), stops), end;
    std::size_t at = 0;
    for (; it != end; ++it) {
        out += g.substr(at, static_cast<std::size_t>(it->position()) - at);
        if (first) out += flat;
        first = false;
        at = static_cast<std::size_t>(it->position() + it->length());
    }
    return out + g.substr(at);
}

std::optional<Stop> last_stop(const std::string& g) {
    static const std::regex stop(R"re(<stop\b[^>]*>)re");
    static const std::regex colour(R"re(stop-color="([^"]*)")re");
    static const std::regex opacity(R"re(stop-opacity="([^"]*)")re");
    std::optional<Stop> last;
    for (std::sregex_iterator it(g.begin(), g.end(), stop), end; it != end; ++it) {
        const std::string tag = it->str();
        std::smatch m;
        if (!std::regex_search(tag, m, colour)) return std::nullopt;
        Stop s{m[1], "1"};
        if (std::regex_search(tag, m, opacity)) s.opacity = m[1];
        last = s;
    }
    return last;
}

std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SvgGradients, EveryGradientInTheArtShowsAcrossItsArea) {
    static const std::regex gradient(
        R"re(<(linearGradient|radialGradient)\b[^>]*\bid="([^"]*)"[^>]*>[\s\S]*?</\1>)re");
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(TUMBOLT_ASSET_DIR)) {
        if (e.path().extension() != ".svg") continue;
        const std::string svg = read(e.path());
        for (std::sregex_iterator it(svg.begin(), svg.end(), gradient), end; it != end; ++it) {
            const std::string g = it->str(), id = (*it)[2];
            SCOPED_TRACE(e.path().filename().string() + " #" + id);
            const auto last = last_stop(g);
            ASSERT_TRUE(last) << "every stop needs a stop-color attribute";
            auto with = [&](const std::string& gradient_text) {
                std::string s = svg;
                s.replace(static_cast<std::size_t>(it->position()), g.size(), gradient_text);
                return rasterise(s);
            };
            // Its area: where a flat fill of the last stop and one of another colour differ.
            const Stop other{
                last->colour == "#000000" && last->opacity == "1" ? "#ffffff" : "#000000", "1"};
            const auto drawn = rasterise(svg), flat = with(flatten(g, *last)),
                       contrast = with(flatten(g, other));
            ASSERT_TRUE(drawn && flat && contrast);
            const int area = differing(*flat, *contrast);
            ASSERT_GT(area, 0) << "the gradient paints nothing";
            EXPECT_GE(differing(*drawn, *flat) * 4, area)
                << "the gradient looks like its last stop almost everywhere";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
