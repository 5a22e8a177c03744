/*
 * Reads a theme file into a cThemeRecord and parses the text lines a level record keeps.
 * ParseTheme splits the text into lines and cleans each one. It skips empty and ';' lines and
 * hands the rest to cThemeParser, a state machine whose current section decides how each line is
 * read. Level blocks may open bricks, splines and group sub-blocks, each closed by a lone '}'.
 * Level content is stored as text; ParseWallOutline, ParseBrickKind and ParseGroupLine turn it
 * into points, kinds and groups when the level is built.
 */
#include "game/level/lvs.h"

#include <algorithm>

#include "engine/base/log.h"
#include "game/level/group.h"

namespace {

// Reduces runs of `c` to one and drops one leading and one trailing `c`.
std::string Squeeze(const std::string& line, char c) {
    std::string out;
    out.reserve(line.size());
    for (char ch : line) {
        // Example with c=' ': "  a  b " becomes " a b " in the loop, then "a b" once both ends are
        // trimmed.
        if (ch == c && !out.empty() && out.back() == c) continue;
        out += ch;
    }
    if (!out.empty() && out.front() == c) out.erase(0, 1);
    if (!out.empty() && out.back() == c) out.pop_back();
    return out;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string Join(const std::vector<std::string>& pieces, char separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

std::string ReplaceBackslashN(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the two-character sequence backslash-n becomes a line break; a lone backslash, even
        // one at the very end, is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Lines of the whole text: split at LF, a CR before the LF dropped, empty
// lines gone.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines = SplitPieces(text, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// Keeps one state per open section. Line hands each cleaned line to the handler of that state. A
// lone "}" leads from a section back to the top, or from a sub-block back to its level.
class cThemeParser {
public:
    explicit cThemeParser(cThemeRecord& theme) : m_Theme(theme) {}

    void Line(const std::string& line) {
        switch (m_State) {
            case e_Top:
                Top(line);
                break;
            case e_System:
                System(line);
                break;
            case e_Meshes:
                ListLine(line, &m_Theme.meshes);
                break;
            case e_Textures:
                ListLine(line, &m_Theme.textures);
                break;
            case e_Scenes:
                // Scene names stay in the parser. A level's scene= key resolves its index only
                // against the names read so far, so the scenes block has to come before the levels
                // that use it.
                ListLine(line, &m_Scenes);
                break;
            case e_Floors:
                ListLine(line, nullptr);
                break;
            case e_Level:
                Level(line);
                break;
            case e_Bricks:
                Bricks(line);
                break;
            case e_Splines:
                Splines(line);
                break;
            case e_Group:
                Group(line);
                break;
        }
    }

private:
    enum eState {
        e_Top,
        e_System,
        e_Meshes,
        e_Textures,
        e_Scenes,
        e_Floors,
        e_Level,
        e_Bricks,
        e_Splines,
        e_Group
    };

    void Top(const std::string& line) {
        if (line == "system{")
            m_State = e_System;
        else if (line == "meshes{")
            m_State = e_Meshes;
        else if (line == "textures{")
            m_State = e_Textures;
        else if (line == "scenes{")
            m_State = e_Scenes;
        else if (line == "floors{")
            m_State = e_Floors;
        else if (line == "level{") {
            // The new record starts with the defaults of cLevelRecord; every later level key,
            // brick, spline and group goes to levels.back().
            m_Theme.levels.emplace_back();
            m_State = e_Level;
        } else {
            // A mistyped header ("level {") is no header: the keys after it
            // still reach the level read last. It is reported, since what
            // it should have opened is missing.
            WarnUnknownSection(line);
            // A line at top level that is no header, including a stray "}", is tried as a key of
            // the last level. With no level yet, or no '=', it is ignored.
            LevelKey(line);
        }
    }

    void WarnUnknownSection(const std::string& line) const {
        if (!line.empty() && line.back() == '{')
            LogWarning("cKX", "Theme file: unknown section '%s'\n", line.c_str());
    }

    void System(const std::string& line) {
        if (line == "}") {
            m_State = e_Top;
            return;
        }
        std::string key, value;
        // Lines without '=' and unknown keys are ignored. CleanThemeLine keeps single inner
        // blanks, so "version = 1" gives the key "version " and matches nothing.
        if (!SplitKey(line, key, value)) return;
        if (key == "version")
            m_Theme.version = ReadGameFloat(value);
        else if (key == "delta")
            m_Theme.delta = ReadGameInt(value);
        else if (key == "background")
            m_Theme.backgrounds = SplitPieces(value, ' ');
        else if (key == "music")
            m_Theme.music = SplitPieces(value, ' ');
    }

    void ListLine(const std::string& line, std::vector<std::string>* list) {
        if (line == "}")
            m_State = e_Top;
        else if (list)
            list->push_back(line);
    }

    void Level(const std::string& line) {
        if (line == "}")
            m_State = e_Top;
        else if (line == "bricks{")
            m_State = e_Bricks;
        else if (line == "splines{")
            m_State = e_Splines;
        else if (line == "group{") {
            m_GroupLines.clear();
            m_State = e_Group;
        } else {
            WarnUnknownSection(line);
            LevelKey(line);
        }
    }

    void LevelKey(const std::string& line) {
        std::string key, value;
        if (m_Theme.levels.empty() || !SplitKey(line, key, value)) return;
        cLevelRecord& level = m_Theme.levels.back();
        // Each key assigns its field, so a repeated key keeps the last value. Only the exact value
        // "scroller" makes a scroller, boss= replaces the whole boss list, and tip turns
        // backslash-n into line breaks.
        if (key == "name")
            level.name = value;
        else if (key == "type")
            level.scroller = (value == "scroller") ? 1 : 0;
        else if (key == "bottom")
            level.bottom = ReadGameFloat(value);
        else if (key == "boss")
            level.bosses = SplitPieces(value, ' ');
        else if (key == "scene")
            PickScene(ReadGameInt(value), level);
        else if (key == "wall")
            level.wall = value;
        else if (key == "tip")
            level.tip = ReplaceBackslashN(value);
    }

    void PickScene(int index, cLevelRecord& level) const {
        if (index >= 0 && static_cast<size_t>(index) < m_Scenes.size())
            level.scene = m_Scenes[static_cast<size_t>(index)];
    }

    void Bricks(const std::string& line) {
        if (line == "}") {
            m_State = e_Level;
            return;
        }
        std::vector<std::string> pieces = SplitPieces(line, ',');
        // Fields 3 and 4 are indices into the mesh and texture lists as read so far. A line with
        // fewer than five fields, or with either index out of range, is dropped without a warning.
        if (pieces.size() < 5) return;
        const int mesh = ReadGameInt(pieces[3]);
        const int texture = ReadGameInt(pieces[4]);
        if (!InRange(mesh, m_Theme.meshes) || !InRange(texture, m_Theme.textures)) return;
        std::vector<std::string>& bricks = m_Theme.levels.back().bricks;
        // m_CutLevel holds levels.size(), one more than the current level's index, so the warning
        // is logged once per level. For example, the first surplus line of the second level logs
        // and sets it to 2; later surplus lines only return.
        if (bricks.size() >= kMaxLevelBricks) {
            if (m_CutLevel != m_Theme.levels.size())
                LogWarning("cKX", "Theme file: level '%s' has more than %i bricks; the rest is dropped\n",
                           m_Theme.levels.back().name.c_str(), static_cast<int>(kMaxLevelBricks));
            m_CutLevel = m_Theme.levels.size();
            return;
        }
        // The two index fields become names (mesh index 2 becomes meshes[2]); the other fields are
        // rejoined unchanged with commas.
        pieces[3] = m_Theme.meshes[static_cast<size_t>(mesh)];
        pieces[4] = m_Theme.textures[static_cast<size_t>(texture)];
        bricks.push_back(Join(pieces, ','));
    }

    void Splines(const std::string& line) {
        // Each line is one spline, kept verbatim; its position in this list is the index a spline
        // group's points field names.
        if (line == "}")
            m_State = e_Level;
        else
            m_Theme.levels.back().splines.push_back(line);
    }

    void Group(const std::string& line) {
        if (line != "}") {
            // Lines are only collected here; the block is read when it closes, so its keys may
            // come in any order.
            m_GroupLines.push_back(line);
            return;
        }
        std::string group;
        // A block missing any of the five keys adds no group and is not reported.
        if (BuildGroup(group)) m_Theme.levels.back().groups.push_back(group);
        m_State = e_Level;
    }

    // " anim time reserved points indices"; false when a key is missing.
    bool BuildGroup(std::string& group) const {
        // Each value is appended after a blank, in this fixed order. Values may themselves hold
        // blanks, such as two points or several indices. Example: anim=1, time=5, reserved=0,
        // points=0,0,0 9,0,0 and indices=3 4 give " 1 5 0 0,0,0 9,0,0 3 4".
        static const char* const kPrefixes[] = {"anim=", "time=", "reserved=", "points=", "indices="};
        for (const char* prefix : kPrefixes) {
            const std::string* found = FindGroupLine(prefix);
            if (!found) return false;
            group += ' ';
            group += found->substr(std::char_traits<char>::length(prefix));
        }
        return true;
    }

    const std::string* FindGroupLine(const char* prefix) const {
        // The first line with the prefix wins. The match includes the '=', so a key such as
        // "anim2=" is not taken for "anim=".
        for (const std::string& line : m_GroupLines)
            if (StartsWith(line, prefix)) return &line;
        return nullptr;
    }

    static bool SplitKey(const std::string& line, std::string& key, std::string& value) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        key = line.substr(0, eq);
        value = line.substr(eq + 1);
        return true;
    }

    static bool InRange(int index, const std::vector<std::string>& list) {
        return index >= 0 && static_cast<size_t>(index) < list.size();
    }

    cThemeRecord& m_Theme;
    eState m_State = e_Top;
    std::vector<std::string> m_Scenes;      // only while reading this file
    std::vector<std::string> m_GroupLines;  // the open group block
    size_t m_CutLevel = 0;                  // 1 + index of the level whose bricks were cut last
};

}  // namespace

// Blanks are squeezed before tabs, so a mixed run such as blank-tab-blank is not merged.
std::string CleanThemeLine(const std::string& line) { return Squeeze(Squeeze(line, ' '), '\t'); }

void ParseTheme(const std::string& text, cThemeRecord& theme) {
    cThemeParser parser(theme);
    for (const std::string& raw : SplitLines(text)) {
        const std::string line = CleanThemeLine(raw);
        // A line is a comment if it starts with ';' after cleaning; one leading blank has been
        // trimmed by then, so " ;x" counts too.
        if (line.empty() || line[0] == ';') continue;
        parser.Line(line);
    }
}

bool ParseWallOutline(const std::string& outline, std::vector<vec3>* points) {
    const std::vector<std::string> pieces = SplitPieces(outline, ' ');
    if (pieces.size() < 2) {
        LogWarning("cLevel", "AddWall: wall points is not enough\n");
        return false;
    }
    for (const std::string& piece : pieces) {
        const std::vector<std::string> xy = SplitPieces(piece, ',');
        if (xy.size() != 2) {
            LogWarning("cLevel", "AddWall: invalid point found\n");
            return false;
        }
        // Each point is appended to what *points already holds, with z set to 0.
        points->emplace_back(ReadGameFloat(xy[0]), ReadGameFloat(xy[1]), 0.f);
    }
    return true;
}

bool ParseBrickKind(const std::string& line, int* kind) {
    const std::vector<std::string> pieces = SplitPieces(line, ',');
    // Fewer than nine fields means no kind; otherwise field 8 is read and any later fields are
    // ignored.
    if (pieces.size() < 9) return false;
    *kind = ReadGameInt(pieces[8]);
    return true;
}

namespace {

vec3 ReadPoint(const std::string& text) {
    const std::vector<std::string> xyz = SplitPieces(text, ',');
    vec3 p;
    for (size_t i = 0; i < 3 && i < xyz.size(); ++i) p[static_cast<int>(i)] = ReadGameFloat(xyz[i]);
    return p;
}

bool ReadGroupPoints(eGroupKind anim, const std::vector<std::string>& tokens,
                     const std::vector<std::string>& splines, std::vector<vec3>& points) {
    if (anim == eGroupKind::Line) {
        points = {ReadPoint(tokens[3]), ReadPoint(tokens[4])};
    } else if (anim == eGroupKind::Rotation) {
        points = {ReadPoint(tokens[3])};
    } else if (anim == eGroupKind::Spline) {
        const int index = ReadGameInt(tokens[3]);
        // The points token of a spline group names, by index, one line of the level's spline list.
        if (index < 0 || index >= static_cast<int>(splines.size())) {
            LogWarning("cLevel", "AddGroup: parameter <points> invalid\n");
            return false;
        }
        for (const std::string& piece : SplitPieces(splines[index], ' ')) {
            if (SplitPieces(piece, ',').size() != 3) {
                LogWarning("cLevel", "AddGroup: parameter <points> invalid - spline is not correct\n");
                return false;
            }
            points.push_back(ReadPoint(piece));
        }
    }
    return true;
}

}  // namespace

bool ParseGroupLine(const std::string& parameters, const std::vector<std::string>& splines, sGroupLine* group) {
    const std::vector<std::string> tokens = SplitPieces(parameters, ' ');
    if (tokens.size() < 5) {
        LogWarning("cLevel", "AddGroup: param invalid\n");
        return false;
    }
    const int anim = ReadGameInt(tokens[0]);
    // The int is range-checked before the cast, so an out-of-range code never becomes an
    // eGroupKind.
    if (anim < static_cast<int>(eGroupKind::Still) || anim > static_cast<int>(eGroupKind::Spline)) {
        LogWarning("cLevel", "AddGroup: param <anim> invalid\n");
        return false;
    }
    group->anim = static_cast<eGroupKind>(anim);
    group->time = ReadGameFloat(tokens[1]);
    if (group->time < 0) {
        LogWarning("cLevel", "AddGroup: param <time> invalid\n");
        return false;
    }
    group->reserved = ReadGameInt(tokens[2]);
    if (!ReadGroupPoints(group->anim, tokens, splines, group->points)) return false;
    // A line group's points take tokens 3 and 4; every other kind takes only token 3, and a still
    // group's token 3 is skipped unread. Example: tokens "1 5 0 0,0,0 9,0,0 4 -1 3" give anim 1
    // and time 5; -1 is dropped and the sort yields indices [3, 4].
    const size_t first = group->anim == eGroupKind::Line ? 5 : 4;
    for (size_t i = first; i < tokens.size(); ++i) {
        const int n = ReadGameInt(tokens[i]);
        if (n >= 0) group->indices.push_back(n);
    }
    std::sort(group->indices.begin(), group->indices.end());
    // Duplicates stay. A line group with exactly five tokens, or one whose indices are all
    // negative, fails here.
    if (group->indices.empty()) {
        LogWarning("cLevel", "AddGroup: parameter <indices> invalid\n");
        return false;
    }
    return true;
}
