// What the game's controls need from the application, handed in as
// functions so that the controls depend on no screen: the interface sounds
// (played by sound name, "click") and the GUI cursor's look ("hand" over a
// link, "pointer" elsewhere). Until the application sets them, sounds play
// straight through the sound manager (silence without one) and the cursor
// stays as it is.
//
//   sGameCtrlHost host;
//   host.setCursor = [this](const std::string& name) { SetCursor(name); };
//   SetGameCtrlHost(std::move(host));
#pragma once

#include <functional>
#include <string>

struct sGameCtrlHost {
    std::function<void(const std::string&)> playSound;
    std::function<void(const std::string&)> setCursor;
};

// Empty functions keep the defaults described above.
void SetGameCtrlHost(sGameCtrlHost host);
void PlayCtrlSound(const std::string& name);
void SetCtrlCursor(const std::string& name);

// The interface sound of the clicking controls.
inline constexpr const char* kClickSound = "click";
