// levelconv <source.txt> <theme.lvs>: turns a theme written as ASCII grids
// (format in data/README.md) into the game's theme file. Every error names
// the source line; nothing is written when the source has an error.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A brick template chosen by one grid character. mesh and skin are indices into the theme's mesh
// and texture lists, colour is written out as a plain integer, and a group of -1 means bricks of
// this key join no animation group.
struct sKey {
    int mesh = 0, skin = 0;
    long colour = 16777215;
    int prize = 0, kind = 0, group = -1;
    double strength = 1.0, rotation = 0.0;
    std::string extra;
};

// One animation group of a level. anim is 0 for a formation, 1 for line, 2 for rotation and 3 for
// spline. mode is written out as the "reserved" field. For a spline group, points holds the index
// of its entry in the level's splines list rather than coordinates.
struct sGroup {
    int id = 0, anim = 0, mode = 0;
    double time = 0.0;
    std::string points;
    std::vector<int> bricks;
};

// Everything read for one level before any output is made. grid and prizes hold raw block rows.
// keys declared here take precedence over theme keys with the same character. places are bricks at
// explicit coordinates, and rawBricks are copied verbatim after the generated bricks.
struct sLevel {
    std::string name, type = "standard", wall, tip, boss;
    double bottom = -30.0;
    int scene = -1;
    // By default cells are 6 wide and 3 high and row 0 sits at y 64. Without an origin line, x is
    // centred on the widest grid row.
    double cellW = 6.0, cellH = 3.0, originX = 0.0, originY = 64.0;
    bool originSet = false;
    std::vector<std::string> grid, prizes;
    std::map<char, sKey> keys;
    std::vector<sGroup> groups;
    struct sPlace {
        char key;
        double x, y;
        char prize;
        int line;
    };
    std::vector<sPlace> places;
    std::vector<std::string> splines, rawBricks;
    std::string frame;
};

struct sTheme {
    std::string version = "1.0", delta = "0";
    std::string background, music;  // the theme's own, names separated by blanks
    std::vector<std::string> meshes, textures, scenes;
    std::map<char, sKey> keys;
    std::map<char, int> prizeKeys;
    std::vector<sLevel> levels;
};

// Formats with three decimals, then drops trailing zeros and a bare point: 1.5 gives "1.500" and
// then "1.5", and 2 gives "2". Anything smaller than 0.0005 in magnitude becomes "0", so "-0" is
// never printed.
std::string Num(double v) {
    if (std::fabs(v) < 0.0005) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Skips the first `words` blank-separated words and returns the remainder with its inner spacing
// kept: Rest("level  Big  Room", 1) gives "Big  Room". Only spaces count as separators here, and
// too few words give "".
std::string Rest(const std::string& line, size_t words) {
    size_t pos = 0;
    for (size_t i = 0; i < words; ++i) {
        pos = line.find_first_not_of(' ', pos);
        pos = line.find(' ', pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(' ', pos);
    return pos == std::string::npos ? "" : line.substr(pos);
}

class cParser {
public:
    explicit cParser(const std::string& file) : m_File(file) {}

    // m_Line is counted before parsing so every Fail names the line being read. A trailing CR is
    // dropped so CRLF files parse the same as LF files.
    bool Run(sTheme& theme) {
        std::ifstream in(m_File);
        if (!in) return Fail("cannot open");
        std::string line;
        while (std::getline(in, line)) {
            ++m_Line;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!Line(theme, line)) return false;
        }
        // Without this check, a missing "end" would silently turn the rest of the file into grid
        // or prize rows.
        if (m_Block) return Fail("grid or prizes block not closed with 'end'");
        return Finish(theme);
    }

private:
    // Always returns false, so callers can write "return Fail(...)".
    bool Fail(const std::string& what) {
        std::fprintf(stderr, "%s:%d: %s\n", m_File.c_str(), m_Line, what.c_str());
        return false;
    }

    int Find(const std::vector<std::string>& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == name) return static_cast<int>(i);
        return -1;
    }

    // w holds "key", the character, the mesh name, the skin name and the colour, then name=value
    // pairs. Names resolve only against meshes and textures declared so far, so those lines must
    // come first. Numeric properties go through atoi and atof, so a malformed value becomes 0
    // instead of an error.
    bool ParseKey(sTheme& t, const std::vector<std::string>& w, sKey& k) {
        if (w.size() < 5 || w[1].size() != 1)
            return Fail("key <char> <mesh> <skin> <colour> [name=value ...]");
        k.mesh = Find(t.meshes, w[2]);
        k.skin = Find(t.textures, w[3]);
        if (k.mesh < 0) return Fail("unknown mesh set '" + w[2] + "'");
        if (k.skin < 0) return Fail("unknown skin '" + w[3] + "'");
        // With a leading '#', the value is read as hex and its bytes are swapped: #ff8000 becomes
        // 0x0080ff, which is 33023. Without '#', the decimal value is stored unchanged.
        k.colour = w[4][0] == '#' ? std::strtol(w[4].c_str() + 1, nullptr, 16) : std::atol(w[4].c_str());
        if (w[4][0] == '#') {  // #rrggbb -> red in the low byte
            const long rgb = k.colour;
            k.colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        }
        for (size_t i = 5; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            if (eq == std::string::npos) return Fail("expected name=value: '" + w[i] + "'");
            const std::string n = w[i].substr(0, eq), v = w[i].substr(eq + 1);
            if (n == "prize")
                k.prize = std::atoi(v.c_str());
            else if (n == "strength")
                k.strength = std::atof(v.c_str());
            else if (n == "kind")
                k.kind = std::atoi(v.c_str());
            else if (n == "rot")
                k.rotation = std::atof(v.c_str());
            else if (n == "group")
                k.group = std::atoi(v.c_str());
            else if (n == "extra")
                k.extra = v;
            else
                return Fail("unknown key property '" + n + "'");
        }
        // These kinds need a braced extra with at least one character inside, such as {7}. Other
        // kinds accept any extra or none.
        if (k.kind == 1 || k.kind == 2 || k.kind == 10 || k.kind == 11) {
            if (k.extra.size() < 3 || k.extra.front() != '{' || k.extra.back() != '}')
                return Fail("kinds 1, 2, 10 and 11 need extra={<link id>}");
        }
        return true;
    }

    bool Group(sLevel& lv, const std::vector<std::string>& w, const std::string& line) {
        // group <id> <line|rotation|spline> time=<s> mode=<n> points=...  (points run to the end of the line)
        // group <id> formation: a scroller formation (its members enter together).
        if (w.size() == 3 && w[2] == "formation") {
            // A formation has no animation, time or points, so anim stays 0 and only the id
            // matters.
            sGroup g;
            g.id = std::atoi(w[1].c_str());
            g.anim = 0;
            lv.groups.push_back(g);
            return true;
        }
        // The minimum is the id, the kind and at least two more words, for example time= and
        // points=.
        if (w.size() < 5) return Fail("group <id> <line|rotation|spline> time=<s> mode=<n> points=<...>");
        sGroup g;
        g.id = std::atoi(w[1].c_str());
        if (w[2] == "line")
            g.anim = 1;
        else if (w[2] == "rotation")
            g.anim = 2;
        else if (w[2] == "spline")
            g.anim = 3;
        else
            return Fail("group kind must be line, rotation or spline");
        // points is cut from the raw line, not from w, so everything after "points=" is kept with
        // its spacing.
        const size_t p = line.find("points=");
        if (p == std::string::npos) return Fail("group without points=");
        g.points = line.substr(p + 7);
        // Property scanning stops at the points= word, so time= and mode= must come before
        // points=. Any other word placed before it is an error.
        for (size_t i = 3; i < w.size() && w[i].rfind("points=", 0) != 0; ++i) {
            if (w[i].rfind("time=", 0) == 0)
                g.time = std::atof(w[i].c_str() + 5);
            else if (w[i].rfind("mode=", 0) == 0)
                g.mode = std::atoi(w[i].c_str() + 5);
            else
                return Fail("unknown group property '" + w[i] + "'");
        }
        const size_t n = Words(g.points).size();
        if (g.time <= 0.0) return Fail("group time must be above 0");
        if ((g.anim == 1 && n != 2) || (g.anim == 2 && n != 1))
            return Fail("a line group needs two points, a rotation group one centre");
        // For a spline, the coordinates move to lv.splines and the group keeps only their index.
        // The level's first spline group therefore writes points=0, and the second writes
        // points=1.
        if (g.anim == 3) {
            if (Words(g.points).size() < 3) return Fail("a spline group needs at least three points");
            lv.splines.push_back(g.points);
            g.points = std::to_string(lv.splines.size() - 1);
        }
        lv.groups.push_back(g);
        return true;
    }

    bool LevelLine(sTheme& t, sLevel& lv, const std::vector<std::string>& w, const std::string& line) {
        const std::string& c = w[0];
        if (c == "type")
            lv.type = w.size() > 1 ? w[1] : "";
        else if (c == "bottom")
            lv.bottom = std::atof(Rest(line, 1).c_str());
        else if (c == "scene") {
            lv.scene = std::atoi(Rest(line, 1).c_str());
            // Theme lines cannot follow the first level, so every scene is already declared when
            // this range check runs.
            if (lv.scene < 0 || lv.scene >= static_cast<int>(t.scenes.size()))
                return Fail("scene index out of range");
        } else if (c == "wall")
            lv.wall = Rest(line, 1);
        else if (c == "tip")
            lv.tip = Rest(line, 1);
        else if (c == "boss")
            lv.boss = Rest(line, 1);
        else if (c == "frame")
            lv.frame = Rest(line, 1);
        else if (c == "cell" && w.size() == 3) {
            // cell and origin need exactly two numbers. With any other word count, they fall
            // through to the final branch and fail as an unknown level line.
            lv.cellW = std::atof(w[1].c_str());
            lv.cellH = std::atof(w[2].c_str());
        } else if (c == "origin" && w.size() == 3) {
            lv.originX = std::atof(w[1].c_str());
            lv.originY = std::atof(w[2].c_str());
            lv.originSet = true;
        } else if (c == "grid")
            m_Block = &lv.grid;
        else if (c == "prizes")
            m_Block = &lv.prizes;
        else if (c == "group")
            return Group(lv, w, line);
        else if (c == "brick")
            lv.rawBricks.push_back(Rest(line, 1));
        else if (c == "place") {
            // place <key> <x> <y> [<prize letter>]
            if ((w.size() != 4 && w.size() != 5) || w[1].size() != 1)
                return Fail("place <key> <x> <y> [<prize>]");
            // The optional fifth word supplies only its first character as the prize letter; '.'
            // means the key's own prize.
            lv.places.push_back({w[1][0], std::atof(w[2].c_str()), std::atof(w[3].c_str()),
                                 w.size() == 5 ? w[4][0] : '.', m_Line});
        } else if (c == "key") {
            sKey k;
            if (!ParseKey(t, w, k)) return false;
            // A repeated character replaces the earlier key in this level.
            lv.keys[w[1][0]] = k;
        } else
            return Fail("unknown level line '" + c + "'");
        return true;
    }

    bool Line(sTheme& t, const std::string& line) {
        // Inside a block, every line is stored verbatim, blank and ';' lines included. Only a line
        // that is exactly "end", with no spaces, closes it.
        if (m_Block) {
            if (line == "end")
                m_Block = nullptr;
            else
                m_Block->push_back(line);
            return true;
        }
        const std::vector<std::string> w = Words(line);
        // A line is a comment when its first word starts with ';', even after leading blanks.
        if (w.empty() || w[0][0] == ';') return true;
        const std::string& c = w[0];
        if (c == "level") {
            t.levels.emplace_back();
            t.levels.back().name = Rest(line, 1);
            if (t.levels.back().name.empty()) return Fail("level without a name");
            return true;
        }
        // Once a level exists, every line belongs to the most recent level. Theme settings after
        // the first level line are therefore rejected as unknown level lines.
        if (!t.levels.empty()) return LevelLine(t, t.levels.back(), w, line);
        if (c == "version" && w.size() == 2)
            t.version = w[1];
        else if (c == "delta" && w.size() == 2)
            t.delta = w[1];
        else if (c == "background" && w.size() >= 2)
            t.background = Rest(line, 1);
        else if (c == "music" && w.size() >= 2)
            t.music = Rest(line, 1);
        else if (c == "mesh" && w.size() == 2)
            t.meshes.push_back(w[1]);
        else if (c == "texture" && w.size() == 2)
            t.textures.push_back(w[1]);
        else if (c == "scene" && w.size() == 2)
            t.scenes.push_back(w[1]);
        else if (c == "prize" && w.size() == 3 && w[1].size() == 1)
            t.prizeKeys[w[1][0]] = std::atoi(w[2].c_str());
        else if (c == "key") {
            sKey k;
            if (!ParseKey(t, w, k)) return false;
            t.keys[w[1][0]] = k;
        } else
            return Fail("unknown theme line '" + c + "'");
        return true;
    }

    // Whole-file checks run after reading, so their errors carry the number of the file's last
    // line.
    bool Finish(sTheme& t) {
        if (t.levels.empty()) return Fail("no level");
        for (sLevel& lv : t.levels) {
            if (Words(lv.wall).size() < 3)
                return Fail("level '" + lv.name + "': wall needs at least three points");
            // A level with no scene line uses scene 0, but only when the theme lists scenes;
            // otherwise it stays -1 and the writer omits it.
            if (lv.scene < 0 && !t.scenes.empty()) lv.scene = 0;
            // Equal row counts let GridBricks index grid[r] for every prizes row.
            if (!lv.prizes.empty() && lv.prizes.size() != lv.grid.size())
                return Fail("level '" + lv.name + "': prizes block must have as many rows as the grid");
        }
        return true;
    }

    std::string m_File;
    int m_Line = 0;
    std::vector<std::string>* m_Block = nullptr;
};

// Writes a parsed theme in the game's brace-block format. It reads the sTheme only and reports
// errors by level name, since source line numbers are gone by this point.
class cWriter {
public:
    cWriter(const sTheme& t, std::ostream& out) : m_Theme(t), m_Out(out) {}

    bool Theme(const std::string& source) {
        m_Out << "; Generated by levelconv from " << source << ". Edit the source, not this file.\n";
        m_Out << "system{\nversion=" << m_Theme.version << "\ndelta=" << m_Theme.delta << "\n";
        if (!m_Theme.background.empty()) m_Out << "background=" << m_Theme.background << "\n";
        if (!m_Theme.music.empty()) m_Out << "music=" << m_Theme.music << "\n";
        m_Out << "}\n";
        List("meshes", m_Theme.meshes);
        List("textures", m_Theme.textures);
        List("scenes", m_Theme.scenes);
        for (const sLevel& lv : m_Theme.levels)
            if (!Level(lv)) return false;
        return true;
    }

private:
    void List(const char* name, const std::vector<std::string>& items) {
        m_Out << name << "{\n";
        for (const std::string& s : items) m_Out << s << "\n";
        m_Out << "}\n";
    }

    // Level keys are looked up before theme keys; nullptr means the character has no key at all.
    const sKey* KeyFor(const sLevel& lv, char c) const {
        auto it = lv.keys.find(c);
        if (it != lv.keys.end()) return &it->second;
        it = m_Theme.keys.find(c);
        return it != m_Theme.keys.end() ? &it->second : nullptr;
    }

    // The field order is x, y, rotation, mesh, skin, colour, prize, strength and kind, with extra
    // appended only when present.
    std::string BrickLine(double x, double y, const sKey& k, int prize) const {
        std::string s = Num(x) + "," + Num(y) + "," + Num(k.rotation) + "," + std::to_string(k.mesh) + "," +
                        std::to_string(k.skin) + "," + std::to_string(k.colour) + "," +
                        std::to_string(prize) + "," + Num(k.strength) + "," + std::to_string(k.kind);
        if (!k.extra.empty()) s += "," + k.extra;
        return s;
    }

    // '.' leaves prize at the key's value. Any other letter must have been declared with a theme
    // prize line, and its number replaces the key's prize.
    bool Prize(const sLevel& lv, char letter, int& prize) {
        if (letter == '.') return true;
        const auto p = m_Theme.prizeKeys.find(letter);
        if (p == m_Theme.prizeKeys.end()) return Fail(lv, std::string("no prize for '") + letter + "'");
        prize = p->second;
        return true;
    }

    // A grouped brick records its position in bricks before it is pushed. That position becomes
    // its entry in the group's indices line.
    bool Add(const sLevel& lv, char ch, double x, double y, char prizeLetter,
             std::vector<std::string>& bricks, std::map<int, std::vector<int>>& members) {
        const sKey* k = KeyFor(lv, ch);
        if (!k) return Fail(lv, std::string("no key for '") + ch + "'");
        int prize = k->prize;
        if (!Prize(lv, prizeLetter, prize)) return false;
        if (k->group >= 0) members[k->group].push_back(static_cast<int>(bricks.size()));
        bricks.push_back(BrickLine(x, y, *k, prize));
        return true;
    }

    bool GridBricks(const sLevel& lv, std::vector<std::string>& bricks,
                    std::map<int, std::vector<int>>& members) {
        size_t cols = 0;
        for (const std::string& row : lv.grid) cols = std::max(cols, row.size());
        // Centring example: with 5 columns and cellW 6, ox is -(5-1)*6/2 = -12, giving columns at
        // -12, -6, 0, 6 and 12. Shorter rows start at the same left edge.
        const double ox = lv.originSet ? lv.originX : -(static_cast<double>(cols) - 1.0) * lv.cellW / 2.0;
        for (size_t r = 0; r < lv.grid.size(); ++r)
            for (size_t c = 0; c < lv.grid[r].size(); ++c) {
                const char ch = lv.grid[r][c];
                // Both '.' and a blank mark an empty cell.
                if (ch == '.' || ch == ' ') continue;
                const char p = !lv.prizes.empty() && c < lv.prizes[r].size() ? lv.prizes[r][c] : '.';
                if (!Add(lv, ch, ox + c * lv.cellW, lv.originY - r * lv.cellH, p, bricks, members))
                    return false;
            }
        // A second pass rejects a prize letter on a '.' cell or beyond the end of its grid row.
        // Such a prize would otherwise be dropped without notice.
        for (size_t r = 0; r < lv.prizes.size(); ++r)
            for (size_t c = 0; c < lv.prizes[r].size(); ++c)
                if (lv.prizes[r][c] != '.' && (c >= lv.grid[r].size() || lv.grid[r][c] == '.'))
                    return Fail(lv, "prize on an empty cell in prizes row " + std::to_string(r + 1));
        // Placed bricks come after all grid bricks, so their indices follow the grid's.
        for (const sLevel::sPlace& p : lv.places)
            if (!Add(lv, p.key, p.x, p.y, p.prize, bricks, members)) return false;
        return true;
    }

    // Decorative pieces just outside the wall: they draw the field's edge.
    void Frame(const sLevel& lv, std::vector<std::string>& bricks) {
        // frame must be exactly "<mesh> <skin> <colour>"; anything else means no frame. An unknown
        // mesh or skin name leaves index 0. The colour is read as decimal only, and strength 0 is
        // written for every frame piece.
        const std::vector<std::string> f = Words(lv.frame);
        if (f.size() != 3) return;
        sKey k;
        for (size_t i = 0; i < m_Theme.meshes.size(); ++i)
            if (m_Theme.meshes[i] == f[0]) k.mesh = static_cast<int>(i);
        for (size_t i = 0; i < m_Theme.textures.size(); ++i)
            if (m_Theme.textures[i] == f[1]) k.skin = static_cast<int>(i);
        k.colour = std::atol(f[2].c_str());
        k.strength = 0.0;
        std::vector<std::pair<double, double>> pts;
        // Each wall word is read as "x,y". Finish guarantees at least three words, so pts is never
        // empty here.
        for (const std::string& p : Words(lv.wall)) {
            double x = 0, y = 0;
            std::sscanf(p.c_str(), "%lf,%lf", &x, &y);
            pts.emplace_back(x, y);
        }
        // The sign of the normal depends on whether the wall runs left to right (last point's x
        // above the first's) or the other way.
        const double turn = pts.back().first > pts.front().first ? -1.0 : 1.0;  // inward normal side
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const double dx = pts[i + 1].first - pts[i].first, dy = pts[i + 1].second - pts[i].second;
            const double len = std::hypot(dx, dy);
            if (len < 1e-6) continue;
            const double nx = -dy / len * turn, ny = dx / len * turn;  // points into the field
            // One piece per 6 units, rounded up, and at least one: a 14-unit segment gets
            // ceil(2.33) = 3 pieces centred at u = 1/6, 1/2 and 5/6. The pieces sit 1.5 units
            // outside the wall and are rotated in degrees to the segment's direction.
            const int pieces = std::max(1, static_cast<int>(std::ceil(len / 6.0 - 1e-6)));
            k.rotation = std::atan2(dy, dx) * 180.0 / 3.14159265358979;
            for (int j = 0; j < pieces; ++j) {
                const double u = (j + 0.5) / pieces;
                bricks.push_back(
                    BrickLine(pts[i].first + dx * u - nx * 1.5, pts[i].second + dy * u - ny * 1.5, k, 0));
            }
        }
    }

    // Bricks are written in this order: grid and placed bricks, then raw bricks, then frame
    // pieces. Appending the last two keeps the group indices taken in Add valid.
    bool Level(const sLevel& lv) {
        std::vector<std::string> bricks;
        std::map<int, std::vector<int>> members;
        if (!GridBricks(lv, bricks, members)) return false;
        for (const std::string& b : lv.rawBricks) bricks.push_back(b);
        Frame(lv, bricks);
        m_Out << "level{\nname=" << lv.name << "\ntype=" << lv.type << "\nbottom=" << Num(lv.bottom) << "\n";
        if (lv.scene >= 0) m_Out << "scene=" << lv.scene << "\n";
        m_Out << "wall=" << lv.wall << "\n";
        if (!lv.boss.empty()) m_Out << "boss=" << lv.boss << "\n";
        if (!lv.tip.empty()) m_Out << "tip=" << lv.tip << "\n";
        m_Out << "bricks{\n";
        for (const std::string& b : bricks) m_Out << b << "\n";
        m_Out << "}\n";
        if (!lv.splines.empty()) {
            m_Out << "splines{\n";
            for (const std::string& s : lv.splines) m_Out << s << "\n";
            m_Out << "}\n";
        }
        // Every declared group needs at least one brick whose key names its id, or the level
        // fails. Bricks whose key names an undeclared group id are not written in any group block.
        for (const sGroup& g : lv.groups) {
            const auto it = members.find(g.id);
            if (it == members.end()) return Fail(lv, "group " + std::to_string(g.id) + " has no bricks");
            m_Out << "group{\nanim=" << g.anim << "\ntime=" << Num(g.time) << "\nreserved=" << g.mode
                  << "\npoints=" << g.points << "\nindices=";
            for (size_t i = 0; i < it->second.size(); ++i) m_Out << (i ? " " : "") << it->second[i];
            m_Out << "\n}\n";
        }
        m_Out << "}\n";
        return true;
    }

    bool Fail(const sLevel& lv, const std::string& what) {
        std::fprintf(stderr, "level '%s': %s\n", lv.name.c_str(), what.c_str());
        return false;
    }

    const sTheme& m_Theme;
    std::ostream& m_Out;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelconv <source.txt> <theme.lvs>\n");
        return 2;
    }
    sTheme theme;
    if (!cParser(argv[1]).Run(theme)) return 1;
    // The theme is built in memory first, so a writer error leaves the output file untouched.
    std::ostringstream text;
    std::string source = argv[1];
    // Only the file name, without its directories, goes into the generated header line.
    const size_t slash = source.find_last_of('/');
    if (slash != std::string::npos) source = source.substr(slash + 1);
    if (!cWriter(theme, text).Theme(source)) return 1;
    // Binary mode writes '\n' unchanged on every platform.
    std::ofstream out(argv[2], std::ios::binary);
    out << text.str();
    if (!out) {
        std::fprintf(stderr, "levelconv: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
