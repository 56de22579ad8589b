// Where memory runs out inside SDL, it may have no account of what failed to give: SDL_GetError answers a
// null pointer. This test program stands in for SDL_GetError with one that always does, and the real back
// end still says what could not start, with a word in place of SDL's account.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Backend.h"
#include "platform/Platform.h"
#include "support/ChildProcess.h"

// Found before SDL's own by every call the game makes; SDL's calls inside itself keep going to its own.
extern "C" const char* SDL_GetError(void) { return nullptr; }

namespace sdl_error_test {
namespace {

TEST(SdlErrorTest, WhatCouldNotStartIsSaidWhereSdlGivesNoReason) {
  struct Case {
    const char* videoDriver;
    const char* audioDriver;
    int started;  // what StartPlatform gives
    const char* said;
  };
  const Case cases[] = {
      {"no-such-video-driver", "dummy", -1, "SDL video could not start: unknown\n"},
      {"dummy", "no-such-audio-driver", 0, "No sound: unknown\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.videoDriver);
    EXPECT_EQ(testing_support::InChild([&] {
                ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
                ::setenv("SDL_AUDIODRIVER", c.audioDriver, 1);
                platform::InstallBackend(nullptr);  // the real back end
                testing::internal::CaptureStderr();
                const int started = StartPlatform();
                const std::string said = testing::internal::GetCapturedStderr();
                ShutdownPlatform();
                std::string wrong;
                if (started != c.started) wrong += "StartPlatform gave " + std::to_string(started) + "; ";
                if (said != c.said) wrong += "said \"" + said + "\"";
                return wrong;
              }),
              "");
  }
}

}  // namespace
}  // namespace sdl_error_test
