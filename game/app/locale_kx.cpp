/*
 * Holds the one record of game texts, binds its fields as read-write script properties, and passes
 * the bonus names on to the bonus code. The record is built on the first call to GameLocale. The
 * locale script writes into it, and ApplyLocaleBonusTexts then copies the bonus fields out, so the
 * apply step must run after the script.
 */
#include "game/app/locale_kx.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "game/objects/bonus.h"

// A function-local static is built on the first call and kept until the process ends.
cLocaleKX& GameLocale() {
    static cLocaleKX locale;
    return locale;
}

void ApplyLocaleBonusTexts() {
// Expands to one SetBonusText call per list entry; for example, X(2, BonusMagnet) becomes
// SetBonusText(2, GameLocale().BonusMagnet).
#define LOCALE_KX_APPLY(kind, name) SetBonusText(kind, GameLocale().name);
    LOCALE_KX_BONUSES(LOCALE_KX_APPLY)
#undef LOCALE_KX_APPLY
}

luabind::scope LocaleScriptClass() {
    using luabind::class_;
    class_<cLocaleKX> texts("cLocaleKX");
    texts.def_readwrite("Easy", &cLocaleKX::Easy)
        .def_readwrite("Medium", &cLocaleKX::Medium)
        .def_readwrite("Hard", &cLocaleKX::Hard)
        .def_readwrite("CongratulationsHeader", &cLocaleKX::CongratulationsHeader)
        .def_readwrite("CongratulationsText", &cLocaleKX::CongratulationsText)
        .def_readwrite("GameOverHeader", &cLocaleKX::GameOverHeader)
        .def_readwrite("GameOverText", &cLocaleKX::GameOverText)
        .def_readwrite("GameSaved", &cLocaleKX::GameSaved)
        .def_readwrite("ErrorEmptyPlayerName", &cLocaleKX::ErrorEmptyPlayerName)
        .def_readwrite("ErrorPlayerExist", &cLocaleKX::ErrorPlayerExist)
        .def_readwrite("ErrorOnePlayer", &cLocaleKX::ErrorOnePlayer)
        .def_readwrite("QuitHeader", &cLocaleKX::QuitHeader)
        .def_readwrite("QuitText", &cLocaleKX::QuitText)
        .def_readwrite("TipHeader", &cLocaleKX::TipHeader);
// Uses the same list, so each bonus field gets a property with its own name. A new list entry adds
// its field, its property and its apply call together.
#define LOCALE_KX_BIND(kind, name) texts.def_readwrite(#name, &cLocaleKX::name);
    LOCALE_KX_BONUSES(LOCALE_KX_BIND)
#undef LOCALE_KX_BIND
    return texts;
}
