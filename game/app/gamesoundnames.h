// The names of the game sound table, in table order. The game looks its
// sounds up by these; the data checker makes sure a sound exists for each.
#pragma once

constexpr int kGameSoundCount = 59;

inline constexpr const char* kGameSoundNames[kGameSoundCount] = {
    "ball_bat",          "ball_wall",         "ball_brick_death0", "ball_brick_death1", "ball_brick_death2",
    "ball_brick_death3", "ball_brick_death4", "ball_brick",        "ball_brick_lock",   "ball_robot0",
    "ball_robot1",       "ball_magnet",       "ball_reflector",    "ball_speed_down",   "ball_triple",
    "ball_defence",      "ball_explosive",    "ball_speed_up",     "ball_blinking",     "weapon",
    "gun",               "laser",             "attraction",        "cannon",            "brick_prize",
    "brick_invisible",   "brick_jump",        "magnetto",          "teleport",          "robot_evil",
    "robot_death",       "kamikaze_start",    "kamikaze",          "gate",              "explosion0",
    "explosion1",        "explosion2",        "s300",              "jetfly",            "bonus_good",
    "bonus_bad",         "breakage",          "big",               "small",             "score",
    "life",              "life_dec",          "bomb",              "drunk",             "crazy",
    "freeze",            "lighting",          "meteor",            "repair0",           "repair1",
    "level_success",     "level_fail",        "number_add",        "score_add",
};
