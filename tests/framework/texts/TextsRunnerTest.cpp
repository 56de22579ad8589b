// The text-script runner on small scripts written by each test: loading, the typewriter, wait points and
// pages, every $-command's effect, portraits and the item box, and scripts that are cut short or carry
// over-long arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TextsFixture.h"
#include "tools/writers/PngWriter.h"

namespace texts_test {
namespace {

// Scripts are stored in CP932, so expected names and byte offsets are built from the converted
// literal, and the size of that literal counts script bytes.
std::string Cp932(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

// Counts only StartSound events for the given handle; each matching event adds the bool 1 and
// every other event adds 0.
int CountStarts(GraphicHandle handle) {
  int n = 0;
  for (const platform::SoundEvent& e : platform::RecordedSounds().Of(platform::SoundCall::StartSound)) {
    n += e.handle == handle;
  }
  return n;
}

using RunnerTest = TextsFixture;

// ---- Loading -----------------------------------------------------------------------------------------------

TEST_F(RunnerTest, LoaderDropsLineBreaksAndStopsAtTheEndByte) {
  // file holds the raw bytes written to disk, and text holds what the loaded script must contain.
  struct Case {
    std::string file;
    std::string text;
  };
  // Traces: "AB\r\nC\n$e" loses both CR and LF and becomes "ABC$e". 0xFF ends the load, so "CD" is
  // never read; the literal is split so that the hex escape does not swallow "C" and "D". A file
  // of only line breaks and an empty file both load as an empty script. An embedded NUL is kept as
  // data and counted in the length of 3.
  const Case cases[] = {
      {"AB\r\nC\n$e", "ABC$e"},
      {"AB\xFF" "CD", "AB"},
      {"\r\n\r\n", ""},
      {"", ""},
      {std::string("A\0B", 3), std::string("A\0B", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    folder_.Write("data/text/x.txt", c.file);
    Texts::LoadScript("x");
    // Even an empty file gives a non-null script, which is NUL-terminated at scriptLength and has
    // its page at the start.
    ASSERT_NE(Texts::script, nullptr);
    EXPECT_EQ(std::string(Texts::script, Texts::scriptLength), c.text);
    EXPECT_EQ(Texts::script[Texts::scriptLength], '\0');
    EXPECT_EQ(Texts::page, Texts::script);
  }
}

TEST_F(RunnerTest, EnglishLoadsTheUnderscoreEFile) {
  // Both language files exist with different text, so the assertion can tell which file English
  // loaded.
  WriteScript("JP$e");
  WriteScript("EN$e", "x", true);
  Settings.language = 1;
  Texts::LoadScript("x");
  ASSERT_NE(Texts::script, nullptr);
  EXPECT_STREQ(Texts::script, "EN$e");
}

TEST_F(RunnerTest, MissingScriptReportsAndTheWindowStillShows) {
  // The frame picture is given a gray that differs from the ground, so the window shows up in the
  // pixel check below.
  UiPictures::frame = SolidPicture(240, 260, 0xC0C0C0);
  Texts::LoadScript("nothing");
  EXPECT_EQ(platform::WindowTitleUtf8(), "Error : Texts::LoadScript 00");
  EXPECT_EQ(Texts::script, nullptr);
  // With no script, Frame() never reports the end, even after 50 frames.
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(Frame());
  EXPECT_NE(Pixel(400, 520), kGround) << "the message window is drawn";
}

// ---- The typewriter ----------------------------------------------------------------------------------------

TEST_F(RunnerTest, TypewriterSpeedByLanguageAndPeriod) {
  struct Case {
    bool english;
    int period;
    int frames;
    int shown;
  };
  // Japanese: 2 bytes on frames with frame mod T = 0; English: 1 byte on frames with frame mod T below 2.
  const Case cases[] = {
      {false, 2, 10, 10}, {true, 2, 10, 10}, {false, 6, 12, 4},
      {true, 6, 12, 4},   {false, 10, 20, 4}, {true, 10, 20, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.english ? "English" : "Japanese") << " T=" << c.period);
    Settings.language = c.english ? 1 : 0;
    // 400 bytes never run out in these frame counts, so pageState stays 0 (still typing).
    WriteScript(std::string(400, 'a') + "$e", "x", c.english);
    Texts::LoadScript("x");
    Texts::typingFrames = c.period;
    Frames(c.frames);
    EXPECT_EQ(Texts::shown, c.shown);
    EXPECT_EQ(Texts::pageState, 0);
  }
}

TEST_F(RunnerTest, TypingSoundOnlyOnPeriodFrames) {
  // 901 is only the handle that CountStarts looks for.
  constexpr GraphicHandle kTypeSound = 901;
  SoundEffect::effectHandles[SoundEffect::Type] = kTypeSound;
  SoundEffect::effectVolume[SoundEffect::Type] = 255;
  struct Case {
    bool english;
    int period;
    int effect;
    int frames;
    int plays;
  };
  const Case cases[] = {
      {false, 2, SoundEffect::Type, 10, 4},  // frames 2, 4, 6, 8
      {false, 6, SoundEffect::Type, 12, 1},  // frame 6
      {true, 2, SoundEffect::Type, 10, 4},   // frames 2, 4, 6, 8
      {false, 2, -1, 10, 0},                 // the default: no typing sound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "T=" << c.period << " effect " << c.effect);
    Settings.language = c.english ? 1 : 0;
    WriteScript(std::string(100, 'a') + "$e", "x", c.english);
    Texts::LoadScript("x");
    Texts::typingFrames = c.period;
    Texts::typingEffect = c.effect;
    // The log is cleared after loading, so only the typing frames are counted.
    platform::RecordedSounds().Clear();
    Frames(c.frames);
    EXPECT_EQ(CountStarts(kTypeSound), c.plays);
  }
}

// ---- Pages and wait points ---------------------------------------------------------------------------------

class PageTest : public TextsFixture, public ::testing::WithParamInterface<bool> {};

// Name, a line, a wait, a new page, a second line, the end: acknowledged by decide or by cancel.
TEST_P(PageTest, NameLineWaitPageLineEnd) {
  // false acknowledges the wait with decide, true with cancel.
  const bool byCancel = GetParam();
  Load("$Nキョウ$はじめの行$b$rつぎの行$e");
  RunToStop();
  ASSERT_EQ(Texts::pageState, 1);
  EXPECT_EQ(Speaker(), Cp932("キョウ"));
  const int shownAtWait = Texts::shown;
  const int offsetAtWait = PageOffset();
  Frames(40);
  EXPECT_EQ(Texts::pageState, 1) << "waits until the player answers";
  EXPECT_EQ(Texts::shown, shownAtWait);
  // waitFrames counts every frame spent at the wait point, so it is 41 after 40 further frames.
  EXPECT_EQ(Texts::waitFrames, 41);
  // Either button alone leaves the wait, resets waitFrames to 0 and counts one acknowledged wait.
  Frame(!byCancel, byCancel);
  EXPECT_EQ(Texts::pageState, 0);
  EXPECT_EQ(Texts::waitsAcknowledged, 1);
  EXPECT_EQ(Texts::waitFrames, 0);
  // The next command is the new page.
  for (int i = 0; i < 10 && PageOffset() == offsetAtWait; ++i) Frame();
  EXPECT_EQ(PageOffset(), static_cast<int>(Cp932("$Nキョウ$はじめの行$b$r").size()));
  // A new page resets the count of acknowledged waits.
  EXPECT_EQ(Texts::waitsAcknowledged, 0);
  // Right after the new page, at most one 2-byte step of the second line has been typed.
  EXPECT_LE(Texts::shown, 2);
  RunToStop();
  EXPECT_EQ(Texts::finished, 1);
  EXPECT_EQ(Texts::pageState, 2);
  EXPECT_EQ(Speaker(), "") << "the end clears the name";
  // After $e, Frame() reports true on every frame.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Frame());
}

INSTANTIATE_TEST_SUITE_P(DecideOrCancel, PageTest, ::testing::Values(false, true));

TEST_F(RunnerTest, EachWaitPointOfAPageNeedsItsOwnPress) {
  Load("一$b二$b三$b$e");
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    RunToStop();
    ASSERT_EQ(Texts::pageState, 1);
    // The count of acknowledged waits grows by one for each press on the same page, so the third
    // stop sees 2.
    EXPECT_EQ(Texts::waitsAcknowledged, press);
    EXPECT_FALSE(Texts::finished);
    Frame(true);
  }
  RunToStop();
  EXPECT_TRUE(Texts::finished);
}

TEST_F(RunnerTest, GoingOnAfterTheEndRunsTheNextSection) {
  Load("一$b$e二$b$e");
  RunToStop();
  Frame(true);
  RunToStop();
  ASSERT_TRUE(Texts::finished);
  const int second = PageOffset();
  // After the first $e the page offset points just past it, at the start of the second section.
  EXPECT_EQ(second, static_cast<int>(Cp932("一$b$e").size()));
  Texts::finished = 0;  // what a cutscene does to let the text run on
  Frame();
  EXPECT_EQ(Texts::pageState, 0);
  RunToStop();
  EXPECT_EQ(Texts::pageState, 1) << "the second section types and waits";
  EXPECT_FALSE(Texts::finished);
}

TEST_F(RunnerTest, AutoModePassesWaitsAfterTheirDelayAndIgnoresDecide) {
  struct Case {
    bool english;
    int waitFramesAtPass;
  };
  // b = 40 bytes through the "$b": Japanese waits until waitFrames exceeds 5b + 60 = 260, English 4.4b + 60.
  const Case cases[] = {{false, 261}, {true, 237}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english ? "English" : "Japanese");
    Settings.language = c.english ? 1 : 0;
    WriteScript(std::string(38, 'a') + "$b$e", "x", c.english);
    Texts::LoadScript("x");
    Texts::autoMode = 1;
    RunToStop();
    ASSERT_EQ(Texts::pageState, 1);
    int atPass = -1;
    for (int i = 0; i < 400 && atPass < 0; ++i) {
      // atPass records waitFrames from before the frame that left the wait.
      const int before = Texts::waitFrames;
      Frame(true);  // decide every frame changes nothing
      if (Texts::pageState != 1) atPass = before;
    }
    EXPECT_EQ(atPass, c.waitFramesAtPass);
  }
}

// ---- Commands ----------------------------------------------------------------------------------------------

TEST_F(RunnerTest, DirectionCues) {
  struct Case {
    const char* script;
    int32_t expected[4];
  };
  // "$d" takes a slot digit 1–4 and a letter. The table maps U to 8, D to 1, L to 2 and R to 4 in
  // that slot. A slot 0, a slot 5, a non-digit or an unknown letter leaves every slot at -1.
  const Case cases[] = {
      {"$d1U", {8, -1, -1, -1}}, {"$d2D", {-1, 1, -1, -1}}, {"$d3L", {-1, -1, 2, -1}},
      {"$d4R", {-1, -1, -1, 4}}, {"$d1Q", {-1, -1, -1, -1}}, {"$d0U", {-1, -1, -1, -1}},
      {"$d5U", {-1, -1, -1, -1}}, {"$dxU", {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(std::string(c.script) + "ab$b$e");
    Frames(2);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Texts::actorDirection[k], c.expected[k]) << "slot " << k + 1;
    // Valid or not, each command is 4 bytes, and the page starts right after it.
    EXPECT_EQ(PageOffset(), 4) << "the command is consumed and the page starts after it";
  }
  Load("$d1U$d3R$e");
  RunToStop();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Texts::actorDirection[k], -1) << "the end clears the cues";
}

TEST_F(RunnerTest, FaceCommands) {
  struct Case {
    const char* script;
    int before[3];
    int after[3];
  };
  // "$f" takes a face number and a side. "$f0L" clears the face. Face 3, side C and a non-digit
  // all leave the faces as they were.
  const Case cases[] = {
      {"$f1L", {0, 0, 0}, {1, 0, 0}}, {"$f2R", {0, 0, 0}, {0, 0, 2}}, {"$f0L", {2, 0, 1}, {0, 0, 1}},
      {"$f3L", {2, 0, 0}, {2, 0, 0}}, {"$f1C", {0, 0, 0}, {0, 0, 0}}, {"$fxR", {0, 0, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(std::string(c.script) + "ab$e");
    for (int s = 0; s < 3; ++s) Texts::portraits[s].face = c.before[s];
    Frames(2);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Texts::portraits[s].face, c.after[s]) << "slot " << s;
    EXPECT_EQ(PageOffset(), 4);
  }
}

TEST_F(RunnerTest, BrightnessCommands) {
  struct Case {
    const char* script;
    int before[3];
    int after[3];
  };
  // Traced: "$s0" lights the named slot to 255 and "$s1" dims it to 128. "$s2" lights the named
  // slot and dims the other two; with C, only slot 1 lights. "$s3" and the letter Q change
  // nothing.
  const Case cases[] = {
      {"$s0L", {128, 128, 128}, {255, 128, 128}}, {"$s1L", {255, 255, 255}, {128, 255, 255}},
      {"$s2R", {255, 255, 255}, {128, 128, 255}}, {"$s2C", {255, 128, 255}, {128, 255, 128}},
      {"$s3L", {255, 255, 255}, {255, 255, 255}}, {"$s0Q", {128, 128, 128}, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(std::string(c.script) + "ab$e");
    for (int s = 0; s < 3; ++s) Texts::portraits[s].targetBrightness = c.before[s];
    Frames(2);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Texts::portraits[s].targetBrightness, c.after[s]) << "slot " << s;
  }
}

TEST_F(RunnerTest, PortraitCommands) {
  const GraphicHandle kyo = SolidPicture(100, 300, 0xFF0000);
  const GraphicHandle kyoFace = SolidPicture(100, 240, 0x00FF00);
  UiPictures::portraits[1] = kyo;
  UiPictures::portraitWidths[1] = 100;
  UiPictures::faces[1][1] = kyoFace;
  struct Case {
    const char* script;
    int slot;
    int x, targetX;
  };
  // Left and right portraits start 20 px outside their target and slide in. The centre portrait
  // has no horizontal slide. All three start 20 px low (y 80 → 60) and fade in from alpha 0.
  const Case shows[] = {{"$i1L", 0, -20, 0}, {"$i1C", 1, 290, 290}, {"$i1R", 2, 600, 580}};
  for (const Case& c : shows) {
    SCOPED_TRACE(c.script);
    Load(std::string(c.script) + "ab$e");
    // A name is set after loading, so the check can see the portrait command clear it.
    std::strcpy(Texts::speakerName, "NAME");
    Frames(2);
    const Portrait& p = Texts::portraits[c.slot];
    EXPECT_EQ(p.picture, kyo);
    EXPECT_EQ(p.alpha, 0);
    EXPECT_EQ(p.targetAlpha, 255);
    EXPECT_EQ(p.brightness, 255);
    EXPECT_EQ(p.targetBrightness, 255);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.targetX, c.targetX);
    EXPECT_EQ(p.y, 80);
    EXPECT_EQ(p.targetY, 60);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.faces[1], kyoFace);
    EXPECT_EQ(Speaker(), "") << "a portrait clears the speaker name";
    EXPECT_EQ(PageOffset(), 4);
  }

  // Portrait numbers without a picture, and hide commands with an unknown letter, change nothing.
  for (const char* script : {"$i5L", "$i9R", "$i0Q", "$ixL", "$i1Q"}) {
    SCOPED_TRACE(script);
    Load(std::string(script) + "ab$e");
    std::strcpy(Texts::speakerName, "NAME");
    Frames(2);
    for (const Portrait& p : Texts::portraits) EXPECT_EQ(p.picture, 0);
    EXPECT_EQ(Texts::itemPicture, 0);
    EXPECT_EQ(Speaker(), "NAME");
    EXPECT_EQ(PageOffset(), 4);
  }

  struct Hide {
    const char* script;
    int targets[3];
    int itemTarget;
  };
  const Hide hides[] = {{"$i0L", {0, 255, 255}, 255},
                        {"$i0C", {255, 0, 255}, 255},
                        {"$i0R", {255, 255, 0}, 255},
                        {"$i0I", {255, 255, 255}, 0},
                        {"$i0A", {0, 0, 0}, 0}};
  for (const Hide& h : hides) {
    SCOPED_TRACE(h.script);
    Load(std::string(h.script) + "ab$e");
    // Every target is first set to 255, so only the hidden ones can read 0.
    for (Portrait& p : Texts::portraits) p.targetAlpha = 255;
    Texts::itemTargetAlpha = 255;
    std::strcpy(Texts::speakerName, "NAME");
    Frames(2);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Texts::portraits[s].targetAlpha, h.targets[s]) << "slot " << s;
    EXPECT_EQ(Texts::itemTargetAlpha, h.itemTarget);
    EXPECT_EQ(Speaker(), "") << "every hide clears the speaker name";
  }
}

TEST_F(RunnerTest, MusicCommands) {
  struct Case {
    const char* script;
    const char* tuneBefore;
    const char* tuneAfter;
    int pageOffset;
    int loop;  // the TuneSetLoop value, -1 when no tune starts
  };
  // Offsets: "$m1" (3 bytes) plus the 13-byte path plus the closing "$" is 17, and "$m0$" is 4.
  // Mode 1 loops and mode 2 plays once. Mode 0 clears the tune without any TuneSetLoop call. Mode
  // 9 skips its path but leaves the old tune and starts nothing.
  const Case cases[] = {
      {"$m1./bgm/a.ptcop$", "", "./bgm/a.ptcop", 17, 1},
      {"$m2./bgm/b.ptcop$", "", "./bgm/b.ptcop", 17, 0},
      {"$m0$", "./bgm/z.ptcop", "", 4, -1},
      {"$m9./bgm/c.ptcop$", "./bgm/z.ptcop", "./bgm/z.ptcop", 17, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(std::string(c.script) + "ab$e");
    std::strcpy(SoundEffect::currentTune, c.tuneBefore);
    platform::RecordedSounds().Clear();
    Frames(2);
    EXPECT_STREQ(SoundEffect::currentTune, c.tuneAfter);
    EXPECT_EQ(PageOffset(), c.pageOffset) << "the page starts after the closing $";
    const auto loops = platform::RecordedSounds().Of(platform::SoundCall::TuneSetLoop);
    if (c.loop < 0) {
      EXPECT_TRUE(loops.empty());
    } else {
      ASSERT_EQ(loops.size(), 1u);
      EXPECT_EQ(loops[0].value, c.loop);
    }
  }
}

TEST_F(RunnerTest, DollarBeforeAnotherLetterIsText) {
  // "$x" and "$z" are typed as text, and so is a "$" before "$". Only the final "$e" acts, and it
  // leaves the offset at 7, the script's end.
  Load("$x$z$$e");
  Frames(6);
  EXPECT_EQ(PageOffset(), 0) << "no command restarted the page";
  EXPECT_FALSE(Texts::finished);
  RunToStop();
  EXPECT_TRUE(Texts::finished);
  EXPECT_EQ(PageOffset(), 7);
}

// ---- Drawing the page (with the data set's font) -------------------------------------------------------------

TEST_F(RunnerTest, LinesAreDrawnAtTheirPlaces) {
  LoadRealFonts();
  Load("一行目$n二行目$n三行目$b$e");
  RunToStop();
  ClearTarget();
  // Window and name box are off, so only the text itself leaves ink.
  Frame(false, false, 0, 0, 0);
  // Three lines, 38 px apart, all start at x 100; nothing is drawn above y 460.
  for (const int y : {466, 504, 542}) {
    SCOPED_TRACE(y);
    EXPECT_GT(InkIn(100, y, 800, y + 30), 0);
    EXPECT_EQ(InkIn(0, y, 100, y + 30), 0) << "lines start at x 100";
  }
  EXPECT_EQ(InkIn(0, 0, 800, 460), 0);
}

TEST_F(RunnerTest, NameIsDrawnOnlyWithWindowAndNameBox) {
  LoadRealFonts();
  Load("$Nキョウ$あ$b$e");
  RunToStop();
  struct Case {
    int window, nameBox;
    bool drawn;
  };
  for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.window << c.nameBox);
    ClearTarget();
    Frame(false, false, c.window, c.nameBox, 0);
    // The name box area gets ink only when both the window flag and the name-box flag are on.
    EXPECT_EQ(InkIn(120, 420, 300, 446) > 0, c.drawn);
  }
}

TEST_F(RunnerTest, TextBeforeAPageCommandDisappears) {
  LoadRealFonts();
  // The "$s1L" after the text restarts the page, and "$b" follows at once, so no text should
  // remain afterward.
  Load("見えている文字$s1L$b$e");
  bool inkBefore = false;
  int framesAfter = 0;
  for (int i = 0; i < 60 && Texts::pageState != 1; ++i) {
    const bool restarted = PageOffset() > 0;
    ClearTarget();
    Frame(false, false, 0, 0, 0);
    const int ink = InkIn(0, 440, 800, 600);
    // Ink counts as before the command only when the page offset was 0 both before and after the
    // frame.
    if (!restarted && PageOffset() == 0) inkBefore = inkBefore || ink > 0;
    if (restarted) {
      ++framesAfter;
      EXPECT_EQ(ink, 0) << "frame " << i;
    }
  }
  EXPECT_TRUE(inkBefore);
  EXPECT_GT(framesAfter, 0);
  // A target of 128 shows that the brightness command really ran.
  EXPECT_EQ(Texts::portraits[0].targetBrightness, 128);
}

TEST_F(RunnerTest, TypewriterNeverShowsHalfACharacter) {
  LoadRealFonts();
  Load("A漢字$b$e");
  // Japanese typing reveals 2 bytes at a time, so after the one-byte "A" every cut falls inside a character.
  struct Step {
    int frames;
    const char* expected;  // what the line must look like then
  };
  // After 4 frames the next 2-byte cut would fall inside 漢, so only "A" may be drawn. After 6
  // frames, 漢 is whole.
  const Step steps[] = {{4, "A"}, {6, "A漢"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.expected);
    Texts::LoadScript("x");
    // The step's last frame is drawn on its own, onto a cleared target, and compared with the
    // expected string drawn directly at the line's place.
    Frames(s.frames - 1);
    ClearTarget();
    Frame(false, false, 0, 0, 0);
    const std::vector<uint32_t> typed = Snapshot();
    ClearTarget();
    const std::string expected = Cp932(s.expected);
    DrawFontText(100, 466, expected.c_str(), 0, static_cast<int>(expected.size()), 0);
    EXPECT_GT(InkIn(100, 466, 200, 496), 0);
    EXPECT_TRUE(typed == Snapshot()) << "the drawn line differs from \"" << s.expected << "\"";
  }
}

// ---- Portraits and the item box ------------------------------------------------------------------------------

TEST_F(RunnerTest, PortraitFadeInHoldsTheTextForEightFrames) {
  UiPictures::portraits[1] = SolidPicture(60, 300, 0xFF0000);
  UiPictures::portraitWidths[1] = 60;
  Load("$i1Labcdef$b$e");
  Frames(2);
  ASSERT_EQ(Texts::portraits[0].picture, UiPictures::portraits[1]);
  const int shown = Texts::shown;
  std::vector<int> alphas;
  while (Texts::portraits[0].alpha < 255 && alphas.size() < 20) {
    Frame();
    alphas.push_back(Texts::portraits[0].alpha);
    EXPECT_EQ(Texts::shown, shown) << "the text stands still while the portrait fades";
  }
  // Alpha rises 32 per frame and is capped at 255 on the eighth frame (8 × 32 = 256). Typing
  // resumes only after that.
  EXPECT_EQ(alphas, (std::vector<int>{32, 64, 96, 128, 160, 192, 224, 255}));
  Frame();
  EXPECT_GT(Texts::shown, shown) << "typing goes on once the portrait is settled";
}

TEST_F(RunnerTest, FadedOutPortraitDropsItsFace) {
  UiPictures::portraits[1] = SolidPicture(60, 300, 0xFF0000);
  UiPictures::portraitWidths[1] = 60;
  // Shows the portrait, sets face 2, hides it, then shows it again. Once the hidden portrait
  // reaches alpha 0, its face must already be 0, and the second show keeps face 0.
  Load("$i1L$f2L$i0L$i1Lab$b$e");
  int faceSeen = 0;
  for (int i = 0; i < 80 && Texts::pageState != 1; ++i) {
    Frame();
    faceSeen = std::max(faceSeen, Texts::portraits[0].face);
    if (Texts::portraits[0].targetAlpha == 0 && Texts::portraits[0].alpha == 0) {
      EXPECT_EQ(Texts::portraits[0].face, 0);
    }
  }
  EXPECT_EQ(faceSeen, 2);
  EXPECT_EQ(Texts::portraits[0].face, 0);
  EXPECT_EQ(Texts::portraits[0].alpha, 255);
}

TEST_F(RunnerTest, PortraitsStopAtTheirTargets) {
  UiPictures::portraits[1] = SolidPicture(60, 300, 0xFF0000);
  UiPictures::portraitWidths[1] = 60;
  // The two runs of 26 letters give the dimming and the return to full brightness time to finish
  // while typing.
  Load("$i1L$s1Labcdefghijklmnopqrstuvwxyz$s0Labcdefghijklmnopqrstuvwxyz$b$e");
  int minBright = 255, maxBright = 0, minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  bool dimmed = false;
  for (int i = 0; i < 200 && Texts::pageState != 1; ++i) {
    Frame();
    const Portrait& p = Texts::portraits[0];
    if (p.picture == 0) continue;  // not shown yet
    minBright = std::min(minBright, p.brightness);
    maxBright = std::max(maxBright, p.brightness);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    // The test requires the portrait to still sit at its start place (-20, 80) when the dimming is
    // complete.
    if (p.targetBrightness == 128 && p.brightness == 128) {
      dimmed = true;
      EXPECT_EQ(p.x, -20);
      EXPECT_EQ(p.y, 80);
    }
  }
  EXPECT_TRUE(dimmed);
  // Each minimum and maximum equals a target or a start, so no value moves past its target.
  EXPECT_EQ(minBright, 128);
  EXPECT_EQ(maxBright, 255);
  EXPECT_EQ(minX, -20);
  EXPECT_EQ(maxX, 0);
  EXPECT_EQ(minY, 60);
  EXPECT_EQ(maxY, 80);
  const Portrait& p = Texts::portraits[0];
  EXPECT_EQ(p.brightness, 255);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 60);
}

TEST_F(RunnerTest, PortraitPlacementMirrorAndFace) {
  // Left half red, right half blue; the face overlay green.
  const GraphicHandle picture = SolidPicture(40, 400, 0xFF0000);
  SelectDrawTarget(picture);
  PaintFilledRectangle(20, 0, 40, 400, 0x0000FF);
  SelectDrawTarget(target_);
  const GraphicHandle face = SolidPicture(40, 240, 0x00C000);
  auto place = [&](int slot, int x, int faceNumber, int brightness) {
    Portrait& p = Texts::portraits[slot];
    p.picture = picture;
    p.x = p.targetX = x;
    p.y = p.targetY = 60;
    p.alpha = p.targetAlpha = 255;
    p.brightness = p.targetBrightness = brightness;
    p.width = 40;
    p.face = faceNumber;
    p.faces[1] = face;
  };
  place(0, 0, 0, 255);
  place(2, 580, 1, 255);
  Texts::DrawPortraits();
  // Slot 0: left edge 0 + 110 - 20 = 90, drawn as it is.
  EXPECT_EQ(Pixel(95, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(125, 100), 0x0000FFu);
  EXPECT_EQ(Pixel(89, 100), kGround);
  // Slot 2: left edge 670, mirrored, face over the top 240 rows.
  EXPECT_EQ(Pixel(675, 100), 0x00C000u);
  EXPECT_EQ(Pixel(675, 60 + 250), 0x0000FFu);
  EXPECT_EQ(Pixel(705, 60 + 250), 0xFF0000u);
  // A dim portrait is drawn at half brightness.
  ClearTarget();
  place(0, 0, 0, 128);
  Texts::portraits[2].picture = 0;
  Texts::DrawPortraits();
  // Brightness 128 halves red 0xFF to 0x80.
  EXPECT_EQ(Pixel(95, 100), 0x800000u);
}

TEST_F(RunnerTest, ItemBoxFadesInAndIsReleasedAfterItFadesOut) {
  tools::Image item(200, 200, tools::Argb(250, 200, 40));
  ASSERT_TRUE(tools::WritePng(folder_.File("data/graphics/item_3.png"), item));
  UiPictures::frame = SolidPicture(240, 260, 0x404040);
  // The item shows before 40 bytes of text. "$b$r" then waits and opens a new page, where "$i0I"
  // hides the item.
  Load("$i3I" + std::string(40, 'a') + "$b$r$i0I$e");
  Frames(2);
  const GraphicHandle picture = Texts::itemPicture;
  ASSERT_GT(picture, 0);
  EXPECT_EQ(Texts::itemX, 300);
  EXPECT_EQ(Texts::itemY, 160);
  std::vector<int> alphas;
  for (int i = 0; i < 8; ++i) {
    Frame();
    alphas.push_back(Texts::itemAlpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{32, 64, 96, 128, 160, 192, 224, 255}));
  ClearTarget();
  Frame(false, false, 0, 0, 0);
  // (400, 260) is the centre of the 200 × 200 item placed at (300, 160); its pixel has the colour
  // written to the PNG.
  EXPECT_EQ(Pixel(400, 260), 0xFAC828u) << "the item picture at (300, 160)";
  EXPECT_NE(Pixel(285, 155), kGround) << "the box around it";
  RunToStop();
  Frame(true);
  for (int i = 0; i < 20 && Texts::itemPicture != 0; ++i) Frame();
  EXPECT_EQ(Texts::itemPicture, 0);
  int w = 0, h = 0;
  // QueryGraphicSize returns -1 once the handle has been freed after the fade-out.
  EXPECT_EQ(QueryGraphicSize(picture, &w, &h), -1) << "the picture was released";
}

TEST_F(RunnerTest, NameIconTurnsForTwentyFrames) {
  // "$xyz" after the name is plain text, so the icon turns while typing goes on.
  Load("$Nabc$xyz$b$e");
  Frames(2);
  ASSERT_GT(Texts::iconAngle, 0);
  int frames = 0;
  while (Texts::iconAngle != 0 && frames < 100) {
    Frame();
    ++frames;
  }
  // The icon angle is nonzero right after the name and returns to 0 after exactly 20 more frames.
  EXPECT_EQ(frames, 20);
}

// ---- Scripts cut short and arguments too long ----------------------------------------------------------------

TEST_F(RunnerTest, ScriptsThatEndEarlyStillFinish) {
  // Each script stops inside a command, after text, after a wait, or at byte 0. The runner must
  // treat the end of the bytes as "$e", and do so again each time finished is cleared.
  const char* scripts[] = {"abc", "abc$", "$Nabc", "$m1./bgm/x", "ab$d1", "ab$d", "$i", "$s2", "", "abc$b"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    Load(script);
    for (int section = 0; section < 3; ++section) {
      RunToStop();
      if (Texts::pageState == 1) {
        Frame(true);
        RunToStop();
      }
      ASSERT_TRUE(Texts::finished) << "the end of the text acts as the end of a section";
      EXPECT_EQ(PageOffset(), Texts::scriptLength);
      Texts::finished = 0;  // going on again meets the end again
    }
    // Reaching the end clears the name, the direction cues and the tune, just as "$e" does.
    EXPECT_EQ(Speaker(), "");
    EXPECT_EQ(Texts::actorDirection[0], -1);
    EXPECT_STREQ(SoundEffect::currentTune, "");
  }
}

TEST_F(RunnerTest, LongNamesAndTunePathsAreCut) {
  struct Case {
    int length;
    int kept;
  };
  // Names and tune paths keep at most 63 bytes, so 64 and 80 are cut to 63.
  for (const Case c : {Case{10, 10}, Case{63, 63}, Case{64, 63}, Case{80, 63}}) {
    SCOPED_TRACE(c.length);
    Load("$N" + std::string(c.length, 'n') + "$text$b$e");
    Frames(2);
    EXPECT_EQ(Speaker(), std::string(c.kept, 'n'));
    // The whole name is skipped, not just the 63 kept bytes: "$N" plus the name plus "$" is length
    // + 3.
    EXPECT_EQ(PageOffset(), c.length + 3) << "the rest of the name is skipped up to its $";

    Load("$m1" + std::string(c.length, 'p') + "$text$b$e");
    platform::RecordedSounds().Clear();
    Frames(2);
    EXPECT_EQ(std::string(SoundEffect::currentTune), std::string(c.kept, 'p'));
    // "$m1" plus the path plus "$" is length + 4.
    EXPECT_EQ(PageOffset(), c.length + 4);
  }
}

}  // namespace
}  // namespace texts_test
