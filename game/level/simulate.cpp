/*
 * Runs one level of a theme with no window and prints its outcome as a JSON line. ParseSimulation
 * fills an sSimulation from the arguments. RunSimulation then loads the replay if one is given,
 * loads the theme, registers the collision bodies, seeds the random generator, builds a cScroller
 * or cImpact and feeds it the level record. PlayLevel drives the level tick by tick. Each tick's
 * input comes from the replay or the autoplayer, is recorded, and is applied before the level
 * ticks. The input record is written only after play ends.
 */
#include "game/level/simulate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/base/tick.h"
#include "engine/files/file.h"
#include "engine/files/filename.h"
#include "engine/files/hostpath.h"
#include "engine/physics/body.h"
#include "game/level/impact.h"
#include "game/level/levelstart.h"
#include "game/level/scroller.h"
#include "game/level/simulatebot.h"
#include "game/level/theme.h"
#include "game/rules/random.h"

namespace {

using vok::kTickTime;
constexpr char kRecordMagic[] = "kolbax2-input 1";

// The host only notes that the level ended, which stops PlayLevel. It reports a mesh for each
// brick set the theme lists and leaves other sets to the base host.
class cSimulationHost : public cLevelHost {
public:
    void EndLevel(cLevel&) override { m_Ended = true; }
    // Every set the theme lists has its meshes in the game.
    int GetBrickMeshCount(const std::string& set) override {
        for (const std::string& s : m_Sets)
            if (s == set) return 1;
        return cLevelHost::GetBrickMeshCount(set);
    }
    bool m_Ended = false;
    std::vector<std::string> m_Sets;
};

// A replay holds a few events per tick at most.
constexpr size_t kMaxRecordFileSize = 64 << 20;
// The most ticks a run may take, from the command line or a replay file.
constexpr long long kMaxTicks = 100000000;

// A theme counts as a path when it holds a slash or ends in ".lvs" after at least one more
// character, so "a.lvs" is a path while ".lvs" is a name.
bool IsThemePath(const std::string& theme) {
    return theme.find('/') != std::string::npos ||
           (theme.size() > 4 && theme.compare(theme.size() - 4, 4, ".lvs") == 0);
}

// A path is read from the host file system, and an empty file fails as an unreadable one would. A
// name is looked up in a fresh registry, and FindTheme is consulted only when LoadTheme succeeded.
bool LoadThemeRecord(const std::string& theme, cThemeRecord* out, std::string* error) {
    if (IsThemePath(theme)) {
        std::string text;
        if (!vok::ReadHostFile(theme, kMaxThemeFileSize, &text) || text.empty()) {
            *error = "cannot read the theme file '" + theme + "'";
            return false;
        }
        ParseTheme(text, *out);
        return true;
    }
    cThemeRegistry registry;
    const cThemeRecord* found = registry.LoadTheme(theme) ? registry.FindTheme(theme) : nullptr;
    if (!found) {
        *error = "unknown theme '" + theme + "'";
        return false;
    }
    *out = *found;
    return true;
}

// The engine path is mapped to a host path and opened only to test that it exists. An empty host
// path counts as missing.
bool DataFileExists(const std::string& enginePath) {
    const std::string host = vok::ToHostPath(vok::filename(enginePath).path());
    std::FILE* f = host.empty() ? nullptr : std::fopen(host.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// The shapes of the stand-in bodies.
enum class eStandIn { Ball, Bat, Box };

// Stand-ins with the shapes of the game's own bodies, for a game folder
// whose models have not been generated.
std::unique_ptr<vok::cBody> MakeStandardBody(const std::string& name, eStandIn kind) {
    auto body = std::make_unique<vok::cBody>();
    body->SetName(name);
    if (kind == eStandIn::Ball) {
        new vok::cSphere(name, body.get(), 1);
    } else if (kind == eStandIn::Bat) {
        auto* bat = new vok::cBox("bat", body.get(), {10, 3.2f, 2});
        bat->SetPlacements({mat4::Translate({0, -0.6f, 0})});
        new vok::cBox("base", body.get(), {10, 1.8f, 1.8f});
    } else {
        new vok::cBox(name, body.get(), {6, 3, 3});
    }
    return body;
}

// Registers the body `name` from the game folder's models, or its stand-in.
void PrepareBody(const std::string& name, const std::string& folder, eStandIn kind) {
    vok::cBodyManager* bodies = vok::GetBodies();
    // A body already registered under the name is left alone, so repeated calls never add it
    // twice.
    if (!bodies || name.empty() || bodies->Find(name) != 0) return;
    const std::string base = "{StaticPath}/model/" + folder + "/" + name;
    auto body = std::make_unique<vok::cBody>();
    body->SetName(name);
    if (DataFileExists(base + ".phs")) {
        if (vok::ReadBody(body.get(), vok::filename(base + ".phs").path()) != vok::e_ReadBodyOk ||
            body->GetBoundCount() == 0)
            body = MakeStandardBody(name, kind);
    } else if (DataFileExists(base + ".3ds")) {
        return;  // a model without a body (decoration) neither collides nor counts
    } else {
        body = MakeStandardBody(name, kind);
    }
    bodies->Add(std::move(body));
}

// The whole text must be a decimal number within [lo, hi]. Empty text or trailing characters fail,
// so "12x" is rejected because end stops at 'x'.
bool ReadNumber(const char* text, long long lo, long long hi, long long* out) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The theme's name as the report shows it: a file's base name.
std::string ThemeName(const std::string& theme) {
    if (!IsThemePath(theme)) return theme;
    // When there is no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole text
    // is kept. For example, "dir/space.lvs" becomes "space".
    std::string name = theme.substr(theme.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lvs") == 0) name.resize(name.size() - 4);
    return name;
}

// The replay map groups events by tick. The record collects every event actually applied.
struct sRun {
    const sSimulation& sim;
    std::map<int, std::vector<vok::sInputEvent>> replay;
    sInputRecord record;
};

// The scroller counts the formation bricks in the field and has no balls.
void Snapshot(cLevel& level, sSimulationResult* out) {
    out->state = level.GetState();
    out->result = level.GetResult();
    out->score = level.GetScore();
    out->lives = level.GetLives();
    // An idle level leaves bricks and balls at their earlier values.
    if (level.GetState() == e_LevelNone) return;
    if (auto* impact = dynamic_cast<cImpact*>(&level)) {
        out->bricks = impact->GetBrickCount();
        out->balls = impact->GetBallCount();
    } else if (auto* scroller = dynamic_cast<cScroller*>(&level)) {
        out->bricks = scroller->CountFormationBricks();
        out->balls = 0;
    }
}

void PlayLevel(cLevel& level, cSimulationHost& host, sRun& run, int maxTicks, sSimulationResult* out) {
    cAutoPlayer bot;
    int tick = 0;
    Snapshot(level, out);
    // The loop ends at the tick limit, when the level goes idle, or once the host has been told
    // the level ended.
    while (tick < maxTicks && level.GetState() != e_LevelNone && !host.m_Ended) {
        std::vector<vok::sInputEvent> events;
        // A replay takes precedence, so with --replay the bot never runs even when --autoplay is
        // also given.
        if (!run.sim.replay.empty()) {
            const auto it = run.replay.find(tick);
            if (it != run.replay.end()) events = it->second;
        } else if (run.sim.autoplay) {
            bot.Think(level, events);
        }
        for (const vok::sInputEvent& e : events) {
            // Each event is recorded with the tick it is applied on, so a replay feeds it back on
            // that same tick before Tick.
            run.record.events.push_back({tick, e});
            level.OnInput(e.kind, e.code);
        }
        level.Tick();
        level.Update(kTickTime);
        ++tick;
        // The snapshot is taken after every tick, so out always holds the state at the moment the
        // loop stops.
        Snapshot(level, out);
    }
    out->ticks = tick;
}

}  // namespace

void PrepareBodies(const std::vector<std::string>& brickSets, const std::string& bat) {
    // Besides the brick sets and the player's bat, this registers the ball, four robots and five
    // bosses.
    if (!vok::GetBodies()) vok::CreateBodyManager();
    PrepareBody("ball", "ball", eStandIn::Ball);
    PrepareBody(bat, "bat", eStandIn::Bat);
    for (const std::string& set : brickSets) PrepareBody(set, "bricks", eStandIn::Box);
    for (const char* robot : {"rob01", "rob02", "rob03", "rob04"})
        PrepareBody(robot, "robots", eStandIn::Box);
    for (const char* boss : {"boss01", "boss02", "boss03", "boss04", "boss05"})
        PrepareBody(boss, "boss", eStandIn::Box);
}

std::string WriteInputRecord(const sInputRecord& record) {
    std::ostringstream s;
    // The magic line comes first, then the theme, level, seed and ticks lines, then one "tick kind
    // code" line per event.
    s << kRecordMagic << "\n";
    s << "theme " << record.theme << "\n";
    s << "level " << record.level << "\n";
    s << "seed " << record.seed << "\n";
    s << "ticks " << record.ticks << "\n";
    for (const sTimedInput& e : record.events)
        s << e.tick << " " << e.event.kind << " " << e.event.code << "\n";
    return s.str();
}

bool ReadInputRecord(const std::string& text, sInputRecord* record) {
    std::istringstream in(text);
    std::string line;
    // The first line must equal the magic text exactly.
    if (!std::getline(in, line) || line != kRecordMagic) return false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        if (!(fields >> key)) continue;
        if (key == "theme") {
            // The theme keeps the rest of the line after its leading blanks, so a path with spaces
            // survives.
            std::getline(fields >> std::ws, record->theme);
        } else if (key == "level") {
            fields >> record->level;
        } else if (key == "seed") {
            fields >> record->seed;
        } else if (key == "ticks") {
            long long ticks = 0;
            // An out-of-range tick count rejects the whole record. Unreadable level or seed values
            // are not checked.
            if (!(fields >> ticks) || ticks < 0 || ticks > kMaxTicks) return false;
            record->ticks = static_cast<int>(ticks);
        } else {
            sTimedInput e;
            std::istringstream all(line);
            // Any other line is taken as an event. A malformed line, or one with a negative tick,
            // is skipped.
            if (all >> e.tick >> e.event.kind >> e.event.code && e.tick >= 0) record->events.push_back(e);
        }
    }
    return true;
}

bool ParseSimulation(int argc, char** argv, sSimulation* sim, std::string* error) {
    int i = 1;
    while (i < argc && std::strcmp(argv[i], "--simulate") != 0) ++i;
    if (i + 2 >= argc) {
        *error = "--simulate needs a theme and a level number";
        return false;
    }
    sim->theme = argv[i + 1];
    long long n = 0;
    if (!ReadNumber(argv[i + 2], 0, 1000000, &n)) {
        *error = std::string("bad level number '") + argv[i + 2] + "'";
        return false;
    }
    sim->level = static_cast<int>(n);
    for (i += 3; i < argc; ++i) {
        const std::string opt = argv[i];
        const bool hasValue = i + 1 < argc;
        if (opt == "--autoplay") {
            sim->autoplay = true;
        } else if (opt == "--seed" && hasValue && ReadNumber(argv[i + 1], 0, 0xFFFFFFFFll, &n)) {
            sim->seed = static_cast<uint32_t>(n);
            sim->seedGiven = true;
            ++i;
        } else if (opt == "--ticks" && hasValue && ReadNumber(argv[i + 1], 0, kMaxTicks, &n)) {
            sim->ticks = static_cast<int>(n);
            sim->ticksGiven = true;
            ++i;
        } else if ((opt == "--record" || opt == "--replay") && hasValue) {
            (opt == "--record" ? sim->record : sim->replay) = argv[++i];
        } else {
            *error = "bad option '" + opt + "'";
            return false;
        }
    }
    return true;
}

bool RunSimulation(const sSimulation& given, sSimulationResult* out, std::string* error) {
    // The settings are copied so that a replay's seed and tick count can fill in whatever the
    // command line left out.
    sSimulation sim = given;
    sRun run{sim, {}, {}};
    if (!sim.replay.empty()) {
        std::string text;
        sInputRecord replay;
        if (!vok::ReadHostFile(sim.replay, kMaxRecordFileSize, &text) || !ReadInputRecord(text, &replay)) {
            *error = "cannot read the input record '" + sim.replay + "'";
            return false;
        }
        if (!sim.seedGiven) sim.seed = replay.seed;
        if (!sim.ticksGiven) sim.ticks = replay.ticks;
        for (const sTimedInput& e : replay.events) run.replay[e.tick].push_back(e.event);
    }
    cThemeRecord theme;
    if (!LoadThemeRecord(sim.theme, &theme, error)) return false;
    // Only the upper bound needs checking here, because ParseSimulation already rejects negative
    // level numbers.
    if (sim.level >= static_cast<int>(theme.levels.size())) {
        *error = "theme '" + sim.theme + "' has no level " + std::to_string(sim.level);
        return false;
    }
    const cLevelRecord& record = theme.levels[sim.level];
    cSimulationHost host;
    // Giving the host the theme's meshes makes GetBrickMeshCount report every set the theme lists.
    host.m_Sets = theme.meshes;
    PrepareBodies(theme.meshes, host.GetPlayer().m_Bat);
    // The seed is set before the level is built and fed, so the building draws from the same
    // sequence on every run.
    SetRandomSeed(sim.seed);
    std::unique_ptr<cLevel> widget;
    if (record.scroller)
        widget = std::make_unique<cScroller>();
    else
        widget = std::make_unique<cImpact>();
    cLevel& level = *widget;
    level.SetHost(&host);
    sLevelStart start;
    start.index = sim.level;
    // A level that FeedLevel refuses is reported as having no brick to destroy.
    if (!FeedLevel(level, record, start)) {
        *error = "level " + std::to_string(sim.level) + " of theme '" + sim.theme +
                 "' has no brick to destroy";
        return false;
    }

    *out = sSimulationResult();
    out->theme = ThemeName(sim.theme);
    out->level = sim.level;
    out->seed = sim.seed;
    PlayLevel(level, host, run, sim.ticks, out);

    if (!sim.record.empty()) {
        run.record.theme = sim.theme;
        run.record.level = sim.level;
        run.record.seed = sim.seed;
        // The record stores the ticks actually played, so a replay stops at the same point even
        // when the level ended early.
        run.record.ticks = out->ticks;
        std::ofstream file(sim.record, std::ios::binary | std::ios::trunc);
        file << WriteInputRecord(run.record);
        // A file that failed to open also fails the flush, and both cases are reported as an
        // unwritable record.
        if (!file.flush()) {
            *error = "cannot write the input record '" + sim.record + "'";
            return false;
        }
    }
    return true;
}

std::string ToJson(const sSimulationResult& r) {
    std::ostringstream s;
    // The state and result are written as their integer values.
    s << "{\"theme\":" << JsonString(r.theme) << ",\"level\":" << r.level << ",\"seed\":" << r.seed
      << ",\"ticks\":" << r.ticks << ",\"state\":" << static_cast<int>(r.state)
      << ",\"result\":" << static_cast<int>(r.result) << ",\"score\":" << r.score << ",\"lives\":" << r.lives
      << ",\"bricks\":" << r.bricks << ",\"balls\":" << r.balls << "}";
    return s.str();
}

int SimulateMain(int argc, char** argv) {
    sSimulation sim;
    sSimulationResult result;
    std::string error;
    // Parsing stops the run before it starts, and either failure prints the message with the usage
    // and exits with 2.
    if (!ParseSimulation(argc, argv, &sim, &error) || !RunSimulation(sim, &result, &error)) {
        std::fprintf(stderr, "kolbax2 --simulate: %s\n", error.c_str());
        std::fprintf(stderr,
                     "usage: kolbax2 --simulate THEME LEVEL [--seed N] [--ticks N] [--autoplay] "
                     "[--record FILE] [--replay FILE]\n");
        return 2;
    }
    // Only a successful run writes to standard output: one JSON line.
    std::printf("%s\n", ToJson(result).c_str());
    return 0;
}
