// The game's own user-interface texts: difficulty names, the words of the
// message boxes that follow a level or refuse a profile, and the names of
// the bonuses shown while they run. One process-wide record with English
// texts; the locale script (conf/locale.lua) replaces them through the
// script global `locale`. The bonus names live with the bonuses
// (game/objects/bonus.h): the record holds them for the script (empty
// keeps the built-in text) and ApplyLocaleBonusTexts hands them on.
//
//   MessageBox(GameLocale().GameOverText, GameLocale().GameOverHeader, ...);
#pragma once

#include <luabind/scope.hpp>
#include <string>

// The bonus kinds and their text names.
#define LOCALE_KX_BONUSES(X)    \
    X(1, BonusSpeedDown)        \
    X(2, BonusMagnet)           \
    X(3, BonusTriple)           \
    X(4, BonusEnlargeBat)       \
    X(5, BonusGun)              \
    X(6, BonusDestroyRobots)    \
    X(7, BonusLaser)            \
    X(8, BonusDefence)          \
    X(9, BonusBigBall)          \
    X(10, BonusScore)           \
    X(11, BonusLife)            \
    X(13, BonusRobotScore)      \
    X(14, BonusBricks)          \
    X(15, BonusExplosiveBall)   \
    X(16, BonusReflector)       \
    X(17, BonusFlamer)          \
    X(18, BonusBatAttraction)   \
    X(19, BonusCannon)          \
    X(20, BonusSpeedUp)         \
    X(21, BonusEvilGuard)       \
    X(22, BonusSmallBall)       \
    X(23, BonusRepairBricks)    \
    X(24, BonusBombing)         \
    X(25, BonusCrazyBall)       \
    X(26, BonusInvisibleBricks) \
    X(27, BonusBlinkBall)       \
    X(29, BonusDrunkBall)       \
    X(30, BonusFreezeRobots)    \
    X(31, BonusBrickLightning)  \
    X(32, BonusMeteor)          \
    X(33, BonusHelp)            \
    X(35, BonusFlaksOff)        \
    X(36, BonusJumpingBricks)

struct cLocaleKX {
    std::string Easy = "Easy";
    std::string Medium = "Medium";
    std::string Hard = "Hard";
    std::string CongratulationsHeader = "A winner!";
    std::string CongratulationsText =
        "Congratulations!\nYou have beaten Kolbax 2!\n \nWe hope you\nenjoyed Kolbax 2. Try play one\nof the "
        "level "
        "packs!";
    std::string GameOverHeader = "Oops!";
    std::string GameOverText = " \nGame over!\nTry again.";
    std::string GameSaved = " \nGame has been\nsaved.";
    std::string ErrorEmptyPlayerName = " \nCan't create a user\nwith no name!";
    std::string ErrorPlayerExist = " \nA user with this\nname already\nexists!";
    std::string ErrorOnePlayer = " \nCan't delete the\nonly player!";
    // Asked before the game ends from the main menu.
    std::string QuitHeader = "Quit";
    std::string QuitText = " \nDo you really want\nto quit the game?";
    // The header of a level's tip.
    std::string TipHeader = "Tip";
#define LOCALE_KX_FIELD(kind, name) std::string name;
    LOCALE_KX_BONUSES(LOCALE_KX_FIELD)
#undef LOCALE_KX_FIELD
};

// The game's texts, alive for the whole process.
cLocaleKX& GameLocale();

// The class cLocaleKX with one property per text (the bonus names
// included), for the application's module of script names. Publishing the
// global is the application's step.
luabind::scope LocaleScriptClass();
// The bonus names of the record become the levels' texts (after the
// locale script has run).
void ApplyLocaleBonusTexts();
