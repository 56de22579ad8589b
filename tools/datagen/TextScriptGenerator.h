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

// Writes out every {hold <k>} of a script into *expanded. Japanese types one two-byte character a step,
// English two letters, so a step is a full-width space or two spaces; "$n" is one step in both. False,
// with *error naming the hold, when one has no number of steps or no closing brace, or more steps than a
// scene holds a line.
bool ExpandHolds(const std::string& text, bool english, std::string* expanded, std::string* error);
// Every text file of the data set, in UTF-8 (line breaks as they will stand in the file), added to *files.
// False, with *error naming the file and the fault, when a script is malformed.
bool TextScriptFiles(std::vector<TextFile>* files, std::string* error);
// Converts UTF-8 to code page 932 with iconv; false when a character has no cp932 form.
bool ConvertToCp932(const std::string& utf8, std::string* cp932);
// Writes every file of TextScriptFiles() under <root>/data/text.
bool GenerateTextScripts(const std::string& root);

}  // namespace datagen
