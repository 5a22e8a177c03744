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
// Malformed content never fails a parse: unknown keys are ignored, unknown
// section headers are reported (their lines are read as level keys), bad
// brick lines and incomplete group blocks are dropped, and bricks beyond
// kMaxLevelBricks in one level are dropped with a warning.
#pragma once

#include <string>
#include <vector>

#include "engine/base/vmath.h"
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
    // The theme's own look and sound, from the optional "system{" keys
    // "background=" and "music=" (names separated by blanks): a standard
    // level takes entry (level number mod count). Empty lists leave the
    // choice to the game's rule for every theme.
    std::vector<std::string> backgrounds;
    std::vector<std::string> music;
};

// The most bricks one level keeps (the shipped levels have some 120), and
// the largest theme file read (the shipped ones have some 100 KB).
constexpr size_t kMaxLevelBricks = 2000;
constexpr size_t kMaxThemeFileSize = 16 << 20;

// Fills `theme` (name untouched; lists appended to) from the whole text of a
// theme file. CR LF and LF line ends are both accepted.
void ParseTheme(const std::string& text, cThemeRecord& theme);

// Runs of blanks become one blank and one leading and one trailing blank go;
// then the same for tabs.
std::string CleanThemeLine(const std::string& line);

// ---- The lines of a level record, as the level builds them ----
// The reader above keeps them as text; these parse them, so that what a
// level line means is said in one place. Each logs a warning naming the
// level's operation when the line is not usable.

// A wall outline "x,y x,y ...": at least two points of two numbers each.
bool ParseWallOutline(const std::string& outline, std::vector<vec3>* points);

// The kind code of a brick line (its ninth field); false with fewer fields.
bool ParseBrickKind(const std::string& line, int* kind);

// A group line " anim time reserved points indices": anim 0 still, 1 line
// (two points), 2 rotation (a centre), 3 spline (an index into `splines`);
// the indices count the level's bricks in list order, sorted, negative
// ones dropped.
enum class eGroupKind : int;
struct sGroupLine {
    eGroupKind anim{};  // checked: a kind the group knows
    float time = 0;
    int reserved = 0;
    std::vector<vec3> points;
    std::vector<int> indices;
};
bool ParseGroupLine(const std::string& parameters, const std::vector<std::string>& splines,
                    sGroupLine* group);
