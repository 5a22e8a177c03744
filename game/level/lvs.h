// Theme files (.lvs): the records a theme file fills and the reader that
// fills them.
//
// A theme file lists the meshes, textures and scenes its levels use, then one
// "level{" block per level. The reader keeps the level's strings as they are
// (only brick lines get their mesh and texture indices replaced by names); the
// level parses bricks, groups, splines and walls when it builds them, with
// the number readers and the splitter of game/rules/textread.h, so that both
// sides agree on what a number is.
//
// Malformed content never fails a parse: unknown sections and keys are
// ignored, bad brick lines and incomplete group blocks are dropped.
#pragma once

#include <string>
#include <vector>

#include "game/rules/textread.h"

// One "level{" block.
struct cLevelRecord {
    std::string name;
    int scroller = 0;                   // 1 when type=scroller, else a standard level
    float bottom = -30.0f;              // where balls are lost; -30 when the file says nothing
    std::string scene;                  // scene name picked by index from the file's scene list
    std::string wall;                   // "x,y x,y ..." outline
    std::vector<std::string> bricks;    // brick lines with mesh and texture names
    std::vector<std::string> splines;   // "x,y,z x,y,z ..." one spline per line
    std::vector<std::string> groups;    // " anim time reserved points indices"
    std::vector<std::string> reserved;  // always empty; kept for the record's shape
    std::vector<std::string> bosses;    // boss tokens
    std::string tip;                    // with real line breaks
};

// One theme file.
struct cThemeRecord {
    std::string name;  // file base name, lower case; the registry key
    float version = 0.0f;
    int delta = 0;
    std::vector<std::string> meshes;
    std::vector<std::string> textures;
    std::vector<cLevelRecord> levels;  // the level number is the index here
};

// Fills `theme` (name untouched; lists appended to) from the whole text of a
// theme file. CR LF and LF line ends are both accepted.
void ParseTheme(const std::string& text, cThemeRecord& theme);

// Runs of blanks become one blank and one leading and one trailing blank go;
// then the same for tabs.
std::string CleanThemeLine(const std::string& line);
