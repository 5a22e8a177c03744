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
// The GUI screens are not part of the program yet: LoadScreen, ShowScreen
// and MessageBox are the seams where they will plug in, and the game
// decides what happens without them (OnNoScreen).
#pragma once

#include <string>
#include <vector>

#include "game/app/highscore.h"
#include "game/app/playerlist.h"
#include "game/rules/player.h"
#include "game/rules/settings.h"

class cLoadingWidget;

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
    // Shows a screen. Without the GUI, OnNoScreen decides what it means.
    virtual void ShowScreen(const std::string& name, int state);
    virtual void HideAllWindows() {}
    virtual void SetCursor(const std::string& /*name*/) {}
    // Makes a screen from its script; false while there is no GUI.
    virtual bool LoadScreen(const std::string& name, const std::string& script);
    virtual void OnScreenClosed(const std::string& name) = 0;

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
