// The sprite sheets shared by many tasks, loaded once at start-up.
#include "framework/Character.h"
#include "framework/UiText.h"
#include "platform/Platform.h"

namespace {

// A handle of 0 means nothing is loaded. Otherwise the old sheet is released before it is
// replaced. A failed load leaves -1 in the handle and shows the message in the title, and start-up
// goes on.
void LoadSheet(GraphicHandle& handle, const char* path, const char* failure) {
  if (handle != 0) ReleaseGraphic(handle);
  handle = LoadGraphicFile(path, 0);
  if (handle == -1) SetWindowTitle(failure);
}

}  // namespace

void Character::LoadCommonGraphics() {
  LoadSheet(CommonPictures::common, "./data/graphics/common.png",
            "Error : Character::LoadCommonGraphics() : Common graphic not found");
  LoadSheet(CommonPictures::kyo, "./data/graphics/kyo.png",
            "Error : Character::LoadCommonGraphics() : Kyo graphic not found");
  LoadSheet(CommonPictures::kebiishi, "./data/graphics/kebiishi.png",
            "Error : Character::LoadCommonGraphics() : Kebiishi graphic not found");
  LoadSheet(CommonPictures::molly, "./data/graphics/Molly.png",
            "Error : Character::LoadCommonGraphics() : Molly graphic not found");
  // The frame sheet is not loaded here. The handle UiPictures::frame holds at this moment is
  // copied.
  CommonPictures::frame = UiPictures::frame;
}
