#pragma once
// The system's message box and browser through SDL. Both work without a window; where SDL
// cannot show a box (no display), the message goes to standard output instead.
#include "engine/io/services.hpp"

namespace tb::platform {

class SdlMessageBox : public io::MessageBox {
  public:
    /// Blocks until the player presses OK.
    void show(std::string_view title, std::string_view text) override;

  private:
    io::StdoutMessageBox fallback_;
};

class SdlUrlOpener : public io::UrlOpener {
  public:
    /// Opens only what url_openable accepts; anything else is ignored.
    void open(std::string_view url) override;
};

} // namespace tb::platform
