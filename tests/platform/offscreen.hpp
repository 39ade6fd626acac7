#pragma once
// An SDL session and a hidden window on the offscreen video driver, for tests that draw or
// poll events without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/sdl_window.hpp"

namespace tbtest {

inline ::testing::AssertionResult open_offscreen(std::unique_ptr<tbsdl::SdlSession>& session,
                                                 std::unique_ptr<tbsdl::SdlWindow>& window,
                                                 const char* title, int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    session = std::make_unique<tbsdl::SdlSession>();
    if (!session->ok()) return ::testing::AssertionFailure() << session->error();
    std::string why;
    window = tbsdl::SdlWindow::open(title, w, h, true, &why);
    if (!window) return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
}

} // namespace tbtest
