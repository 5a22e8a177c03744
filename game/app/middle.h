// The game application's middle layer: what any game on this engine needs
// around its levels. It owns the players and the highscore table, keeps the
// game's technical settings, and drives start-up in three steps so that
// pictures show while the game loads:
//
//   Init         folders, managers, system textures, fonts, settings, splash
//   EndSplash    (the splash has ended) loading screen and loading queue
//   FinishLoading (the queue is empty) highscores, profiles, screens
//
// cKolbax derives from it and adds everything particular to this game. One
// application exists per process (g_Middle); scripts reach it as theGame.
//
// Screens are GUI windows made from their scripts (LoadScreen) and switched
// by name (ShowScreen); a screen whose window does not exist (no GUI, or no
// script for it yet) is left to the game (OnNoScreen). When a screen has
// faded out, the application hears of it (ScreenClosed, then
// OnScreenClosed once the GUI has finished with the window).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/app/highscore.h"
#include "game/app/playerlist.h"
#include "game/rules/player.h"
#include "game/rules/settings.h"

class cLoadingWidget;
namespace vok {
class cWindow;
class cWindowFunction;
}  // namespace vok

class cMiddle : public cPlayerHost {
public:
    cMiddle();
    ~cMiddle() override;
    cMiddle(const cMiddle&) = delete;
    cMiddle& operator=(const cMiddle&) = delete;

    // Start-up step 1; 0 on success.
    virtual int Init();
    // Start-up step 2, called by the splash screen when it has ended.
    virtual void EndSplash();
    // Start-up step 3, called by the loading widget when its queue is empty.
    virtual int FinishLoading();

    // Players (the profile list does the work).
    virtual std::unique_ptr<cPlayer> CreatePlayer(const std::string& name);
    void ChangePlayer(const std::string& name) { m_Players.ChangePlayer(name); }
    cPlayer* GetCurrentPlayer() const { return m_Players.GetCurrentPlayer(); }
    std::string GetPlayerName() const { return m_Players.GetPlayerName(); }
    cPlayerList& Players() { return m_Players; }
    cHighscoreTable& Highscores() { return m_Highscores; }

    int GetGameState() const { return m_GameState; }
    // Shows a screen (state: 1 menus, 2 game screens). The menus hide the
    // other windows first. Without its window, OnNoScreen decides what the
    // screen means.
    virtual void ShowScreen(const std::string& name, int state);
    // Hides (fades out) every visible window.
    virtual void HideAllWindows();
    virtual void SetCursor(const std::string& /*name*/) {}
    // Makes the window `name` with the function (a plain one for null), runs
    // the script and its FillWindow(window), then sends e_wndAfterCreate.
    // Null without a GUI.
    virtual vok::cWindow* LoadScreen(const std::string& name, const std::string& script,
                                     std::unique_ptr<vok::cWindowFunction> function = nullptr);
    // A screen's window has faded out and left the screen.
    virtual void ScreenClosed(const std::string& name) { OnScreenClosed(name); }
    virtual void OnScreenClosed(const std::string& name) = 0;
    // Texts the middle layer shows (0: deleting the only player).
    virtual std::string GetText(int id) = 0;

    void SetBackColor(float r, float g, float b);
    const float* GetBackColor() const { return m_BackColor; }

    cSettings m_Settings;

protected:
    // Writes the profiles and the highscore table (once); the derived
    // application calls it while it still answers as the players' host.
    // Nothing is written when they were never read: a game closed during
    // loading must not replace the saved table with an empty one.
    void SaveState();
    // What a screen means while there is no GUI.
    virtual void OnNoScreen(const std::string& /*name*/) {}

    float m_BackColor[4] = {0, 0, 0, 0};
    cPlayerList m_Players;
    cHighscoreTable m_Highscores;
    int m_GameState = 0;
    bool m_Saved = false;
    bool m_StateLoaded = false;  // profiles and highscores were read

private:
    void CreateFolders();
    void LoadSystemTextures();
    void GiveConsoleTextures();
};

// The process's application, or null.
extern cMiddle* g_Middle;
