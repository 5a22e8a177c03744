// The game's own technical settings (cSettings, owned by the game
// application as m_Settings) and the calls into the configuration scripts
// that load and write the user's settings.
//
// What the user's settings file holds is the scripts' business: the program
// runs "{StaticPath}/conf/system.lua", then the user's
// "{AppPath}/conf/settings.lua", and calls four script functions at fixed
// points:
//
//   start-up, before resources:  LoadHardwareSettings()   (also on a first start)
//   start-up, after profiles:    LoadSettings()           (file exists)
//   shutdown, with a player:     WriteSettings(path)
//   any time:                    GetSettingsConst(name) -> string
//
// Every call is protected: a missing function or a script error is logged
// and the game goes on.
#pragma once

#include <string>

struct cSettings {
    float fMouseSpeed = 0.3f;     // mouse counts to bat movement
    std::string strLinkHiscores;  // address of the online highscore table
    // Coder of the online traffic, never shown to scripts or the log. The
    // highscore server must be started with the same specification.
    std::string strCoderSpec = "xor(93) base64";
    float fTransferTimeout = 15.0f;  // seconds an online exchange may take; 0: no limit
    int iRenderInfo = 0;          // non-zero: levels draw their debug information
    int iCheatMode = 0;           // non-zero: cheat mode
};

extern const char kSystemScript[];    // "{StaticPath}/conf/system.lua"
extern const char kSettingsScript[];  // "{AppPath}/conf/settings.lua"

// The user's settings file exists.
bool HasUserSettings();

// Start-up step 1: runs the system script, then the user's settings file
// when it exists, then LoadHardwareSettings, which applies the saved
// display, volumes and gamma or, on a first start, the script's defaults.
// Returns true when the settings file was there.
bool RunSettingsScripts();

// Start-up step 2: LoadSettings, when the user's settings file exists.
void CallLoadSettings();

// Shutdown: WriteSettings with the resolved path of the user's settings
// file. The caller calls it only while a current player exists. True when
// the script reported success (a result of 0).
bool CallWriteSettings();

// GetSettingsConst(name); "" when the result is not a string or the call
// failed.
std::string GetSetting(const std::string& name);

// Replaces a file with `text` so that a crash or a full disk never leaves
// it half written: the text goes to a temporary file beside it, which is
// then renamed over the old one. Creates the folder when needed. 0 on
// success, else the code of SaveStream.
int SaveTextFile(const std::string& path, const std::string& text);
