// Key names for the classic PC keyboard scan codes, as the options screen and the prompts show them.
#include "tools/datagen/KeyNamesGenerator.h"

#include <cstdio>

#include "tools/writers/BinaryWriter.h"

namespace datagen {

namespace {

// Pairs a scan code with the text shown for it. KeyName takes the first entry whose code matches,
// so a duplicate code would never be reached.
struct Named {
  int code;
  const char* name;
};

// Every code the platform's keyboard table can give. The rest have no key.
constexpr Named kNames[] = {
    {0x01, "ESC"},         {0x02, "1"},           {0x03, "2"},          {0x04, "3"},
    {0x05, "4"},           {0x06, "5"},           {0x07, "6"},          {0x08, "7"},
    {0x09, "8"},           {0x0A, "9"},           {0x0B, "0"},          {0x0C, "-"},
    {0x0D, "="},           {0x0E, "BACKSPACE"},   {0x0F, "TAB"},        {0x10, "Q"},
    {0x11, "W"},           {0x12, "E"},           {0x13, "R"},          {0x14, "T"},
    {0x15, "Y"},           {0x16, "U"},           {0x17, "I"},          {0x18, "O"},
    {0x19, "P"},           {0x1A, "["},           {0x1B, "]"},          {0x1C, "ENTER"},
    {0x1D, "L-CTRL"},      {0x1E, "A"},           {0x1F, "S"},          {0x20, "D"},
    {0x21, "F"},           {0x22, "G"},           {0x23, "H"},          {0x24, "J"},
    {0x25, "K"},           {0x26, "L"},           {0x27, ";"},          {0x28, "'"},
    {0x29, "`"},           {0x2A, "L-SHIFT"},     {0x2B, "\\"},         {0x2C, "Z"},
    {0x2D, "X"},           {0x2E, "C"},           {0x2F, "V"},          {0x30, "B"},
    {0x31, "N"},           {0x32, "M"},           {0x33, ","},          {0x34, "."},
    {0x35, "/"},           {0x36, "R-SHIFT"},     {0x37, "NUM *"},      {0x38, "L-ALT"},
    {0x39, "SPACE"},       {0x3A, "CAPS LOCK"},   {0x3B, "F1"},         {0x3C, "F2"},
    {0x3D, "F3"},          {0x3E, "F4"},          {0x3F, "F5"},         {0x40, "F6"},
    {0x41, "F7"},          {0x42, "F8"},          {0x43, "F9"},         {0x44, "F10"},
    {0x45, "NUM LOCK"},    {0x46, "SCROLL LOCK"}, {0x47, "NUM 7"},      {0x48, "NUM 8"},
    {0x49, "NUM 9"},       {0x4A, "NUM -"},       {0x4B, "NUM 4"},      {0x4C, "NUM 5"},
    {0x4D, "NUM 6"},       {0x4E, "NUM +"},       {0x4F, "NUM 1"},      {0x50, "NUM 2"},
    {0x51, "NUM 3"},       {0x52, "NUM 0"},       {0x53, "NUM ."},      {0x56, "OEM 102"},
    {0x57, "F11"},         {0x58, "F12"},         {0x64, "F13"},        {0x65, "F14"},
    {0x66, "F15"},         {0x70, "KANA"},        {0x73, "RO"},         {0x79, "CONVERT"},
    {0x7B, "NOCONVERT"},   {0x7D, "YEN"},         {0x7E, "NUM ,"},      {0x8D, "NUM ="},
    {0x90, "PREV TRACK"},  {0x94, "KANJI"},       {0x95, "STOP"},       {0x99, "NEXT TRACK"},
    {0x9C, "NUM ENTER"},   {0x9D, "R-CTRL"},      {0xA0, "MUTE"},       {0xA1, "CALCULATOR"},
    {0xA2, "PLAY/PAUSE"},  {0xA4, "MEDIA STOP"},  {0xAE, "VOLUME -"},   {0xB0, "VOLUME +"},
    {0xB2, "WEB HOME"},    {0xB5, "NUM /"},       {0xB7, "SYSRQ"},      {0xB8, "R-ALT"},
    {0xC5, "PAUSE"},       {0xC7, "HOME"},        {0xC8, "UP"},         {0xC9, "PAGE UP"},
    {0xCB, "LEFT"},        {0xCD, "RIGHT"},       {0xCF, "END"},        {0xD0, "DOWN"},
    {0xD1, "PAGE DOWN"},   {0xD2, "INSERT"},      {0xD3, "DELETE"},     {0xDB, "L-WIN"},
    {0xDC, "R-WIN"},       {0xDD, "APPS"},        {0xDE, "POWER"},      {0xDF, "SLEEP"},
};

}  // namespace

// Searches the table linearly, so the entries need not be sorted. For example, KeyName(0x1C) gives
// "ENTER". Codes the table skips, such as 0x00, 0x54 or any value above 0xDF, fall through to
// "---".
std::string KeyName(int code) {
  for (const Named& n : kNames) {
    if (n.code == code) return n.name;
  }
  return "---";
}

bool GenerateKeyNames(const std::string& root) {
  std::string text;
  // Line n of the output holds the name of code n. The loop runs over all 256 codes rather than
  // over the table, so the gaps in the table still take their place as "---" lines.
  for (int code = 0; code < 256; ++code) {
    // "---" is three characters, so unnamed codes always pass the length check. The longest table
    // name, "SCROLL LOCK", is exactly 11 characters.
    const std::string name = KeyName(code);
    // The game reads each line into 12 bytes; a longer name would shift every later one.
    if (name.empty() || name.size() > 11) {
      std::fprintf(stderr, "key name of code %d does not fit: \"%s\"\n", code, name.c_str());
      return false;
    }
    // Every line ends with a newline, the last one included, so the file has 256 terminated lines.
    text += name + "\n";
  }
  const std::string path = root + "/data/key.txt";
  // The whole text is built before anything is written. A name that fails the check returns before
  // this point and leaves no partial key.txt behind.
  if (!tools::WriteFileText(path, text)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace datagen
