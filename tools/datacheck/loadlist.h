// Runs the loading script, and the model scripts the loading queue runs
// after their models, in one interpreter with stand-ins for the names the
// game gives these scripts: the load-item constructors with their exact
// arguments (SetParameters only on texture, mesh and sound items) and the
// animation set class. Nothing is loaded; the items and clips are recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

struct lua_State;

namespace datacheck {

struct sLoadItem {
    std::string kind;   // texture, scene, sound, music, mesh, brickmesh, brickmaterial
    std::string path;   // as written in the script
    std::string music;  // music entry name of the five-argument cLoadMusic
    int parameters = -1;
};

// One clip of an animation set: its name and the surfaces and bounds it moves.
struct sClip {
    std::string name;
    std::vector<std::string> surfaces, bounds;
};

class cGameScripts {
public:
    cGameScripts();
    ~cGameScripts();
    cGameScripts(const cGameScripts&) = delete;
    cGameScripts& operator=(const cGameScripts&) = delete;

    // Runs a script file; false with the interpreter's message on failure.
    // Items it creates join the end of Items().
    bool Run(const std::string& file, std::string& error);
    const std::vector<sLoadItem>& Items() const { return m_Items; }
    // Animation sets by name; of two sets with one name the first counts, as
    // lookups by name find the first.
    std::map<std::string, std::vector<sClip>> Sets() const;

    // Used by the stand-ins.
    struct sSet {
        std::string name;
        std::vector<sClip> clips;
    };
    std::vector<sLoadItem>& MutableItems() { return m_Items; }
    std::vector<sSet>& MutableSets() { return m_AllSets; }

private:
    lua_State* m_L;
    std::vector<sLoadItem> m_Items;
    std::vector<sSet> m_AllSets;
};

// Runs the font script the way the game does before its other names exist:
// only cFont(name) with SetWidth(code, factor) and GetWidth(code), and
// GetFonts() with Count() and Find(name). Collects the font names.
bool RunFontScript(const std::string& file, std::vector<std::string>& fonts, std::string& error);

}  // namespace datacheck
