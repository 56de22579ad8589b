// Any bytes as a text script: it is loaded and run frame by frame, every wait passed with the decide key,
// until it finishes. The end of the text stands for "$e", so every script must finish: one that still runs
// after far more frames than its bytes could take is a hung cutscene.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "FuzzFolder.h"
#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Texts.h"
#include "platform/HeadlessBackend.h"
#include "platform/Platform.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "text script fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterWorkFolder("kuruvane_text_fuzz");
  platform::UseHeadlessBackend();
  Check(StartPlatform() == 0, "the headless platform did not start");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The language follows the first byte, so both readings of the text are tried.
  Settings.language = size > 0 && (data[0] & 1) ? 1 : 0;
  fuzz_support::WriteInput(Settings.language == 1 ? "data/text/fuzz_e.txt" : "data/text/fuzz.txt", data, size);
  StageState.inputEnabled = 1;
  InputState = InputStateGroup{};
  Texts::LoadScript("fuzz");
  if (static_cast<int64_t>(size) > Texts::kMaxScriptBytes) {
    Check(Texts::script == nullptr, "a file larger than any script was loaded");
    return 0;
  }
  Check(Texts::script != nullptr, "the script was not loaded");

  // Typing takes at most two frames a byte, a wait one frame once decide is pressed, a portrait fade eight.
  const int64_t frameLimit = 64 * static_cast<int64_t>(size) + 1000;
  bool finished = false;
  for (int64_t frame = 0; frame < frameLimit && !finished; ++frame) {
    std::copy(std::begin(InputState.keys), std::end(InputState.keys), std::begin(InputState.previousKeys));
    InputState.keys[KeyCode::Z] = frame % 2 == 0 ? 1 : 0;
    finished = Texts::Run(1, 1, frame % 3 == 0, -100, -100);
  }
  Check(finished, "the script never finished");
  Texts::Reset();
  return 0;
}
