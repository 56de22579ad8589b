// The editor's texts, written here in UTF-8 and handed out as cp932.
#include "screens/FreePlayEditorTexts.h"

#include <cstdio>
#include <string>

#include "platform/Cp932.h"
#include "screens/MenuLook.h"

namespace {

// Both texts are UTF-8. Each one passes through ScreenText on its way out.
struct TwoLanguages {
  const char* japanese;
  const char* english;
};

// The table is indexed by alien kind 0 to 29, which matches the bound in AlienChoiceText.
constexpr TwoLanguages kChoices[30] = {
    {"［ザコリアン］を配置します。", "Place [ Zakolien ]."},
    {"［ザコリアン・シューター］を配置します。", "Place [ Zakolien Shooter ]."},
    {"［マーズリアン］を配置します。", "Place [ Marslien ]."},
    {"［マーズリアン・シューター］を配置します。", "Place [ Marslien Shooter ]."},
    {"［フライヤリアン］を配置します。", "Place [ Flylien ]."},
    {"［バルタリアン］を配置します。", "Place [ Baltalien ]."},
    {"［ハルカリアン］を配置します。", "Place [ Harukalien ]."},
    {"［バイラシアン］を配置します。", "Place [ Virusien ]."},
    {"［フライヤリアン・ワイルド］を配置します。", "Place [ Flylien Wild ]."},
    {"［ボーグリアン］を配置します。", "Place [ Borglien ]."},
    {"［バルタリアン・ラピッド］を配置します。", "Place [ Baltalien Rapid ]."},
    {"［グレイリアン・グレイ］を配置します。", "Place [ Greylien Gray ]."},
    {"［ネオリアン］を配置します。", "Place [ Neolien ]."},
    {"［ハルカリアン・ビヨンド］を配置します。", "Place [ Harukalien Beyond ]."},
    {"［ベーダリアン］を配置します。", "Place [ Vaderlien ]."},
    {"［ネオリアン・チャージャー］を配置します。", "Place [ Neolien Charger ]."},
    {"［ギンガリアン］を配置します。", "Place [ Gingalien ]."},
    {"［ボンバリアン］を配置します。", "Place [ Bombalien ]."},
    {"［デビリアン］を配置します。", "Place [ Devilien ]."},
    {"［クラブリアン］を配置します。", "Place [ Clublien ]."},
    {"［ゴーレミアン］を配置します。", "Place [ Golemien ]."},
    {"［サンメトリアン］を配置します。", "Place [ Sanmeterien ]."},
    {"［バンデリアン］を配置します。", "Place [ Bandelien ]."},
    {"［ザウズリアン］を配置します。", "Place [ Zauzulien ]."},
    {"［グレイリアン・ゴルド］を配置します。", "Place [ Greylien Goldo ]."},
    {"［ボンバリアン・クロ］を配置します。", "Place [ Bomberlien Night ]."},
    {"［ゴーレミアン・ダーク］を配置します。", "Place [ Golemien Dark ]."},
    {"［バンデリアン・ブラック］を配置します。", "Place [ Bandelien Black ]."},
    {"［グレイリアン・シャドウ］を配置します。", "Place [ Greylien Shadow ]."},
    {"［ザコリアン・レインボー］を配置します。", "Place [ Zakolienn Rainbow ]."},
};

// These titles are plain ASCII, so TuneTitle hands them out with no conversion.
constexpr const char* kTuneTitles[14] = {
    "Suzaku Avenue",   "Matsuri Bayashi", "Kuruvane",      "Emotional Waka", "Ushiro no Shomen",
    "Final Digging",   "Karakuri Battle", "Miyabi Break",  "Pinch!",         "Sakura Road",
    "Ready for Ikusa", "APPARE",          "Kagome Kagome", "Title Theme",
};

// A help line: its two formats and the labels its "%s" fields take, in order (u up, d down, l left,
// r right, p page left, q page right, D decide, C cancel).
struct HelpLine {
  const char* japanese;
  const char* english;
  const char* fields;
};

// By context, the line for each form (keyboard with arrows, keyboard with other keys, XInput, DirectInput).
struct ContextLines {
  // The table is indexed by KeyHelpForm cast to int. Its order must match the enum: arrows, other
  // keys, XInput, DirectInput.
  HelpLine forms[4];
};

// With arrow keys the directions are written as arrows, so only the page keys and decide are
// filled in. The pad lines name their buttons in the text itself and take no fields.
constexpr ContextLines kLists = {{
    {"↑↓←→：配置項目選択　　%s/%s：左右スクロール　　%s：決定",
     "↑↓←→：Item Selection　　%s/%s：Horizontal Scroll　　%s：Confirm", "pqD"},
    {"%s/%s/%s/%s：配置項目選択　　%s/%s：左右スクロール　　%s：決定",
     "%s/%s/%s/%s：Item Selection　　%s/%s：Horizontal Scroll　　%s：Confirm", "udlrpqD"},
    {"↑↓←→：配置項目選択　　LB/RBボタン：左右スクロール　　Aボタン：決定",
     "↑↓←→：Item Selection　　LB/RB：Horizontal Scroll　　A：Confirm", ""},
    {"↑↓←→：配置項目選択　　5/6ボタン：左右スクロール　　1ボタン：決定",
     "↑↓←→：Item Selection　　btn5/6：Horizontal Scroll　　btn1：Confirm", ""},
}};

constexpr ContextLines kPlacing = {{
    {"↑↓←→：配置位置選択　　%s：配置・配置削除　　%s：戻る", "↑↓←→：Location Selection　　%s：Place/Remove　　%s：Back",
     "DC"},
    {"%s/%s/%s/%s：配置位置選択　　%s：配置・配置削除　　%s：戻る",
     "%s/%s/%s/%s：Location Selection　　%s：Place/Remove　　%s：Back", "udlrDC"},
    {"↑↓←→：配置位置選択　　Aボタン：配置・配置削除　　Bボタン：戻る",
     "↑↓←→：Location Selection　　A：Place/Remove　　B：Back", ""},
    {"↑↓←→：配置位置選択　　1ボタン：配置・配置削除　　2ボタン：戻る",
     "↑↓←→：Location Selection　　btn1：Place/Remove　　btn2：Back", ""},
}};

// Rows 3 to 5 have one line for the arrow keys and the pads and one for other direction keys.
constexpr ContextLines OneLineForArrowsAndPads(HelpLine arrows, HelpLine other) {
  // The pad forms reuse the arrow line. It has no "%s" fields, so the labels play no part there.
  return {{arrows, other, arrows, arrows}};
}

constexpr ContextLines kPlayer =
    OneLineForArrowsAndPads({"←→：プレイヤーキャラ選択", "←→：Player Selection", ""},
                            {"%s/%s：プレイヤーキャラ選択", "%s/%s：Player Selection", "lr"});

constexpr ContextLines kMadness = OneLineForArrowsAndPads(
    {"←→：エイリアンが発狂する残り数を選択", "←→：Aliens will enter madness when this number of aliens remain", ""},
    {"%s/%s：エイリアンが発狂する残り数を選択", "%s/%s：Aliens will enter madness when this number of aliens remain",
     "lr"});

constexpr ContextLines kUfo = OneLineForArrowsAndPads(
    {"←→：炎を投下するUFOの出現あり／なしを選択", "←→：Select whether the UFO will appear to rain down fire", ""},
    {"%s/%s：炎を投下するUFOの出現あり／なしを選択", "%s/%s：Select whether the UFO will appear to rain down fire",
     "lr"});

constexpr ContextLines kMusic = {{
    {"←→：BGM選択　　%s：BGM再生", "←→：BGM selection　　%s：BGM replay", "D"},
    {"%s/%s：BGM選択　　%s：BGM再生", "%s/%s：BGM selection　　%s：BGM replay", "lrD"},
    {"←→：BGM選択　　Aボタン：BGM再生", "←→：BGM selection　　A：BGM replay", ""},
    {"←→：BGM選択　　1ボタン：BGM再生", "←→：BGM selection　　btn1：BGM replay", ""},
}};

constexpr ContextLines kBack = {{
    {"←→：項目選択　　%s：タイトル画面に戻る", "←→：Item select　　%s：Return to title", "D"},
    {"%s/%s：項目選択　　%s：タイトル画面に戻る", "%s/%s：Item select　　%s：Return to title", "lrD"},
    {"←→：項目選択　　Aボタン：タイトル画面に戻る", "←→：Item select　　A：Return to title", ""},
    {"←→：項目選択　　1ボタン：タイトル画面に戻る", "←→：Item select　　btn1：Return to title", ""},
}};

constexpr ContextLines kStart = {{
    {"←→：項目選択　　%s：プレイ開始", "←→：Item select　　%s：Start game", "D"},
    {"%s/%s：項目選択　　%s：プレイ開始", "%s/%s：Item select　　%s：Start game", "lrD"},
    {"←→：項目選択　　Aボタン：プレイ開始", "←→：Item select　　A：Start game", ""},
    {"←→：項目選択　　1ボタン：プレイ開始", "←→：Item select　　btn1：Start game", ""},
}};

// Any context without a table, None included, gives nullptr, and the caller leaves the line empty.
const ContextLines* LinesOf(KeyHelpContext context) {
  switch (context) {
    case KeyHelpContext::Lists: return &kLists;
    case KeyHelpContext::Placing: return &kPlacing;
    case KeyHelpContext::Player: return &kPlayer;
    case KeyHelpContext::Madness: return &kMadness;
    case KeyHelpContext::Ufo: return &kUfo;
    case KeyHelpContext::Music: return &kMusic;
    case KeyHelpContext::Back: return &kBack;
    case KeyHelpContext::Start: return &kStart;
    default: return nullptr;
  }
}

const char* LabelOf(char field, const KeyHelpLabels& labels) {
  const char* label = nullptr;
  switch (field) {
    case 'u': label = labels.up; break;
    case 'd': label = labels.down; break;
    case 'l': label = labels.left; break;
    case 'r': label = labels.right; break;
    case 'p': label = labels.pageLeft; break;
    case 'q': label = labels.pageRight; break;
    case 'D': label = labels.decide; break;
    case 'C': label = labels.cancel; break;
    default: break;
  }
  // An unknown letter or an unset label becomes "", so the string append is never handed nullptr.
  return label != nullptr ? label : "";
}

// Puts the labels into the "%s" fields of a cp932 format in the order `fields` names them (a field
// without a label stays empty); no printf is involved, so a label can never be read as a format.
std::string FillFields(const char* format, const char* fields, const KeyHelpLabels& labels) {
  std::string out;
  size_t next = 0;
  // Each "%s" takes the next field letter. Once the letters run out, any further "%s" becomes
  // empty. A '%' not followed by 's' is copied as it stands.
  for (const char* p = format; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      if (fields[next] != '\0') out += LabelOf(fields[next++], labels);
      // This skips the 's' of the "%s" just filled.
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

const char* AlienChoiceText(int32_t kind, bool english) {
  // Any kind outside 0 to 29 gives nullptr, which CopyCp932 turns into an empty string.
  if (kind < 0 || kind >= 30) return nullptr;
  return ScreenText(english ? kChoices[kind].english : kChoices[kind].japanese);
}

void FormMadnessText(int32_t madness, bool english, char* out, size_t size) {
  std::string text;
  // 0 and 15 have fixed words. Any other value builds a count: 1 gives "When 1 alien", 4 gives
  // "When 4 aliens". The Japanese line is built from converted pieces around ASCII digits.
  if (madness == 0) {
    text = ScreenText(english ? "No madness" : "発狂しない");
  } else if (madness == 15) {
    text = ScreenText(english ? "Always madness" : "常時発狂");
  } else if (english) {
    text = "When " + std::to_string(madness) + (madness == 1 ? " alien" : " aliens");
  } else {
    text = std::string(ScreenText("残り")) + std::to_string(madness) + ScreenText("匹で発狂");
  }
  // The copy cuts the text at a whole character if the buffer is short.
  CopyCp932(text.c_str(), out, size);
}

const char* TuneTitle(int32_t index) { return index >= 0 && index < 14 ? kTuneTitles[index] : nullptr; }

void CopyCp932(const char* text, char* out, size_t size) {
  // A null buffer or a zero size writes nothing. A null text gives an empty string.
  if (out == nullptr || size == 0) return;
  size_t n = 0;
  if (text != nullptr) {
    while (text[n] != '\0') {
      // A lead byte followed by a non-terminator counts as a two-byte step. A lead byte at the
      // very end counts as one byte.
      const size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
      // This stops before a character that would not fit in size - 1 bytes. For example, with size
      // 4 and "A" followed by two two-byte characters, n goes 1, then 3. The next step (5 > 3)
      // stops, so the output is 3 bytes plus the terminator.
      if (n + step > size - 1) break;
      n += step;
    }
    for (size_t i = 0; i < n; ++i) out[i] = text[i];
  }
  out[n] = '\0';
}

void BuildKeyHelpLine(KeyHelpContext context, KeyHelpForm form, int32_t language, const KeyHelpLabels& labels,
                      char* out, size_t size) {
  // The buffer is cleared first, so each early return leaves an empty line.
  CopyCp932("", out, size);
  const ContextLines* lines = LinesOf(context);
  if (lines == nullptr || (language != 0 && language != 1)) return;
  const HelpLine& line = lines->forms[static_cast<int>(form)];
  // Only the format is converted. The labels are inserted after conversion, so cp932 labels are
  // never converted a second time.
  const char* format = ScreenText(language == 1 ? line.english : line.japanese);
  CopyCp932(FillFields(format, line.fields, labels).c_str(), out, size);
}
