#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/draw/canvas.hpp"

namespace tb {

/// PNG encoding and decoding of in-memory pictures (the doodle layer, pictures fetched by
/// URL). The platform layer provides the codec.
class ImageCodec {
  public:
    virtual ~ImageCodec() = default;
    [[nodiscard]] virtual std::optional<Image>
    decode_png(const std::vector<std::uint8_t>& bytes) const = 0;
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>>
    encode_png(const Image& img) const = 0;
};

} // namespace tb
