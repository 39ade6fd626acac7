/*
 * Moves pictures between encoded bytes, files and the engine's RGBA images. Reading a PNG file
 * gathers its bytes and hands them to the in-memory decoder, which checks the header, decodes to
 * an SDL surface and copies that into an image; SVG files are rasterised and end in the same copy.
 * Writing goes from image to PNG bytes to file. The functions share no state.
 */
#include "platform/sdl/sdl_image.hpp"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace tbsdl {

// Converting to RGBA32 first lets one copy loop serve every source format. The caller still owns
// s; a null, zero-sized or unconvertible surface gives an empty image.
tb::Image image_from_sdl(SDL_Surface* s) {
    tb::Image img;
    if (!s || s->w <= 0 || s->h <= 0) return img; // nothing to copy (and no row to index)
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because the surface's pitch may include padding, while the image
    // is packed: at width 3 each row takes 12 bytes, whatever the pitch.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * img.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

namespace {

constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Reads a big-endian number, the byte order of PNG: bytes 0, 0, 1, 0 give 256. The caller must
// make sure that at + 3 is inside b.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// Whether the bytes open as a PNG we accept: the signature, then an IHDR chunk of 13 bytes
// with both sides 1 to max_picture_side and a bit depth, colour type, compression, filter
// and interlace method the format defines. Checked before the decoder allocates anything,
// so a hostile header cannot ask for a huge picture; a message names what is wrong.
const char* png_header_fault(std::span<const std::uint8_t> b) {
    // Signature 8, chunk length and type 8, IHDR data 13 and checksum 4 make 33 bytes; with fewer
    // refused here, the fixed offsets up to 28 below stay in range.
    if (b.size() < 8 + 8 + 13 + 4 || std::memcmp(b.data(), png_signature, 8) != 0)
        return "not a PNG picture";
    if (be32(b, 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return "PNG without its header chunk";
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w == 0 || h == 0) return "PNG with no pixels";
    if (w > max_picture_side || h > max_picture_side) return "PNG too large";
    const std::uint8_t depth = b[24], colour = b[25];
    bool depth_ok = false;
    // PNG ties the depth to the colour type: greyscale (0) takes 1 to 16 bits, palette (3) stops
    // at 8, the others need 8 or 16. An unknown type leaves depth_ok false.
    switch (colour) {
    case 0:
        depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depth_ok = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!depth_ok || b[26] != 0 || b[27] != 0 || b[28] > 1) return "PNG with a bad header";
    return nullptr;
}

} // namespace

std::optional<tb::Image> decode_image(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "no picture data";
        return std::nullopt;
    }
    if (const char* fault = png_header_fault(bytes)) {
        if (error) *error = fault;
        return std::nullopt;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "PNG too large";
        return std::nullopt;
    }
    // The PNG reader alone: no other format's loader ever sees these bytes.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    tb::Image img = image_from_sdl(s);
    SDL_FreeSurface(s);
    if (img.empty()) {
        if (error) *error = "empty picture";
        return std::nullopt;
    }
    return img;
}

std::vector<std::uint8_t> encode_png(const tb::Image& img) {
    std::vector<std::uint8_t> out;
    // The surface below reads its pixels straight from img, so a buffer that is too short would be
    // read past its end; a 2 x 3 picture must hold exactly 24 bytes.
    if (img.empty() || img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4)
        return out;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgba.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return out;
    // Write into a growing memory buffer through a small RWops of our own.
    struct Sink {
        std::vector<std::uint8_t>* v;
    };
    Sink sink{&out};
    SDL_RWops* rw = SDL_AllocRW();
    rw->type = SDL_RWOPS_UNKNOWN;
    // The callbacks are plain function pointers and cannot capture, so they find the output vector
    // through data1; sink must outlive the save call.
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<Sink*>(c->hidden.unknown.data1)->v->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<Sink*>(c->hidden.unknown.data1)->v->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* v = static_cast<Sink*>(c->hidden.unknown.data1)->v;
        const auto* b = static_cast<const std::uint8_t*>(p);
        v->insert(v->end(), b, b + size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    // The final 1 makes SDL_image close the stream, which runs the close callback and frees rw.
    const int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    // A failed save may already have written some bytes; clearing them keeps an empty result as
    // the one sign of failure.
    if (rc != 0) out.clear();
    return out;
}

bool write_png(const std::filesystem::path& file, const tb::Image& img) {
    const auto bytes = encode_png(img);
    // Checked before the file is opened, since opening truncates: a failed encoding leaves an
    // existing file as it was.
    if (bytes.empty()) return false;
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

std::optional<tb::Image> read_png(const std::filesystem::path& file, std::string* error) {
    // A PNG of the largest allowed picture is far smaller; a bigger file is not read in.
    constexpr std::uintmax_t max_png_bytes = 64u << 20;
    std::error_code ec;
    // A size that cannot be read is not an error here: a missing file falls through to the open
    // below and gets its message there.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > max_png_bytes) {
        if (error) *error = "PNG too large: " + file.string();
        return std::nullopt;
    }
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                    std::istreambuf_iterator<char>());
    return decode_image(bytes, error);
}

std::optional<tb::Image> load_svg(const std::filesystem::path& file, int w, int h,
                                  std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        if (error) *error = "missing picture " + file.string();
        return std::nullopt;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    // The stream is ours to close on both outcomes; the surface holds its own pixels.
    SDL_RWclose(rw);
    if (!s) {
        if (error) *error = "broken picture " + file.string() + ": " + IMG_GetError();
        return std::nullopt;
    }
    tb::Image img = image_from_sdl(s);
    SDL_FreeSurface(s);
    if (img.empty()) {
        if (error) *error = "broken picture " + file.string() + ": empty";
        return std::nullopt;
    }
    return img;
}

} // namespace tbsdl
