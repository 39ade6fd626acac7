/*
 * Shows message boxes and opens addresses through SDL, copying each string_view first because the
 * C calls need NUL-terminated text.
 */
#include "platform/system/system_facades.hpp"

#include <SDL.h>

#include <string>

namespace tb::platform {

void SdlMessageBox::show(std::string_view title, std::string_view text) {
    const std::string t(title), m(text);
    // A nonzero result means no box was shown.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, t.c_str(), m.c_str(), nullptr) != 0)
        fallback_.show(title, text);
}

void SdlUrlOpener::open(std::string_view url) {
    if (!io::url_openable(url)) return;
    const std::string u(url);
    (void)SDL_OpenURL(u.c_str());
}

} // namespace tb::platform
