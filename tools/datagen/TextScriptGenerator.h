// The text scripts of the cutscenes ("./data/text/demoN.txt" in Japanese, "demoN_e.txt" in English) and the
// free-play editor's alien descriptions ("fptxt.txt", "fptxt_e.txt"), written in code page 932.
#pragma once

#include <string>
#include <vector>

namespace datagen {

struct TextFile {
  std::string name;  // file name under data/text, e.g. "demo0.txt"
  std::string utf8;  // its text as written here, before conversion
};

// Every text file of the data set, in UTF-8 (line breaks as they will stand in the file).
std::vector<TextFile> TextScriptFiles();
// Converts UTF-8 to code page 932 with iconv; false when a character has no cp932 form.
bool ConvertToCp932(const std::string& utf8, std::string* cp932);
// Writes every file of TextScriptFiles() under <root>/data/text.
bool GenerateTextScripts(const std::string& root);

}  // namespace datagen
