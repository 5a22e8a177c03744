// The game sound table: the 59 sounds that gameplay plays by number or by
// name. After loading, every entry holds the id of the loaded sound buffer
// of that name (0 when the sound did not load, which then plays nothing).
// "click" and "typing" are loaded too but played by name only, by the
// interface.
#pragma once

#include "game/app/gamesoundnames.h"

#include <string>
#include <vector>


// The name of entry k; "" outside 0..58.
const char* GetGameSoundName(int index);
// The entry of a name, -1 when the name is not in the table.
int FindGameSound(const std::string& name);
// Sounds that are loaded but have no entry.
bool IsInterfaceSound(const std::string& name);

class cGameSoundTable {
public:
    cGameSoundTable() : m_Buffers(kGameSoundCount, 0) {}

    // Fills the table from the sound buffer names in manager order (index =
    // buffer id; entry 0, the default, is skipped). A later buffer of the
    // same name wins. Warns about every name the game cannot use and every
    // entry that stays empty.
    void Build(const std::vector<std::string>& bufferNames);
    // The same from the sound manager (all empty without one).
    void BuildFromSoundManager();

    // Buffer id of an entry; 0 when empty or out of range.
    int GetBuffer(int index) const;
    // Plays the entry once; false (and silence) when it is empty, out of
    // range, or there is no sound.
    bool Play(int index) const;
    bool Play(const std::string& name) const;

private:
    std::vector<int> m_Buffers;
};
