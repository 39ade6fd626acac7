#pragma once
// Which instances an object touched in this frame and the frame before: tells a contact that
// goes on from a new one, for responses that must act once per hit rather than once per frame.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/handle.hpp"

namespace tb {

class ContactMemory {
  public:
    /// Notes a touch of `other` in `frame`; true when it was touched in the frame before too.
    bool continues(Handle other, std::uint64_t frame) {
        if (frame != frame_) {
            if (frame == frame_ + 1)
                before_.swap(now_);
            else
                before_.clear();
            now_.clear();
            frame_ = frame;
        }
        now_.push_back(other);
        return std::find(before_.begin(), before_.end(), other) != before_.end();
    }

  private:
    std::vector<Handle> now_, before_;
    std::uint64_t frame_ = 0;
};

} // namespace tb
