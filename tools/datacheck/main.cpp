// datacheck [--require cat,cat...] [--decode] <data folder>
// datacheck --theme <file.lvs>
//
// Checks a data folder against the rules the game relies on: lower-case
// names, LF line ends, theme files, the loading script's items (run with the
// same names the game gives it), the model scripts and their clips, brick set
// naming, and every name the game looks up by itself. Names no file provides
// yet are listed as "missing (later)" unless their category is required and
// they are not known to come later.
// Exit code 1 when any error was found.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <libopenmpt/libopenmpt.hpp>
#include <map>
#include <set>
#include <sstream>

#include "tools/datacheck/loadlist.h"
#include "tools/datacheck/lvscheck.h"
#include "tools/datacheck/model3ds.h"
#include "tools/datacheck/names.h"

namespace fs = std::filesystem;

namespace datacheck {
namespace {

// Checks a game data folder against the rules the game relies on and reports errors, warnings and
// names still missing. cDataChecker::Run makes six passes in a fixed order. The first two check
// files on disk. LoadList then runs conf/loading.lua and every queued item, filling m_Res,
// m_Queued and the shared script interpreter m_Scripts. Clips, Themes and ExpectedNames only read
// that state, so they must come after it. main parses the arguments and either runs the checker on
// a folder or, with --theme, checks a single theme file with no brick footprints. The exit code is
// 1 only when errors were reported.
std::string Lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a plain char
    // may hold as negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string ReadFile(const fs::path& p) {
    // The file is read in binary mode, so CR bytes reach the caller unchanged and the line-end
    // check in WalkTree can see them.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Zero is excluded. v & (v - 1) clears the lowest set bit, so only a single-bit value gives 0: 64
// & 63 = 0, but 48 & 47 = 32.
bool IsPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// Collects what the loading pass produced. Item, Mesh and BrickMaterial fill it, and Clips, Themes
// and ExpectedNames compare the game's expected names against it.
struct sResources {
    std::set<std::string> textures, meshes, bodies, scenes, sounds, music, brickMeshes, brickMaterials;
    std::set<std::string> meshMaterials;  // materials made by mesh items
    std::vector<std::string> bats;
    std::map<std::string, std::vector<std::string>> surfaces, bounds;  // per mesh / body name
    std::map<std::string, sFootprint> footprints;                      // per body name
    std::map<std::string, std::string> scripts;                        // model script per mesh name
};

class cDataChecker {
public:
    // With decode set, sounds and music modules are also decoded, not just checked by name.
    cDataChecker(const fs::path& root, cReport& report, bool decode)
        : m_Root(root), m_Report(report), m_Decode(decode) {}

    // LoadList must run before Clips, Themes and ExpectedNames, which only read the resources and
    // animation sets it collects. WalkTree and FixedFiles depend on nothing.
    void Run() {
        WalkTree();
        FixedFiles();
        LoadList();
        Clips();
        Themes();
        ExpectedNames();
    }

private:
    // generic_string gives forward slashes on every platform, which the "scene/" prefix test and
    // the "README.md" comparison rely on.
    std::string Rel(const fs::path& p) const { return fs::relative(p, m_Root).generic_string(); }

    // R1 (lower case), LF line ends, frame layouts, picture sizes, model file names.
    void WalkTree() {
        std::map<std::string, std::string> models;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_Root)) {
            const std::string rel = Rel(e.path()), name = e.path().filename().string();
            // Only the top-level README matches, because rel is compared whole.
            if (rel == "README.md") continue;  // documentation, never opened by the game
            // Only the last path part is checked. Directories are checked too, since this comes
            // before the regular-file test, so each wrongly named folder is reported once by
            // itself.
            if (name != Lower(name))
                m_Report.Error(rel, "name is not lower case (the game lower-cases paths)");
            if (!e.is_regular_file()) continue;
            const std::string ext = Lower(e.path().extension().string());
            if (ext == ".lvs" || ext == ".lua" || ext == ".txt") {
                if (ReadFile(e.path()).find('\r') != std::string::npos)
                    m_Report.Error(rel, "CR line ends: use LF");
            }
            // A .txt file counts as a frame layout only when a .png or .jpg with the same stem
            // sits beside it.
            if (ext == ".txt" && HasPicture(e.path())) FrameLayout(e.path());
            if (ext == ".png") PngSize(e.path());
            if (ext == ".3ds") {
                // Meshes share one name space, scenes (camera and lights)
                // another: the menu hall is both the scene and the mesh "gui00".
                const std::string key = (rel.rfind("scene/", 0) == 0 ? "scene:" : "model:") + name;
                const auto it = models.find(key);
                if (it != models.end())
                    m_Report.Warning(rel, "another model file has the same name: " + it->second);
                else
                    models[key] = rel;
            }
        }
    }

    static bool HasPicture(const fs::path& txt) {
        fs::path p = txt;
        // replace_extension changes p in place, so the second call swaps .png for .jpg and both
        // pictures are looked for from the same stem.
        return fs::exists(p.replace_extension(".png")) || fs::exists(p.replace_extension(".jpg"));
    }

    void FrameLayout(const fs::path& p) {
        std::istringstream in(ReadFile(p));
        int a = 0, b = 0;
        // Only the first two whitespace-separated integers are read and anything after them is
        // ignored: "4 2" passes, while "0 3" or a lone "4" is an error.
        if (!(in >> a >> b) || a < 1 || b < 1)
            m_Report.Error(Rel(p), "a frame layout needs two positive integers");
    }

    void PngSize(const fs::path& p) {
        const std::string d = ReadFile(p);
        // The PNG signature bytes 1 to 3 are compared. 24 bytes are needed because the width and
        // height of the IHDR chunk sit big-endian at offsets 16 and 20.
        if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return m_Report.Error(Rel(p), "not a PNG file");
        auto be32 = [&](size_t o) {
            return (uint32_t(uint8_t(d[o])) << 24) | (uint32_t(uint8_t(d[o + 1])) << 16) |
                   (uint32_t(uint8_t(d[o + 2])) << 8) | uint32_t(uint8_t(d[o + 3]));
        };
        // For example, a 256x128 picture passes, while 300x256 warns.
        if (!IsPowerOfTwo(be32(16)) || !IsPowerOfTwo(be32(20)))
            m_Report.Warning(Rel(p), "size is not a power of two");
    }

    void FixedFiles() {
        for (const std::string& f : SystemTextureFiles())
            if (!fs::exists(m_Root / f)) m_Report.Missing("texture", "file " + f, IsLater(f));
        for (const std::string& f : ScriptFiles())
            if (!fs::exists(m_Root / f)) m_Report.Missing("script", "file " + f, IsLater(f));
        const fs::path font = m_Root / "conf/sys_font.lua";
        std::vector<std::string> fonts;
        std::string error;
        if (!fs::exists(font)) return;
        // The font check below runs even when the script failed, against whatever fonts it defined
        // before failing.
        if (!RunFontScript(font.string(), fonts, error)) m_Report.Error("conf/sys_font.lua", error);
        if (std::find(fonts.begin(), fonts.end(), "game32x32a") == fonts.end())
            m_Report.Error("conf/sys_font.lua", "does not define the font \"game32x32a\"");
    }

    // {StaticPath} is the data folder; the game lower-cases what follows.
    bool Resolve(const std::string& path, fs::path& out) {
        std::string p = path;
        // Backslashes become slashes so that Windows-style paths in scripts resolve too.
        std::replace(p.begin(), p.end(), '\\', '/');
        const std::string macro = "{StaticPath}";
        // One slash after the macro is skipped, so "{StaticPath}/Model/Bat.3ds" resolves to
        // <root>/model/bat.3ds. Only the part after the macro is lower-cased.
        if (p.rfind(macro, 0) == 0) {
            out =
                m_Root / Lower(p.substr(macro.size() + (p.size() > macro.size() && p[macro.size()] == '/')));
        } else if (p.find('{') != std::string::npos) {
            m_Report.Error("conf/loading.lua", "path outside the data folder: " + path);
            return false;
        } else {
            // A plain path is taken relative to the folder above the data folder, where the game
            // runs. For example, "data/x.png" resolves to <parent>/data/x.png.
            out = m_Root.parent_path() / Lower(p);
        }
        return true;
    }

    static bool FindPicture(fs::path base, fs::path& found) {
        // An existing path that has an extension is used as is. Otherwise .png and then .jpg are
        // appended, not substituted: "back.01" is tried as "back.01.png".
        if (base.has_extension() && fs::exists(base)) {
            found = base;
            return true;
        }
        for (const char* ext : {".png", ".jpg"}) {
            fs::path p = base;
            p += ext;
            if (fs::exists(p)) {
                found = p;
                return true;
            }
        }
        return false;
    }

    // Turns item kinds into the report categories that --require names.
    static std::string Category(const std::string& kind) {
        if (kind == "mesh" || kind == "brickmesh") return "model";
        if (kind == "brickmaterial") return "texture";
        return kind;
    }

    // The loading script, then every item in queue order; a model's own
    // script runs when its model loads and may queue further items.
    void LoadList() {
        const fs::path script = m_Root / "conf/loading.lua";
        if (!fs::exists(script)) return m_Report.Missing("loading", "file conf/loading.lua");
        const fs::path cwd = fs::current_path();
        // Relative paths inside the scripts resolve as they do in the game. The previous directory
        // is restored after every item is processed.
        fs::current_path(m_Root.parent_path());  // the game runs from its folder
        std::string error;
        if (!m_Scripts.Run(script.string(), error)) m_Report.Error("conf/loading.lua", error);
        // The size is re-read on each pass because model scripts run by Item can queue more items.
        // The item is copied rather than referenced, since a script may grow the vector and move
        // its elements.
        for (size_t i = 0; i < m_Scripts.Items().size(); ++i) {
            const sLoadItem item = m_Scripts.Items()[i];
            Item(item);
        }
        fs::current_path(cwd);
    }

    void Unique(std::set<std::string>& set, const std::string& name, const std::string& kind) {
        // insert reports false for a name already present. The duplicate is reported and the set
        // stays unchanged.
        if (!set.insert(name).second)
            m_Report.Error("conf/loading.lua", kind + " '" + name + "' is queued twice");
    }

    void Item(const sLoadItem& it) {
        fs::path file;
        if (!Resolve(it.path, file)) return;
        const std::string stem = file.stem().string();
        // Brick materials have their own lookup and naming rules and are not entered into
        // m_Queued.
        if (it.kind == "brickmaterial") return BrickMaterial(file);
        fs::path found = file;
        // Texture items may leave out the extension, so the picture lookup tries .png and .jpg.
        // Other kinds must name an existing file.
        const bool exists = it.kind == "texture" ? FindPicture(file, found) : fs::exists(file);
        // The name is recorded before the existence check, so ExpectedNames does not report a
        // second time a name whose file was already reported missing. A music item with an entry
        // name is recorded under that entry.
        m_Queued.insert(it.kind == "music" && !it.music.empty() ? it.music : stem);
        // An item whose file is missing still makes an empty resource of its
        // name (an empty mesh named bat* even becomes a selectable bat).
        if (!exists)
            return m_Report.Missing(Category(it.kind), "file " + Rel(file) + " (queued in conf/loading.lua)");
        if (it.kind == "texture")
            Unique(m_Res.textures, stem, "texture");
        else if (it.kind == "scene")
            Unique(m_Res.scenes, stem, "scene");
        else if (it.kind == "sound")
            Sound(found, stem);
        else if (it.kind == "music")
            Music(found, it.music.empty() ? stem : it.music);
        else
            Mesh(it, found, stem);
    }

    void Sound(const fs::path& file, const std::string& name) {
        Unique(m_Res.sounds, name, "sound");
        const auto& table = SoundNames();
        // The name must appear in the game's sound table, whether or not the file decodes.
        if (std::find(table.begin(), table.end(), name) == table.end())
            m_Report.Error(Rel(file), "not a game sound name (the game logs it as unusable)");
        if (!m_Decode) return;
        SF_INFO info{};
        SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
        std::vector<short> buf(4096);
        sf_count_t total = 0;
        // Reads 4096-sample blocks until the end and counts the samples. When sf_open fails, the
        // loop is skipped and the same error is reported as for an empty sound.
        while (f) {
            const sf_count_t n = sf_read_short(f, buf.data(), static_cast<sf_count_t>(buf.size()));
            if (n <= 0) break;
            total += n;
        }
        if (!f || total == 0) m_Report.Error(Rel(file), "does not decode as a sound");
        if (f) sf_close(f);
    }

    void Music(const fs::path& file, const std::string& entry) {
        Unique(m_Res.music, entry, "music entry");
        if (!m_Decode) return;
        try {
            std::ifstream in(file, std::ios::binary);
            openmpt::module m(in);
            // The buffer holds one second of interleaved stereo at 44100 Hz. It starts zeroed, so
            // any part not rendered counts as silence in the peak.
            std::vector<float> buf(2 * 44100);
            const size_t frames = m.read_interleaved_stereo(44100, 44100, buf.data());
            const float peak = std::fabs(*std::max_element(
                buf.begin(), buf.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
            // The module fails if it is shorter than 10 s, renders no frames, or its loudest
            // sample in the first second stays under 0.01 of full scale.
            if (m.get_duration_seconds() < 10.0 || frames == 0 || peak < 0.01f)
                m_Report.Error(Rel(file), "module renders silence or is shorter than 10 s");
        } catch (const std::exception& e) {
            m_Report.Error(Rel(file), std::string("module does not load: ") + e.what());
        }
    }

    // R6: set name, then "_<n>" for a damage level or "_e" for the effect.
    bool BrickName(const std::string& name, std::string& set) {
        // set is assigned before the tail is checked. "stone", "stone_2" and "stone_e" all give
        // set "stone" and pass, while "stone_", "stone_x" and "stone_2_e" fail.
        const size_t u = name.find('_');
        set = name.substr(0, u);
        if (u == std::string::npos) return true;
        const std::string tail = name.substr(u + 1);
        return !tail.empty() && (tail == "e" || std::all_of(tail.begin(), tail.end(), ::isdigit));
    }

    // A texture a model's material names, loaded from the model's folder
    // unless a texture of that name was loaded before it or the program
    // makes it.
    void ModelTexture(const fs::path& model, const std::string& texture) {
        fs::path pic;
        // A texture already loaded by name, or one the program makes, is not looked for on disk.
        if (m_Res.textures.count(texture) || IsProgramTexture(texture)) return;
        if (FindPicture(model.parent_path() / texture, pic))
            m_Res.textures.insert(texture);
        else
            m_Report.Missing("texture", "file " + Rel(model.parent_path() / texture) + ".png (texture of " +
                                            Rel(model) + ")");
    }

    void Mesh(const sLoadItem& it, const fs::path& file, const std::string& name) {
        // The parameter bits turn parts off: bit 0 skips the material, bit 1 the mesh and bit 2
        // the model's textures. A negative value counts as 0, which keeps all parts. For example,
        // 5 (bits 0 and 2) keeps only the mesh.
        const int bits = it.parameters < 0 ? 0 : it.parameters;
        const bool material = !(bits & 1), mesh = !(bits & 2), textures = !(bits & 4);
        sModelNames names;
        // An unreadable model stops here, so its body, script and brick-set name are not checked
        // either.
        if (!ReadModelNames(file.string(), names))
            return m_Report.Error(Rel(file), "not a readable model file");
        if (mesh) {
            Unique(m_Res.meshes, name, "mesh");
            // emplace keeps the first surface list when a mesh name repeats.
            m_Res.surfaces.emplace(name, names.objects);
        }
        if (material) {
            m_Res.meshMaterials.insert(name);
            if (textures && !names.texture.empty()) ModelTexture(file, names.texture);
            if (textures && !names.reflection.empty()) ModelTexture(file, names.reflection);
        }
        const fs::path body = fs::path(file).replace_extension(".phs");
        // The body is the .phs file beside the model. It is registered even when it cannot be
        // read.
        if (fs::exists(body)) {
            sModelNames bounds;
            if (!ReadModelNames(body.string(), bounds)) m_Report.Error(Rel(body), "not a readable body file");
            m_Res.bodies.insert(name);
            m_Res.bounds.emplace(name, bounds.objects);
            if (bounds.points)
                m_Res.footprints[name] = {(bounds.hi[0] - bounds.lo[0]) / 2,
                                          (bounds.hi[1] - bounds.lo[1]) / 2};
        }
        // Names starting with "bat" count as bats unless their first underscore is their last
        // character. So "bat01" counts, while the effect mesh "bat01_" does not.
        if (mesh && name.rfind("bat", 0) == 0 && !(name.size() > 3 && name.find('_') == name.size() - 1))
            m_Res.bats.push_back(name);
        // The model's script runs after the mesh is registered, for every mesh kind. Items it
        // queues are picked up by the loop in LoadList.
        ModelScript(fs::path(file).replace_extension(".lua"), name);
        if (it.kind != "brickmesh") return;
        std::string set;
        if (!BrickName(name, set))
            return m_Report.Error(Rel(file), "brick mesh name must be <set>, <set>_<n> or <set>_e");
        // Only the set part is recorded: "stone_2" and "stone_e" both add "stone".
        m_Res.brickMeshes.insert(set);
    }

    void ModelScript(const fs::path& script, const std::string& name) {
        if (!fs::exists(script)) return;
        m_Res.scripts[name] = Rel(script);
        std::string error;
        // The script runs in the shared interpreter, so any animation sets it defines show up in
        // Sets() for Clips.
        if (!m_Scripts.Run(script.string(), error)) m_Report.Error(Rel(script), error);
    }

    void BrickMaterial(const fs::path& file) {
        std::string name = file.filename().string();
        // One trailing underscore is dropped from the item name, so "stone_2_" looks for
        // stone_2.png or stone_2.jpg.
        if (!name.empty() && name.back() == '_') name.pop_back();
        fs::path pic;
        if (!FindPicture(file.parent_path() / name, pic))
            return m_Report.Missing("texture",
                                    "brick material file " + Rel(file.parent_path() / name) + ".png");
        std::string set;
        if (!BrickName(name, set))
            return m_Report.Error(Rel(pic), "brick material name must be <set>, <set>_<n> or <set>_e");
        // meshMaterials fills as items load, so only mesh items queued earlier than this brick
        // material are seen here.
        if (m_Res.meshMaterials.count(name))
            m_Report.Error(Rel(pic), "a mesh item already made a material '" + name +
                                         "': the brick material is skipped");
        m_Res.brickMaterials.insert(set);
        // The full name, not the set, becomes a texture name, so ExpectedNames can match names
        // such as "stone_2".
        m_Res.textures.insert(name);
    }

    // Every animation set belongs to a loaded mesh and moves only parts that
    // exist; the clips the game plays by name exist.
    void Clips() {
        const auto sets = m_Scripts.Sets();
        for (const auto& set : sets) {
            const auto surfaces = m_Res.surfaces.find(set.first);
            // A set whose mesh was never loaded, or was loaded with the mesh bit off, is reported
            // once and its clips are not checked.
            if (surfaces == m_Res.surfaces.end()) {
                m_Report.Error("animation set '" + set.first + "'", "no mesh of that name is loaded");
                continue;
            }
            const auto bounds = m_Res.bounds.find(set.first);
            for (const sClip& clip : set.second) {
                const std::string where = "clip '" + clip.name + "' of animation set '" + set.first + "'";
                for (const std::string& p : clip.surfaces)
                    if (std::find(surfaces->second.begin(), surfaces->second.end(), p) ==
                        surfaces->second.end())
                        m_Report.Error(where, "the mesh has no surface '" + p + "'");
                // A mesh without a body has no bounds, so every bound its clips move is reported.
                for (const std::string& b : clip.bounds)
                    if (bounds == m_Res.bounds.end() ||
                        std::find(bounds->second.begin(), bounds->second.end(), b) == bounds->second.end())
                        m_Report.Error(where, "the body has no bound '" + b + "'");
            }
        }
        // Required clips are checked only for meshes that were loaded.
        for (const sClipNeed& need : RequiredClips()) {
            if (!m_Res.meshes.count(need.set)) continue;  // the mesh itself is reported missing
            const auto set = sets.find(need.set);
            const bool found =
                set != sets.end() && std::any_of(set->second.begin(), set->second.end(),
                                                 [&](const sClip& c) { return c.name == need.clip; });
            if (!found)
                m_Report.Missing("script",
                                 std::string("clip '") + need.clip + "' of animation set '" + need.set + "'",
                                 IsLater(need.set));
        }
    }

    void Themes() {
        const fs::path dir = m_Root / "theme";
        std::vector<fs::path> files;
        if (fs::is_directory(dir))
            for (const fs::directory_entry& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".lvs") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) m_Report.Missing("theme", "any theme file theme/*.lvs");
        for (const fs::path& f : files) {
            const sThemeNames t = CheckTheme(f.string(), m_Report);
            for (const std::string& m : t.meshes)
                if (!m_Res.brickMeshes.count(m))
                    m_Report.Missing("model", "brick mesh set '" + m + "' (" + f.filename().string() + ")");
            for (const std::string& s : t.textures)
                if (!m_Res.brickMaterials.count(s))
                    m_Report.Missing("texture",
                                     "brick material set '" + s + "' (" + f.filename().string() + ")");
            for (const std::string& s : t.scenes)
                if (!m_Res.scenes.count(s))
                    m_Report.Missing("scene", "scene '" + s + "' (" + f.filename().string() + ")");
            for (const std::string& b : t.backgrounds)
                if (!m_Res.textures.count(b) || b.compare(0, 4, "back") != 0 || b == "back00")
                    m_Report.Missing("texture",
                                     "level background '" + b + "' (" + f.filename().string() + ")");
            for (const std::string& m : t.music)
                if (!m_Res.music.count(m))
                    m_Report.Missing("music", "music entry '" + m + "' (" + f.filename().string() + ")");
            KindParts(t, f.filename().string());
            // The footprints are keyed by body name, so sets without a loaded body fall back to
            // the brick module inside CheckReach.
            CheckReach(f.string(), t, m_Res.footprints, m_Report);
            fs::path pic;
            // The extension is stripped and then .png or .jpg is tried, so theme/forest.lvs needs
            // theme/forest.png or theme/forest.jpg.
            if (!FindPicture(fs::path(f).replace_extension(""), pic))
                m_Report.Missing("texture", "theme picture theme/" + f.stem().string() + ".png");
        }
    }

    // Special kinds look up clips and surfaces of the set they are made of:
    // one-way bricks and gates play "open", transmitters and receivers
    // "action" (on the effect mesh too), turrets turn the surfaces "base" and
    // "gun" over "base_wall" and draw "effect" of their effect mesh.
    void KindParts(const sThemeNames& t, const std::string& theme) {
        const auto sets = m_Scripts.Sets();
        const auto hasClip = [&](const std::string& set, const std::string& clip) {
            const auto s = sets.find(set);
            return s != sets.end() && std::any_of(s->second.begin(), s->second.end(),
                                                  [&](const sClip& c) { return c.name == clip; });
        };
        const auto hasSurface = [&](const std::string& mesh, const std::string& surface) {
            const auto s = m_Res.surfaces.find(mesh);
            return s != m_Res.surfaces.end() &&
                   std::find(s->second.begin(), s->second.end(), surface) != s->second.end();
        };
        for (const auto& [set, kinds] : t.kinds) {
            // Each kind is checked only against brick mesh sets that were loaded.
            if (!m_Res.brickMeshes.count(set)) continue;  // reported as a missing set
            const std::string where = "brick mesh set '" + set + "' (" + theme + ")";
            for (int kind : kinds) {
                std::vector<std::pair<std::string, std::string>> clips;
                if (kind == 5 || kind == 8) clips.push_back({set, "open"});
                if (kind == 10 || kind == 11) {
                    clips.push_back({set, "action"});
                    // The effect mesh's clip is required only when a mesh named <set>_e was
                    // loaded.
                    if (m_Res.meshes.count(set + "_e")) clips.push_back({set + "_e", "action"});
                }
                for (const auto& [mesh, clip] : clips)
                    if (!hasClip(mesh, clip))
                        m_Report.Missing("script", "clip '" + clip + "' of animation set '" + mesh +
                                                       "' for brick kind " + std::to_string(kind) + ", " +
                                                       where);
                // Only kind 12 checks surfaces. The other kinds are done once their clips are
                // checked.
                if (kind != 12) continue;
                for (const char* part : {"base", "gun", "base_wall"})
                    if (!hasSurface(set, part))
                        m_Report.Missing("model", std::string("turret surface '") + part + "' of " + where);
                // The effect surface is required even when no <set>_e mesh exists, and its absence
                // is reported as a missing model.
                if (!hasSurface(set + "_e", "effect"))
                    m_Report.Missing(
                        "model", "turret effect mesh '" + set + "_e' with the surface 'effect', " + where);
            }
        }
    }

    // The IsLater flag lets the report list a name as missing (later) instead of as an error when
    // its category is required.
    void Expect(const std::vector<std::string>& names, const std::set<std::string>& have,
                const char* category, const char* what) {
        // Names whose item is queued were reported with their file already.
        for (const std::string& n : names)
            if (!have.count(n) && !m_Queued.count(n))
                m_Report.Missing(category, std::string(what) + " '" + n + "' (no item in conf/loading.lua)",
                                 IsLater(n));
    }

    void ExpectedNames() {
        Expect(SoundNames(), m_Res.sounds, "sound", "sound");
        Expect(MusicNames(), m_Res.music, "music", "music entry");
        Expect(TextureNames(), m_Res.textures, "texture", "texture");
        Expect(MeshNames(), m_Res.meshes, "model", "mesh");
        Expect(BodyNames(), m_Res.bodies, "model", "body");
        Expect({"gui00"}, m_Res.scenes, "scene", "scene");
        // At least one bat mesh must be loaded, whatever PlannedBats lists.
        if (m_Res.bats.empty()) m_Report.Missing("model", "bat mesh 'bat*'");
        for (const std::string& b : PlannedBats())
            if (std::find(m_Res.bats.begin(), m_Res.bats.end(), b) == m_Res.bats.end())
                m_Report.Missing("model", "bat mesh '" + b + "'", IsLater(b));
        // Each loaded bat needs a full set of parts. For example, "bat01" needs body bat01, mesh
        // bat01_, textures bat01, bat01_ and bat01_shot, and scene bat01.
        for (const std::string& b : m_Res.bats) {
            Expect({b}, m_Res.bodies, "model", "bat body");
            Expect({b + "_"}, m_Res.meshes, "model", "bat effect mesh");
            Expect({b, b + "_", b + "_shot"}, m_Res.textures, "texture", "bat texture");
            Expect({b}, m_Res.scenes, "scene", "bat preview scene");
        }
    }

    // The root is canonical, from main, so Rel and parent_path work on absolute paths.
    fs::path m_Root;
    cReport& m_Report;
    bool m_Decode;
    sResources m_Res;
    std::set<std::string> m_Queued;  // names of every item, loaded or not
    cGameScripts m_Scripts;          // one interpreter for all scripts, as in the game
};

// Exit code 2 keeps a usage error apart from exit code 1, which means errors were found.
int Usage() {
    std::fprintf(stderr,
                 "usage: datacheck [--require <category,...>] [--decode] <data folder>\n"
                 "       datacheck --theme <file.lvs>\n"
                 "categories: sound music theme loading script texture model scene\n");
    return 2;
}

}  // namespace
}  // namespace datacheck

int main(int argc, char** argv) {
    using namespace datacheck;
    cReport report;
    bool decode = false;
    std::string folder, theme;
    // The first bare argument is the folder. A second bare argument, an unknown option, or
    // --require or --theme without a value ends in the usage message.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--decode")
            decode = true;
        else if (a == "--require" && i + 1 < argc) {
            // Categories are split on commas: "texture,model" requires both.
            std::stringstream list(argv[++i]);
            std::string c;
            while (std::getline(list, c, ',')) report.Require(c);
        } else if (a == "--theme" && i + 1 < argc)
            theme = argv[++i];
        else if (!a.empty() && a[0] != '-' && folder.empty())
            folder = a;
        else
            return Usage();
    }
    if (!theme.empty()) {
        // In theme mode no brick set has a footprint.
        CheckReach(theme, CheckTheme(theme, report), {}, report);
    } else {
        if (folder.empty() || !fs::is_directory(folder)) return Usage();
        // canonical makes the path absolute, so parent_path gives the game folder even for a
        // relative argument such as "data".
        cDataChecker(fs::canonical(folder), report, decode).Run();
    }
    std::printf("datacheck: %d errors, %d warnings, %d missing (later)\n", report.Errors(), report.Warnings(),
                report.Later());
    // Only errors decide the exit code. Warnings and later names do not.
    return report.Errors() ? 1 : 0;
}
