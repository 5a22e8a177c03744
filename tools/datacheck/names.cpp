/*
 * Holds the fixed names the game looks up on its own: sounds, music, textures, meshes, bodies,
 * system files, scripts, planned bats and the clips each animation set must contain. Each list is
 * a function-local static built on the first call and returned by const reference, so every caller
 * shares one copy and may keep the reference for the rest of the run. The sound list copies the
 * game's own sound table and then appends two interface sounds. Two predicates mark names that are
 * handled apart: a render target the program makes itself, and content still to come. Nothing here
 * sorts or dedupes a list, so each list keeps the order it is written in.
 */
#include "tools/datacheck/names.h"

#include <iterator>
#include <set>

#include "game/app/gamesoundnames.h"

namespace datacheck {

// The list is built by an immediately invoked lambda, so C++11 static initialisation makes the
// first call thread-safe; its order is the game table's order followed by the two extra names.
const std::vector<std::string>& SoundNames() {
    // The game's own table, then the two sounds the interface plays by name.
    static const std::vector<std::string> k = [] {
        // The iterator-pair constructor turns each entry of the game's array into a std::string;
        // std::begin and std::end need kGameSoundNames to be a real array, not a pointer.
        std::vector<std::string> names(std::begin(kGameSoundNames), std::end(kGameSoundNames));
        names.push_back("click");
        names.push_back("typing");
        return names;
    }();
    return k;
}

const std::vector<std::string>& MusicNames() {
    // Five tracks, numbered from zero with three digits.
    static const std::vector<std::string> k = {"music000", "music001", "music002", "music003", "music004"};
    return k;
}

const std::vector<std::string>& TextureNames() {
    // One flat list covers cursors, icons, backgrounds, effects, particles, the font and the bonus
    // pictures; names that end in an underscore, such as "ball_" and "box_", are listed exactly as
    // written.
    static const std::vector<std::string> k = {"cursor_pointer",
                                               "cursor_hand",
                                               "icon_error",
                                               "icon_warning",
                                               "icon_info",
                                               "icon_kx2",
                                               "icon_head",
                                               "ilist_levels",
                                               "blist_progress",
                                               "blist_frame",
                                               "back00",
                                               "back01",
                                               "ball",
                                               "ball_",
                                               "bonus_reflection",
                                               "bonus_unknown",
                                               "box_",
                                               "effect_lpointer",
                                               "effect_lighting",
                                               "effect_yoyo",
                                               "gui_font1",
                                               "effect_bosses",
                                               "effect_robots",
                                               "part_smoke",
                                               "part_shine",
                                               "part_firetail",
                                               "part_spark",
                                               "part_explosion",
                                               "part_tail",
                                               "part_bullet",
                                               "bonus_speed_down",
                                               "bonus_magnet",
                                               "bonus_triple",
                                               "bonus_enlarge_bat",
                                               "bonus_gun",
                                               "bonus_destroy_robots",
                                               "bonus_laser",
                                               "bonus_defence",
                                               "bonus_big_ball",
                                               "bonus_score",
                                               "bonus_life",
                                               "bonus_robot_score",
                                               "bonus_bricks",
                                               "bonus_explosive_ball",
                                               "bonus_reflector",
                                               "bonus_flamer",
                                               "bonus_bat_attraction",
                                               "bonus_cannon",
                                               "bonus_speed_up",
                                               "bonus_evil_guard",
                                               "bonus_small_ball",
                                               "bonus_repair_bricks",
                                               "bonus_bombing",
                                               "bonus_crazy_ball",
                                               "bonus_invisible_bricks",
                                               "bonus_blink_ball",
                                               "bonus_drunk_ball",
                                               "bonus_freeze_robots",
                                               "bonus_brick_lightning",
                                               "bonus_meteor",
                                               "bonus_help",
                                               "bonus_flaks_off",
                                               "bonus_jumping_bricks"};
    return k;
}

const std::vector<std::string>& MeshNames() {
    // Meshes and bodies overlap but are not the same: "laser", "ball_", "break00", "break01", the
    // gui meshes and the underscore-prefixed robots appear only here.
    static const std::vector<std::string> k = {
        "ball",   "ball_",  "bonus",  "break00", "break01", "rob01",  "rob02",  "rob03",  "rob04",
        "boss01", "boss02", "boss03", "boss04",  "boss05",  "s300",   "bomb",   "meteor", "core",
        "laser",  "gui00",  "gui01",  "gui02",   "_rob01",  "_rob02", "_rob03", "_rob04"};
    return k;
}

const std::vector<std::string>& BodyNames() {
    // Every body here except "reflector" also appears in MeshNames.
    static const std::vector<std::string> k = {"ball",   "bonus",  "reflector", "s300",  "bomb",  "meteor",
                                               "core",   "rob01",  "rob02",     "rob03", "rob04", "boss01",
                                               "boss02", "boss03", "boss04",    "boss05"};
    return k;
}

const std::vector<std::string>& SystemTextureFiles() {
    // These are paths under the data folder, with folder and extension, unlike the resource-name
    // lists above, which carry neither.
    static const std::vector<std::string> k = {
        "texture/system/gui_console0.jpg", "texture/system/gui_console1.jpg",
        "texture/system/font_system.png",  "texture/system/gui_system.png",
        "texture/system/gui_loading.jpg",  "texture/system/gui_loading_progress.jpg"};
    return k;
}

const std::vector<std::string>& ScriptFiles() {
    // Three configuration scripts come first, then the interface scripts under gui/; each entry is
    // a full relative path with its .lua extension.
    static const std::vector<std::string> k = {"conf/sys_font.lua",
                                               "conf/locale.lua",
                                               "conf/system.lua",
                                               "gui/game_loading.lua",
                                               "gui/game_messagebox.lua",
                                               "gui/game_main.lua",
                                               "gui/game_profile_select.lua",
                                               "gui/game_options.lua",
                                               "gui/game_highscores.lua",
                                               "gui/game_help.lua",
                                               "gui/game_profile_add.lua",
                                               "gui/game_statistics.lua",
                                               "gui/game_rpg.lua",
                                               "gui/game_start1.lua",
                                               "gui/game_startn.lua",
                                               "gui/game_impact.lua",
                                               "gui/game_scroller.lua",
                                               "gui/game_escape.lua"};
    return k;
}

const std::vector<std::string>& PlannedBats() {
    // None of these four bat names appears in the mesh, body or texture lists above.
    static const std::vector<std::string> k = {"bat01", "bat02", "bat03", "bat04"};
    return k;
}

// Only one render-target name is recognised, and the comparison is exact and case-sensitive.
bool IsProgramTexture(const std::string& name) { return name == "rt_menu"; }

bool IsLater(const std::string& name) {
    // Nothing the game opens by name is still to come.
    static const std::set<std::string> k;
    // The set is empty, so count is zero for any name and the function returns false for every
    // input.
    return k.count(name) > 0;
}

const std::vector<sClipNeed>& RequiredClips() {
    // The fields point to string literals, so they stay valid for the life of the program; a set
    // may appear more than once, as "rob03" and "_rob03" each need both "base" and "attack".
    static const std::vector<sClipNeed> k = {{"laser", "fire"},    {"rob01", "base"},   {"rob02", "base"},
                                             {"rob03", "base"},    {"rob03", "attack"}, {"rob04", "base"},
                                             {"_rob01", "base"},   {"_rob02", "base"},  {"_rob03", "base"},
                                             {"_rob03", "attack"}, {"_rob04", "base"},  {"gui00", "base"},
                                             {"boss01", "base"},   {"boss02", "base"},  {"boss03", "base"},
                                             {"boss04", "base"},   {"boss05", "base"}};
    return k;
}

}  // namespace datacheck
