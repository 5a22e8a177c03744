/*
 * Checks a level theme file line by line against the game's own reading rules, reporting errors
 * and warnings to a cReport and collecting the names and level layouts it declares. cThemeChecker
 * is a state machine: Run reads the whole file, squeezes blank runs in each line and hands it to
 * Line, which dispatches on the current section. Section headers ending in '{' switch state and
 * '}' returns to the enclosing one. Level data builds up in m_Level until its closing brace calls
 * EndLevel, which checks groups against the brick count and builds the layout of standard levels.
 * CheckReach then reports bricks that UnreachableBricks finds in those layouts.
 */
#include "tools/datacheck/lvscheck.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace datacheck {
namespace {

// The game's number reader: optional '-', digits, optional '.' and digits.
bool IsFloat(const std::string& s) {
    // Accepts "-1.5", "1." and ".5"; rejects "-" (no digits) and "1e3", where i stops at 'e'.
    size_t i = s[0] == '-' ? 1 : 0, digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    return digits > 0 && i == s.size();
}

// Accepts "-12" but not "-" or "+3".
bool IsInt(const std::string& s) {
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Empty pieces are dropped, so "a,,b," gives {"a", "b"} and later pieces shift left.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Runs of the character become one; one leading and one trailing removed.
std::string Squeeze(const std::string& s, char c) {
    std::string out;
    for (char x : s)
        if (x != c || out.empty() || out.back() != c) out += x;
    if (!out.empty() && out.front() == c) out.erase(0, 1);
    if (!out.empty() && out.back() == c) out.pop_back();
    return out;
}

bool IsPoint(const std::string& p, size_t coords) {
    const std::vector<std::string> c = Split(p, ',');
    if (c.size() != coords) return false;
    for (const std::string& x : c)
        if (!IsFloat(x)) return false;
    return true;
}

// Boss tokens and prize numbers the checker accepts; any other is reported.
const std::set<std::string> kBosses = {"01", "011", "012", "02", "021", "022",
                                       "03", "031", "032", "04", "05"};
const std::set<int> kPrizes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17,
                               18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 35, 36};

// Values are keyed with the '=' included, such as "anim="; line is the group header's line for
// reports.
struct sGroupLines {
    std::map<std::string, std::string> values;
    int line = 0;
};

// Reset at each level{ header.
struct sLevel {
    std::string name;
    bool hasType = false, hasBottom = false, scroller = false, boss = false;
    // bricks counts only lines kept as bricks, which are the numbers group indices refer to.
    int line = 0, bricks = 0;
    int counting = 0;  // bricks that must be destroyed to end the level
    std::vector<std::string> wall;
    std::vector<int> splinePoints;                  // points per spline line; -1 when malformed
    std::vector<std::vector<std::string>> splines;  // the points of each spline line
    std::vector<sGroupLines> groups;
    sLevelLayout layout;
};

class cThemeChecker {
public:
    cThemeChecker(const std::string& path, cReport& r) : m_Path(path), m_Report(r) {}

    sThemeNames Run() {
        // Reads the whole file; an unreadable or empty file gives one error and empty names.
        std::ifstream in(m_Path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        if (!in || text.empty()) {
            Error(0, "cannot read the theme or it is empty");
            return m_Names;
        }
        // CR line ends are reported once; the lines are still checked, with the '\r' left at their
        // ends.
        if (text.find('\r') != std::string::npos) Error(0, "CR line ends: use LF only");
        std::istringstream lines(text);
        std::string raw;
        while (std::getline(lines, raw)) {
            ++m_Line;
            if (raw.empty()) continue;
            if (raw[0] == ' ' || raw[0] == '\t') Warn("leading blank or tab");
            Line(Squeeze(Squeeze(raw, ' '), '\t'));
        }
        // An unclosed section is reported, and a level still open is finished so its own checks
        // run.
        if (m_State != eState::Top) Error(m_Line, "file ends inside a section");
        if (m_InLevel) EndLevel();
        if (m_Names.levels == 0) Error(0, "no level");
        return m_Names;
    }

private:
    // Bricks, Splines and Group nest inside Level and return to it on '}'; all other sections
    // return to Top.
    enum class eState { Top, System, Meshes, Textures, Scenes, Floors, Level, Bricks, Splines, Group };

    void Error(int line, const std::string& what) { m_Report.Error(Where(line), what); }
    void Warn(const std::string& what) { m_Report.Warning(Where(m_Line), what); }
    std::string Where(int line) const { return line ? m_Path + ":" + std::to_string(line) : m_Path; }

    void Line(const std::string& l) {
        // ';' comment lines are skipped in every section.
        if (l.empty() || l[0] == ';') return;
        switch (m_State) {
            case eState::Top:
                return Top(l);
            case eState::System:
                return SystemLine(l);
            case eState::Meshes:
                return ListLine(l, m_Names.meshes);
            case eState::Textures:
                return ListLine(l, m_Names.textures);
            case eState::Scenes:
                return ListLine(l, m_Names.scenes);
            case eState::Floors:
                // Floors are not checked; only the closing brace is looked for.
                if (l == "}") m_State = eState::Top;
                return;
            case eState::Level:
                return LevelLine(l);
            case eState::Bricks:
                if (l == "}")
                    m_State = eState::Level;
                else
                    Brick(l);
                return;
            case eState::Splines:
                if (l == "}")
                    m_State = eState::Level;
                else
                    Spline(l);
                return;
            case eState::Group:
                if (l == "}")
                    m_State = eState::Level;
                else
                    GroupLine(l);
                return;
        }
    }

    // The theme's own backgrounds and music; other keys are the game's
    // version and delta, anything else is ignored by the game.
    void SystemLine(const std::string& l) {
        if (l == "}") {
            m_State = eState::Top;
            return;
        }
        const size_t eq = l.find('=');
        const std::string key = l.substr(0, eq), value = eq == std::string::npos ? "" : l.substr(eq + 1);
        if (key == "background" || key == "music") {
            std::vector<std::string>& names = key == "music" ? m_Names.music : m_Names.backgrounds;
            // Assignment, not append: of two music= lines the last one wins.
            names = Split(value, ' ');
            if (names.empty()) Error(m_Line, "'" + key + "=' names nothing");
        } else if (key != "version" && key != "delta") {
            Warn("system key '" + key + "' ignored");
        }
    }

    void ListLine(const std::string& l, std::vector<std::string>& list) {
        if (l == "}") {
            m_State = eState::Top;
            return;
        }
        // A name with a blank is reported but still added, so the entries after it keep their
        // positions.
        if (l.find_first_of(" \t") != std::string::npos) Error(m_Line, "a name with a blank: '" + l + "'");
        list.push_back(l);
    }

    void Top(const std::string& l) {
        static const std::map<std::string, eState> kHeaders = {
            {"system{", eState::System}, {"meshes{", eState::Meshes}, {"textures{", eState::Textures},
            {"scenes{", eState::Scenes}, {"floors{", eState::Floors}, {"level{", eState::Level}};
        const auto h = kHeaders.find(l);
        if (h == kHeaders.end()) {
            const std::string tight = Squeeze(l, ' ');
            // "level {" is cut at its first blank to "level{", a real header, so it is an error;
            // other unknown lines only warn. l is never empty here because Line skips empty lines.
            if (l.back() == '{' && kHeaders.count(l.substr(0, l.find(' ')) + "{"))
                Error(m_Line, "header with a blank before its brace is ignored: '" + l + "'");
            else
                Warn("line ignored at top level: '" + tight + "'");
            return;
        }
        m_State = h->second;
        if (m_State == eState::Level) {
            if (m_InLevel) EndLevel();
            m_InLevel = true;
            // Starts a fresh level and keeps the header line for its reports.
            m_Level = sLevel();
            m_Level.line = m_Line;
        }
    }

    void LevelLine(const std::string& l) {
        if (l == "}") {
            EndLevel();
            m_InLevel = false;
            m_State = eState::Top;
            return;
        }
        if (l == "bricks{") {
            m_State = eState::Bricks;
            return;
        }
        if (l == "splines{") {
            m_State = eState::Splines;
            return;
        }
        if (l == "group{") {
            m_State = eState::Group;
            // Each group{ starts a new entry that keeps its own header line.
            m_Level.groups.push_back({});
            m_Level.groups.back().line = m_Line;
            return;
        }
        const size_t eq = l.find('=');
        if (eq == std::string::npos) {
            // Lines ending in '{' are errors; other lines without '=' only warn.
            if (l.back() == '{')
                Error(m_Line, "unknown or malformed section '" + l + "'");
            else
                Warn("line without '=' ignored");
            return;
        }
        // Split at the first '='; any later '=' stays in the value.
        const std::string key = l.substr(0, eq), value = l.substr(eq + 1);
        if (key == "name")
            m_Level.name = value;
        else if (key == "type") {
            m_Level.hasType = true;
            // Any value other than "scroller" makes a standard level.
            m_Level.scroller = value == "scroller";
        } else if (key == "bottom") {
            m_Level.hasBottom = true;
            // The value is stored even when it is no number; atof of "abc" gives 0.
            m_Level.layout.bottom = float(std::atof(value.c_str()));
            if (!IsFloat(value)) Error(m_Line, "bottom is no number");
        } else if (key == "scene") {
            const int i = std::atoi(value.c_str());
            // Checked against the scenes listed so far, so scenes{ must come before the level in
            // the file.
            if (!IsInt(value) || i < 0 || i >= static_cast<int>(m_Names.scenes.size()))
                Error(m_Line, "scene index out of range (the level would have no scene)");
        } else if (key == "wall")
            m_Level.wall = Split(value, ' ');
        else if (key == "boss") {
            m_Level.boss = true;
            for (const std::string& b : Split(value, ' '))
                if (!kBosses.count(b)) Error(m_Line, "unknown boss token '" + b + "'");
        } else if (key != "tip")
            Warn("unknown key '" + key + "' ignored");
    }

    void Brick(const std::string& l) {
        // Pieces are x, y, rotation, mesh, texture, colour, prize, strength, kind, then extras.
        const std::vector<std::string> p = Split(l, ',');
        if (p.size() < 9) return Error(m_Line, "brick line with fewer than 9 pieces makes no brick");
        const int mesh = std::atoi(p[3].c_str()), skin = std::atoi(p[4].c_str());
        // Lines failing these checks return before ++bricks, so they take no brick number and
        // group indices skip them.
        if (!IsInt(p[3]) || mesh < 0 || mesh >= static_cast<int>(m_Names.meshes.size()))
            return Error(m_Line, "mesh index out of range: the line is dropped");
        if (!IsInt(p[4]) || skin < 0 || skin >= static_cast<int>(m_Names.textures.size()))
            return Error(m_Line, "texture index out of range: the line is dropped");
        ++m_Level.bricks;
        for (int i : {0, 1, 2, 7})
            if (!IsFloat(p[i])) Error(m_Line, "piece " + std::to_string(i) + " is no number: '" + p[i] + "'");
        const long long colour = std::atoll(p[5].c_str());
        // Accepts 0 to 2^31−1.
        if (!IsInt(p[5]) || colour < 0 || colour > 2147483647LL)
            Error(m_Line, "colour must be R + 256 G + 65536 B with alpha 0");
        if (!IsInt(p[6]) || !kPrizes.count(std::atoi(p[6].c_str())))
            Warn("prize '" + p[6] + "' is no bonus kind (shown as unknown)");
        KindExtras(p);
        // A non-integer kind counts as 0 here, while KindExtras uses -1 to warn about it.
        const int kind = IsInt(p[8]) ? std::atoi(p[8].c_str()) : 0;
        m_Names.kinds[m_Names.meshes[mesh]].insert(kind);
        // Locked, one-way, gate, magnet, teleport and turret bricks never
        // count; neither does a brick given strength 0.
        static const std::set<int> kNeverCount = {1, 5, 8, 9, 10, 11, 12};
        sBrickPlace place;
        place.x = float(std::atof(p[0].c_str()));
        place.y = float(std::atof(p[1].c_str()));
        place.rotation = float(std::atof(p[2].c_str()));
        place.mesh = m_Names.meshes[mesh];
        place.kind = kind;
        place.strength = float(std::atof(p[7].c_str()));
        // A leading '{' is skipped, so "{7}" gives atoi("7}") = 7.
        place.link = p.size() > 9 ? std::atoi(p[9].c_str() + (p[9][0] == '{')) : 0;
        // Kind 3 with strength 2 counts; kind 8 never does; kind 0 with strength 0 does not.
        place.counts = !kNeverCount.count(kind) && place.strength != 0;
        if (place.counts) ++m_Level.counting;
        m_Level.layout.bricks.push_back(place);
    }

    void KindExtras(const std::vector<std::string>& p) {
        const int kind = IsInt(p[8]) ? std::atoi(p[8].c_str()) : -1;
        if (kind < 0 || kind > 12) Warn("kind '" + p[8] + "' makes a plain brick");
        if (kind == 1 || kind == 2 || kind == 10 || kind == 11) {
            // Only a line of exactly ten pieces supplies the link, such as "{12}".
            const std::string& x = p.size() == 10 ? p[9] : "";
            if (x.size() < 3 || x.front() != '{' || x.back() != '}' || !IsInt(x.substr(1, x.size() - 2)))
                Error(m_Line, "kinds 1, 2, 10 and 11 need exactly one more piece {<link id>}");
        } else if (kind == 8) {
            std::string joined;
            // Gate periods hold commas that Split cut apart; the pieces "{1", "2", "3", "4}"
            // rejoin as "{1,2,3,4}", and the inner split gives four periods.
            for (size_t i = 9; i < p.size(); ++i) joined += (i > 9 ? "," : "") + p[i];
            const std::vector<std::string> periods = joined.size() > 2
                                                         ? Split(joined.substr(1, joined.size() - 2), ',')
                                                         : std::vector<std::string>();
            bool ok = joined.front() == '{' && joined.back() == '}' && periods.size() == 4;
            for (const std::string& s : periods) ok = ok && IsFloat(s);
            if (!ok) Error(m_Line, "a gate needs {provider,repairer,guard,kamikaze} periods");
        } else if (p.size() > 9) {
            Warn("extra pieces after the kind are ignored");
        }
    }

    void Spline(const std::string& l) {
        const std::vector<std::string> pts = Split(l, ' ');
        bool ok = true;
        for (const std::string& p : pts) ok = ok && IsPoint(p, 3);
        if (!ok) Error(m_Line, "spline points must be x,y,z");
        // A malformed line still adds an entry (-1 and no points) so spline numbers follow line
        // order.
        m_Level.splinePoints.push_back(ok ? static_cast<int>(pts.size()) : -1);
        m_Level.splines.push_back(ok ? pts : std::vector<std::string>());
    }

    void GroupLine(const std::string& l) {
        for (const char* k : {"anim=", "time=", "reserved=", "points=", "indices="})
            if (l.rfind(k, 0) == 0) {
                std::map<std::string, std::string>& v = m_Level.groups.back().values;
                // Prefix match; the first line for each key wins and later ones are ignored
                // silently.
                if (!v.count(k)) v[k] = l.substr(std::string(k).size());
                return;
            }
        Warn("line ignored in group");
    }

    // owner maps each brick index to the header line of the group holding it, -1 when free.
    void CheckGroup(const sGroupLines& g, std::vector<int>& owner) {
        for (const char* k : {"anim=", "time=", "reserved=", "points=", "indices="})
            if (!g.values.count(k))
                return Error(g.line, std::string("group without ") + k + ": the group is dropped");
        const std::string& a = g.values.at("anim=");
        const int anim = std::atoi(a.c_str());
        if (!IsInt(a) || anim < 0 || anim > 3) Error(g.line, "anim must be 0 to 3");
        // The leading '-' test rejects negative times that IsFloat accepts.
        if (!IsFloat(g.values.at("time=")) || g.values.at("time=")[0] == '-')
            Error(g.line, "time must be a number >= 0");
        const std::vector<std::string> pts = Split(g.values.at("points="), ' ');
        // Scrollers need anim 0 and no points; standard levels need 1 with two points, 2 with one
        // centre, or 3 with a spline index whose line has at least three points.
        if (m_Level.scroller) {
            if (anim != 0 || !pts.empty())
                Error(g.line, "a scroller formation needs anim=0 and an empty points=");
        } else if (anim == 0) {
            Error(g.line, "anim=0 in a standard level: its first index would be read as a point");
        } else if (anim == 1 && (pts.size() != 2 || !IsPoint(pts[0], 3) || !IsPoint(pts[1], 3))) {
            Error(g.line, "a line group needs two points x,y,z");
        } else if (anim == 2 && (pts.size() != 1 || !IsPoint(pts[0], 3))) {
            Error(g.line, "a rotation group needs one centre x,y,z");
        } else if (anim == 3) {
            const int s = pts.size() == 1 && IsInt(pts[0]) ? std::atoi(pts[0].c_str()) : -1;
            if (s < 0 || s >= static_cast<int>(m_Level.splinePoints.size()))
                Error(g.line, "spline index out of range");
            else if (m_Level.splinePoints[s] < 3)
                Error(g.line, "the group's spline needs at least three points");
        }
        const std::vector<std::string> idx = Split(g.values.at("indices="), ' ');
        if (idx.empty()) Error(g.line, "group without bricks");
        for (const std::string& s : idx) {
            const int i = IsInt(s) ? std::atoi(s.c_str()) : -1;
            // With five bricks, "5" is out of range.
            if (i < 0 || i >= m_Level.bricks) {
                Error(g.line, "brick number out of range: '" + s + "'");
            } else if (!m_Level.scroller) {
                if (owner[i] >= 0) Error(g.line, "brick " + s + " is already in a group");
                owner[i] = g.line;
            }
        }
    }

    // The places of the group's bricks along its path, for the
    // reachability check; a group already reported as broken is not
    // followed (its bricks are not checked).
    void FollowGroup(const sGroupLines& g, sLevelLayout& l) const {
        for (const char* k : {"anim=", "points=", "indices="})
            if (!g.values.count(k)) return;
        sGroupPath path;
        path.kind = std::atoi(g.values.at("anim=").c_str());
        std::vector<std::string> pts = Split(g.values.at("points="), ' ');
        if (path.kind == 3) {
            const int s = pts.size() == 1 && IsInt(pts[0]) ? std::atoi(pts[0].c_str()) : -1;
            if (s < 0 || s >= static_cast<int>(m_Level.splines.size())) return;
            pts = m_Level.splines[size_t(s)];
        }
        for (const std::string& p : pts) {
            if (!IsPoint(p, 3)) return;
            const std::vector<std::string> c = Split(p, ',');
            // Only x and y are kept; z is dropped.
            path.points.emplace_back(float(std::atof(c[0].c_str())), float(std::atof(c[1].c_str())));
        }
        // A path that traces to fewer than two poses is not followed.
        if (TracePath(path, sPose()).size() < 2) return;
        for (const std::string& s : Split(g.values.at("indices="), ' ')) {
            const int i = IsInt(s) ? std::atoi(s.c_str()) : -1;
            // A brick that already has a path keeps the one from its first group.
            if (i < 0 || i >= static_cast<int>(l.bricks.size()) || !l.bricks[size_t(i)].path.empty())
                continue;
            sBrickPlace& b = l.bricks[size_t(i)];
            // The group's path is traced from this brick's own pose.
            b.path = TracePath(path, {b.x, b.y, b.rotation});
        }
    }

    void EndLevel() {
        // Counted even when the level has errors.
        ++m_Names.levels;
        const int at = m_Level.line;
        if (m_Level.name.empty()) m_Report.Warning(Where(at), "level without a name");
        if (m_Level.name == "unnamed") Error(at, "a level named 'unnamed' cannot be started");
        if (!m_Level.hasType) Error(at, "level without type= (left undefined)");
        if (!m_Level.hasBottom) Error(at, "level without bottom= (left undefined)");
        bool wallOk = m_Level.wall.size() >= 3;
        for (const std::string& p : m_Level.wall) wallOk = wallOk && IsPoint(p, 2);
        if (!wallOk) Error(at, "wall needs at least three points x,y");
        // CheckGroup fills owner, which the moving flags below read, so it must run first.
        std::vector<int> owner(m_Level.bricks, -1);
        for (const sGroupLines& g : m_Level.groups) CheckGroup(g, owner);
        // Layouts are built only for standard levels with a valid wall.
        if (wallOk && !m_Level.scroller) {
            sLevelLayout& l = m_Level.layout;
            l.name = m_Level.name;
            l.line = at;
            for (const std::string& p : m_Level.wall) {
                const std::vector<std::string> c = Split(p, ',');
                l.wall.emplace_back(float(std::atof(c[0].c_str())), float(std::atof(c[1].c_str())));
            }
            for (size_t i = 0; i < l.bricks.size(); ++i) l.bricks[i].moving = owner[i] >= 0;
            for (const sGroupLines& g : m_Level.groups) FollowGroup(g, l);
            m_Names.layouts.push_back(l);
        }
        // Scrollers and boss levels are exempt from the completion check.
        if (!m_Level.scroller && !m_Level.boss && m_Level.counting == 0)
            Error(at, "no brick counts for completion: the level is won at once");
    }

    std::string m_Path;
    cReport& m_Report;
    sThemeNames m_Names;
    eState m_State = eState::Top;
    sLevel m_Level;
    bool m_InLevel = false;
    int m_Line = 0;
};

}  // namespace

// A new checker for each call, so no state carries over between themes.
sThemeNames CheckTheme(const std::string& path, cReport& report) { return cThemeChecker(path, report).Run(); }

void CheckReach(const std::string& path, const sThemeNames& theme,
                const std::map<std::string, sFootprint>& sets, cReport& report) {
    for (const sLevelLayout& l : theme.layouts)
        for (int b : UnreachableBricks(l, sets)) {
            const sBrickPlace& p = l.bricks[size_t(b)];
            char at[64];
            std::snprintf(at, sizeof at, "%.1f,%.1f", p.x, p.y);
            report.Error(path + ":" + std::to_string(l.line),
                         "level '" + l.name + "': no ball can reach brick " + std::to_string(b) + " (" +
                             p.mesh + " at " + at + "), so the level cannot be won");
        }
}

}  // namespace datacheck
