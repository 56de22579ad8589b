// The text-script runner: loading a script, typing it out page by page into the message window, its
// $-commands, the portraits and the item box.
#include "framework/Texts.h"

#include <cstdio>
#include <cstring>

#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"

namespace {

constexpr int kDefaultX = 100;
constexpr int kDefaultY = 466;
constexpr int kLineStep = 38;
constexpr int kFieldLimit = 63;  // bytes a name or a tune path keeps
constexpr int32_t kShownLimit = 1 << 30;
constexpr double kPi = 3.14159265358979323846;

// Bytes from the page start through the "$b" the runner waits at (the auto mode's delay grows with it).
int32_t waitBytes = 0;

bool English() { return Settings.language == 1; }

int TypingPeriod() { return Texts::typingFrames > 0 ? Texts::typingFrames : 1; }

// Slot of a portrait letter: L left 0, C centre 1, R right 2; -1 for any other letter.
int SlotOf(char letter) {
  switch (letter) {
    case 'L': return 0;
    case 'C': return 1;
    case 'R': return 2;
    default: return -1;
  }
}

int Toward(int value, int target, int step) {
  if (value < target) return value + step < target ? value + step : target;
  if (value > target) return value - step > target ? value - step : target;
  return value;
}

void ResetPortrait(Portrait& slot) { slot = Portrait{}; }

void StartPage(const char* at) {
  Texts::page = const_cast<char*>(at);
  Texts::shown = 0;
  Texts::waitsAcknowledged = 0;
}

// "$e", and the end of the text, which stands for one so that no cutscene waits forever.
void EndSection(const char* next) {
  for (Portrait& slot : Texts::portraits) slot.targetAlpha = 0;
  Texts::speakerName[0] = '\0';
  for (int32_t& order : Texts::actorDirection) order = -1;
  StartPage(next);
  Texts::pageState = 2;
  Texts::finished = 1;
}

// Reads the argument that runs from `from` to the next "$": keeps at most 63 bytes in `out` and skips the
// rest. Sets `end` just past the closing "$", or to the end of the text when there is none (then false).
bool ReadArgument(const char* p, int length, int from, char out[kFieldLimit + 1], int& end) {
  int n = 0;
  int i = from;
  for (; i < length && p[i] != '$'; ++i) {
    if (n < kFieldLimit) out[n++] = p[i];
  }
  out[n] = '\0';
  if (i >= length) {
    end = length;
    return false;
  }
  end = i + 1;
  return true;
}

void ShowPortrait(int slot, int number) {
  Portrait& p = Texts::portraits[slot];
  static constexpr int kStartX[3] = {-20, 290, 600};
  static constexpr int kTargetX[3] = {0, 290, 580};
  p.picture = UiPictures::portraits[number];
  p.alpha = 0;
  p.targetAlpha = 255;
  p.brightness = 255;
  p.targetBrightness = 255;
  p.y = 80;
  p.targetY = 60;
  p.x = kStartX[slot];
  p.targetX = kTargetX[slot];
  p.width = number <= 5 ? UiPictures::portraitWidths[number] : 0;
  for (int f = 0; f < 3; ++f) p.faces[f] = UiPictures::faces[number][f];
}

void ShowItem(char digit) {
  if (Texts::itemPicture != 0) ReleaseGraphic(Texts::itemPicture);
  char path[64];
  std::snprintf(path, sizeof path, "./data/graphics/item_%c.png", digit);
  Texts::itemPicture = LoadGraphicFile(path, 0);
  Texts::itemAlpha = 0;
  Texts::itemTargetAlpha = 255;
  Texts::itemX = 300;
  Texts::itemY = 160;
}

// $i: k 1..9 shows portrait k in a slot or item k in the item box; k 0 hides. Arguments that name nothing
// (a digit without a portrait, an unknown letter) leave everything as it was.
void PortraitCommand(char digit, char letter) {
  const int k = DigitValue(digit);
  const int slot = SlotOf(letter);
  if (k >= 1) {
    if (slot >= 0) {
      if (UiPictures::portraits[k] == 0) return;
      ShowPortrait(slot, k);
      Texts::speakerName[0] = '\0';
    } else if (letter == 'I') {
      ShowItem(digit);
    }
  } else if (k == 0) {
    if (slot >= 0) {
      Texts::portraits[slot].targetAlpha = 0;
    } else if (letter == 'I') {
      Texts::itemTargetAlpha = 0;
    } else if (letter == 'A') {
      for (Portrait& p : Texts::portraits) p.targetAlpha = 0;
      Texts::itemTargetAlpha = 0;
    } else {
      return;
    }
    Texts::speakerName[0] = '\0';
  }
}

void BrightnessCommand(char digit, char letter) {
  const int k = DigitValue(digit);
  const int slot = SlotOf(letter);
  if (slot < 0 || k < 0 || k > 2) return;
  if (k == 2) {
    for (Portrait& p : Texts::portraits) p.targetBrightness = 128;
  }
  Texts::portraits[slot].targetBrightness = k == 1 ? 128 : 255;
}

void DirectionCommand(char digit, char letter) {
  const int k = DigitValue(digit);
  if (k < 1 || k > 4) return;
  int32_t bits = -1;
  switch (letter) {
    case 'U': bits = InputBits::Up; break;
    case 'D': bits = InputBits::Down; break;
    case 'L': bits = InputBits::Left; break;
    case 'R': bits = InputBits::Right; break;
    default: return;
  }
  Texts::actorDirection[k - 1] = bits;
}

void FaceCommand(char digit, char letter) {
  const int k = DigitValue(digit);
  if (k < 0 || k > 2) return;
  if (letter == 'L') Texts::portraits[0].face = k;
  if (letter == 'R') Texts::portraits[2].face = k;
}

// Carries out the command at p[i] ("$" and a command letter) and starts the page after it. False when the
// letter is no command (the "$" is then text).
bool RunCommand(const char* p, int length, int i) {
  const char letter = p[i + 1];
  auto at = [&](int k) -> char { return i + k < length ? p[i + k] : '\0'; };
  // Fixed-length commands cut off by the end of the text are consumed to the end and do nothing.
  const bool whole4 = i + 4 <= length;
  const int after4 = whole4 ? i + 4 : length;
  switch (letter) {
    case 'r':
      StartPage(p + i + 2);
      return true;
    case 'e':
      EndSection(p + i + 2);
      return true;
    case 'N': {
      char name[kFieldLimit + 1];
      int end = length;
      if (ReadArgument(p, length, i + 2, name, end)) {
        std::memcpy(Texts::speakerName, name, sizeof name);
        Texts::iconAngle = 1;
      }
      StartPage(p + end);
      return true;
    }
    case 'm': {
      char path[kFieldLimit + 1];
      int end = length;
      const char kind = at(2);
      if (i + 3 <= length && ReadArgument(p, length, i + 3, path, end)) {
        if (kind == '0') StopTune();
        if (kind == '1') PlayTune(path, 1);
        if (kind == '2') PlayTune(path, 0);
      }
      StartPage(p + end);
      return true;
    }
    case 'd':
      if (whole4) DirectionCommand(at(2), at(3));
      StartPage(p + after4);
      return true;
    case 'f':
      if (whole4) FaceCommand(at(2), at(3));
      StartPage(p + after4);
      return true;
    case 'i':
      if (whole4) PortraitCommand(at(2), at(3));
      StartPage(p + after4);
      return true;
    case 's':
      if (whole4) BrightnessCommand(at(2), at(3));
      StartPage(p + after4);
      return true;
    default:
      return false;
  }
}

void DrawMessageWindow(bool nameBox) {
  // Two passes: the translucent dark-blue fill, then the outline over it.
  for (int pass = 0; pass < 2; ++pass) {
    const bool filled = pass == 0;
    const int e = filled ? 120 : 0;
    if (filled) {
      SetBlendMode(kBlendAlpha, 160);
      SetBrightness(6, 12, 128);
    }
    DrawFramePieces(450, 580, 30, 770, filled, nameBox);
    if (nameBox) {
      const GraphicHandle frame = UiPictures::frame;
      BlitGraphicRect(30, 410, e, 0, 80, 40, frame, 1, 0, 0);
      for (int x = 110; x <= 290; x += 20) BlitGraphicRect(x, 410, e + 70, 0, 20, 40, frame, 1, 0, 0);
      BlitGraphicRect(310, 410, e + 90, 0, 30, 40, frame, 1, 0, 0);
    }
    if (filled) {
      SetBlendMode(kBlendNone, 0);
      SetBrightness(255, 255, 255);
    }
  }
  if (nameBox) {
    BlitGraphicRectRotated(60, 440, 0, 180, 60, 60, 1.0, Texts::iconAngle * kPi / 180.0, UiPictures::frame, 1, 0,
                           0);
  }
}

// One frame of the typewriter: walks the revealed part of the page, drawing its lines and carrying out the
// commands it meets.
void WalkPage(bool centred, int x, int firstY) {
  const char* p = Texts::page;
  const int length = static_cast<int>(Texts::script + Texts::scriptLength - p);
  int lineStart = 0;
  int lineY = firstY;
  int waitsPassed = 0;
  auto drawLine = [&](int end) {
    const int count = end - lineStart;
    if (centred) {
      DrawFontTextCentered(lineY, p + lineStart, 0, count, 0, 0);
    } else {
      DrawFontText(x, lineY, p + lineStart, 0, count, 0);
    }
  };

  int i = 0;
  while (i < Texts::shown) {
    if (i >= length) {  // the text ran out before its "$e"
      EndSection(p + length);
      return;
    }
    if (p[i] == '$' && i + 1 < length) {
      const char letter = p[i + 1];
      if (letter == 'n' || letter == 'b') {
        drawLine(i);
        lineY += kLineStep;
        if (letter == 'b') {
          if (waitsPassed == Texts::waitsAcknowledged) {
            Texts::pageState = 1;
            waitBytes = i + 2;
            return;
          }
          ++waitsPassed;
        }
        i += 2;
        lineStart = i;
        continue;
      }
      if (RunCommand(p, length, i)) return;
    }
    if (i == Texts::shown - 2) {
      drawLine(i);
      if (Texts::frame % TypingPeriod() == 0 && Texts::typingEffect >= 0 &&
          Texts::typingEffect < SoundEffect::kCount) {
        PlaySe(Texts::typingEffect);
      }
      return;
    }
    ++i;
  }
}

bool WaitPassed() {
  if (!Texts::autoMode) return DecidePressed() || CancelPressed();
  const double limit = English() ? 4.4 * waitBytes + 60.0 : 5.0 * waitBytes + 60.0;
  return Texts::waitFrames > limit;
}

}  // namespace

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

namespace Texts {

void Reset() {
  delete[] script;
  script = nullptr;
  scriptLength = 0;
  page = nullptr;
  shown = 0;
  waitsAcknowledged = 0;
  pageState = 0;
  frame = 0;
  waitFrames = 0;
  finished = 0;
  autoMode = 0;
  typingFrames = 2;
  typingEffect = -1;
  cursorSrcX = 60;
  iconAngle = 0;
  speakerName[0] = '\0';
  for (Portrait& p : portraits) ResetPortrait(p);
  if (itemPicture != 0) ReleaseGraphic(itemPicture);
  itemPicture = 0;
  itemX = itemY = 0;
  itemAlpha = itemTargetAlpha = 0;
  for (int32_t& order : actorDirection) order = -1;
  waitBytes = 0;
}

void LoadScript(const char* name) {
  char path[256];
  std::snprintf(path, sizeof path, English() ? "./data/text/%s_e.txt" : "./data/text/%s.txt",
                name != nullptr ? name : "");
  Reset();
  const FileHandle file = OpenDataFile(path, 0);
  if (file == 0) {
    SetWindowTitle("Error : Texts::LoadScript 00");
    return;
  }
  const int64_t size = GetOpenDataFileSize(file);
  if (size < 0 || size > kMaxScriptBytes) {
    // No size, or one no script has: nothing is allocated from it, and no script is loaded.
    SetWindowTitle("Error : Texts::LoadScript 01");
    CloseDataFile(file);
    return;
  }
  // The whole file plus the terminator; the reads stop at the size taken above.
  script = new char[static_cast<size_t>(size) + 1];
  int32_t n = 0;
  while (n < size) {
    const int byte = ReadDataByte(file);
    if (byte == 0xFF) break;  // the end of the file, or a byte that ends the text
    if (byte == '\r' || byte == '\n') continue;
    script[n++] = static_cast<char>(byte);
  }
  script[n] = '\0';
  scriptLength = n;
  CloseDataFile(file);
  page = script;
}

bool DrawPortraits() {
  bool settled = true;
  for (int s = 0; s < 3; ++s) {
    Portrait& p = portraits[s];
    if (p.picture == 0) continue;
    SetBlendMode(kBlendAlpha, p.alpha);
    SetBrightness(p.brightness, p.brightness, p.brightness);
    const int left = p.x + 110 - p.width / 2;
    const int mirror = s == 2 ? 1 : 0;
    const GraphicHandle face = (p.face == 1 || p.face == 2) ? p.faces[p.face] : 0;
    if (face != 0) {
      BlitGraphicRect(left, p.y, 0, 0, p.width, 240, face, 1, mirror, 0);
      BlitGraphicRect(left, p.y + 240, 0, 240, p.width, 600, p.picture, 1, mirror, 0);
    } else if (mirror) {
      BlitGraphicMirrored(left, p.y, p.picture, 1);
    } else {
      BlitGraphic(left, p.y, p.picture, 1);
    }
    SetBlendMode(kBlendNone, 0);
    SetBrightness(255, 255, 255);

    static constexpr int kBrightX[3] = {0, 290, 580};
    static constexpr int kDimX[3] = {-20, 290, 600};
    if (p.targetBrightness == 255) {
      p.targetY = 60;
      p.targetX = kBrightX[s];
    } else if (p.targetBrightness == 128) {
      p.targetY = 80;
      p.targetX = kDimX[s];
    }
    const int alphaBefore = p.alpha;
    p.x = Toward(p.x, p.targetX, 4);
    p.y = Toward(p.y, p.targetY, 4);
    p.alpha = Toward(p.alpha, p.targetAlpha, 32);
    p.brightness = Toward(p.brightness, p.targetBrightness, 16);
    if (p.alpha != alphaBefore) settled = false;
    if (p.alpha == 0 && p.targetAlpha == 0) p.face = 0;
  }

  if (itemPicture != 0) {
    if (itemAlpha > 0) {
      const int top = itemY - 10, bottom = itemY + 210, left = itemX - 20, right = itemX + 220;
      SetBlendMode(kBlendAlpha, itemAlpha * 160 / 255);
      SetBrightness(6, 12, 128);
      DrawFramePieces(top, bottom, left, right, true, false);
      SetBlendMode(kBlendNone, 0);
      SetBrightness(255, 255, 255);
      DrawFramePieces(top, bottom, left, right, false, false);
      SetBlendMode(kBlendAlpha, itemAlpha);
      BlitGraphic(itemX, itemY, itemPicture, 1);
      SetBlendMode(kBlendNone, 0);
    }
    itemAlpha = Toward(itemAlpha, itemTargetAlpha, 32);
    if (itemAlpha < 1 && itemTargetAlpha < 1) {
      ReleaseGraphic(itemPicture);
      itemPicture = 0;
    }
  }
  return settled;
}

bool Run(int window, int nameBox, int centred, int x, int y) {
  const bool settled = DrawPortraits();
  if (window && !finished) DrawMessageWindow(nameBox != 0);
  if (iconAngle > 0) {
    iconAngle += 6;
    if (iconAngle > 120) iconAngle = 0;
  }
  if (!settled) return finished != 0;

  if (x == -100) x = kDefaultX;
  if (y == -100) y = kDefaultY;
  if (page != nullptr && !finished) WalkPage(centred != 0, x, y);
  if (nameBox && window && !finished) {
    DrawFontText(120, 420, speakerName, 0, static_cast<int>(sizeof speakerName), 0);
  }

  const int period = TypingPeriod();
  switch (pageState) {
    case 0:
      if (shown < kShownLimit) {
        if (English()) {
          if (frame % period < 2) shown += 1;
        } else if (frame % period == 0) {
          shown += 2;
        }
      }
      break;
    case 1:
      if (WaitPassed()) {
        ++waitsAcknowledged;
        pageState = 0;
      }
      if (window && !autoMode) {
        BlitGraphicRect(712, 533, cursorSrcX, 180, 40, 40, UiPictures::frame, 1, 0, 0);
        cursorSrcX = 60 + 40 * ((frame / 4) % 4);
      }
      ++waitFrames;
      break;
    case 2:
      if (!finished) pageState = 0;
      break;
    default:
      break;
  }
  ++frame;
  if (pageState != 1) waitFrames = 0;
  return finished != 0;
}

}  // namespace Texts
