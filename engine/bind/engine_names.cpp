// The engine's free functions for scripts (dump_vok15, info, GetScript,
// shot, display), the script host's class, the string list, the engine's
// texts, alignment constants and the small vectors; files.cpp and sound.cpp
// add their subjects.
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include "engine/base/locale.h"
#include "engine/base/log.h"
#include "engine/base/vmath.h"
#include "engine/bind/bind.h"
#include "engine/bind/bind_parts.h"
#include "engine/gui/ctrl.h"
#include "engine/gui/gui.h"
#include "engine/render/buffers.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"

namespace vok {

// The script class cAlign: a name for the alignment constants.
struct cAlign {};

namespace {

// Copy of the hooks given to BindEngineScriptNames; until then every std::function is empty and
// info, shot and display do nothing.
sEngineScriptHooks g_Hooks;

// The frame's limits for a display a script asks for: the smallest window
// the GUI still fits in, the largest render size a device takes.
constexpr int kMinDisplayWidth = 320;
constexpr int kMinDisplayHeight = 240;
// One bound for both width and height.
constexpr int kMaxDisplaySize = 16384;

// Plain substring test, so one text can name several subjects ("vbo gui") and "textures" also
// matches "texture".
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// An empty text dumps every subject; otherwise each subject is dumped when its word appears and
// its manager exists. Sound differs: with the empty text it is one e_All dump, else "sound" and
// "music" each give their own, so "gui music" dumps the GUI and the music only. The frame lines
// are printed and true is returned in every case.
bool DumpEngine(const std::string& text) {
    LogPrint("-----------------------------  Engine Information  ----------------------------\n");
    const bool all = text.empty();
    if ((all || Contains(text, "vbo")) && theBufferManager) theBufferManager->DumpBuffers();
    if (all || Contains(text, "texture")) DumpTextures();
    if ((all || Contains(text, "gui")) && GetGUI()) GetGUI()->Dump();
    if (g_SoundManager) {
        if (all)
            g_SoundManager->Dump(cSoundManager::e_All);
        else {
            if (Contains(text, "sound")) g_SoundManager->Dump(cSoundManager::e_Sound);
            if (Contains(text, "music")) g_SoundManager->Dump(cSoundManager::e_Music);
        }
    }
    LogPrint("-------------------------------------------------------------------------------\n");
    return true;
}

// Answers true whether or not the frame set a hook.
bool Info(const std::string& text) {
    if (g_Hooks.info) g_Hooks.info(text);
    return true;
}

bool TakeShot() {
    if (g_Hooks.shot) g_Hooks.shot();
    return true;
}

// A size no window or device can take (a typo in a settings file, a hostile
// console line) is refused before the window is given up for it.
bool Display(bool windowed, double width, double height, double bits) {
    // Trace: display(true, 1920.7, 1080, 24) gives w 1920, h 1080, b 24; the size passes, b is
    // neither 16 nor 32 and becomes 0, and the hook gets (true, 1920, 1080, 0). display(false,
    // 100, 100, 32) is refused with a warning and the hook is not called.
    const int w = ScriptInt(width), h = ScriptInt(height);
    int b = ScriptInt(bits);
    if (w < kMinDisplayWidth || h < kMinDisplayHeight || w > kMaxDisplaySize || h > kMaxDisplaySize) {
        LogWarning("display", "Display size %ix%i refused\n", w, h);
        // The refusal still answers true, the same as a display that was passed on.
        return true;
    }
    if (b != 16 && b != 32) b = 0;
    if (g_Hooks.display) g_Hooks.display(windowed, w, h, b);
    return true;
}

// The host itself, or null before it exists, which the script sees as nil.
cScript* Script() { return GetScript(); }

// ScriptIndex rejects negatives, NaN and anything at or past the size, and truncates the rest: on
// a three-entry list at(1.9) returns entry 1 and at(3) throws.
const std::string& At(const std::vector<std::string>& list, double index) {
    unsigned i = 0;
    if (!ScriptIndex(index, list.size(), &i)) throw std::out_of_range("invalid vector<T> subscript");
    return list[i];
}
int Size(const std::vector<std::string>& list) { return static_cast<int>(list.size()); }
bool Empty(const std::vector<std::string>& list) { return list.empty(); }

luabind::scope LocaleClass() {
    // clang-format off
    return luabind::class_<cLocale>("cLocale")
        .def_readwrite("Mouse", &cLocale::Mouse)
        .def_readwrite("MouseButton", &cLocale::MouseButton)
        .def_readwrite("MouseButtonLeft", &cLocale::MouseButtonLeft)
        .def_readwrite("MouseButtonRight", &cLocale::MouseButtonRight)
        .def_readwrite("MouseButtonMiddle", &cLocale::MouseButtonMiddle)
        .def_readwrite("MouseWheelUp", &cLocale::MouseWheelUp)
        .def_readwrite("MouseWheelDown", &cLocale::MouseWheelDown)
        .def_readwrite("Keyboard", &cLocale::Keyboard)
        .def_readwrite("KeyboardControl", &cLocale::KeyboardControl)
        .def_readwrite("KeyboardEnter", &cLocale::KeyboardEnter)
        .def_readwrite("KeyboardSpace", &cLocale::KeyboardSpace)
        .def_readwrite("KeyboardBackspace", &cLocale::KeyboardBackspace)
        .def_readwrite("KeyboardShift", &cLocale::KeyboardShift)
        .def_readwrite("KeyboardLeft", &cLocale::KeyboardLeft)
        .def_readwrite("KeyboardRight", &cLocale::KeyboardRight)
        .def_readwrite("KeyboardUp", &cLocale::KeyboardUp)
        .def_readwrite("KeyboardDown", &cLocale::KeyboardDown)
        .def_readwrite("Joystick", &cLocale::Joystick)
        .def_readwrite("TransferWait", &cLocale::TransferWait)
        .def_readwrite("TransferFailed", &cLocale::TransferFailed)
        .def_readwrite("Ok", &cLocale::Ok)
        .def_readwrite("Cancel", &cLocale::Cancel)
        .def_readwrite("Yes", &cLocale::Yes)
        .def_readwrite("No", &cLocale::No)
        .def_readwrite("Ignore", &cLocale::Ignore)
        .def_readwrite("Abort", &cLocale::Abort)
        .def_readwrite("Help", &cLocale::Help)
        .def_readwrite("Information", &cLocale::Information)
        .def_readwrite("Warning", &cLocale::Warning)
        .def_readwrite("Error", &cLocale::Error)
        .def_readwrite("Player", &cLocale::Player);
    // clang-format on
}

luabind::scope AlignClass() {
    using luabind::value;
    // cAlign has no members; it exists only to carry the constants, read as cAlign.Left,
    // cAlign.Center and so on.
    return luabind::class_<cAlign>("cAlign").enum_(
        "constants")[value("None", e_AlignNone), value("Left", e_AlignLeft), value("Center", e_AlignCenter),
                     value("Right", e_AlignRight), value("Top", e_AlignTop), value("Middle", e_AlignMiddle),
                     value("Bottom", e_AlignBottom)];
}

luabind::scope VectorClasses() {
    using luabind::class_;
    using luabind::constructor;
    // Both constructors are bound, so vec3() is the zero vector and vec3(x, y, z) sets all three;
    // the fields read and write as numbers.
    return class_<vec2>("vec2")
               .def(constructor<>())
               .def(constructor<float, float>())
               .def_readwrite("x", &vec2::x)
               .def_readwrite("y", &vec2::y),
           class_<vec3>("vec3")
               .def(constructor<>())
               .def(constructor<float, float, float>())
               .def_readwrite("x", &vec3::x)
               .def_readwrite("y", &vec3::y)
               .def_readwrite("z", &vec3::z);
}

}  // namespace

int ScriptInt(double value) {
    // NaN goes first: every comparison with NaN is false, so it would fall through to the cast,
    // which has no defined result for NaN.
    if (std::isnan(value)) return 0;
    // Clamping before the cast keeps out-of-range values defined: 1e10 gives INT_MAX, -1e10 gives
    // INT_MIN, while 3.9 and -3.9 truncate to 3 and -3.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

bool ScriptIndex(double value, size_t count, unsigned* index) {
    // Written as !(value >= 0.0) so that NaN, for which the comparison is false, is rejected along
    // with negatives. With count 0 nothing passes; with count 3, 2.5 gives index 2 and 3.0 fails.
    // On failure *index is left as it was.
    if (!(value >= 0.0) || value >= static_cast<double>(count)) return false;
    *index = static_cast<unsigned>(value);
    return true;
}

bool BindEngineScriptNames(const sEngineScriptHooks& hooks) {
    // Without a host nothing is stored or bound and the result is false.
    cScript* script = GetScript();
    if (!script) return false;
    // The hooks are copied, so the caller's struct need not outlive this call.
    g_Hooks = hooks;
    using namespace luabind;
    // clang-format off
    module(script->GetState())
    [
        def("dump_vok15", &DumpEngine),
        def("info", &Info),
        def("GetScript", &Script),
        def("shot", &TakeShot),
        def("display", &Display),
        class_<cScript>("cScript")
            .def("LoadFile", &cScript::LoadFile),
        class_<std::vector<std::string>>("strlist")
            .def("size", &Size)
            .def("at", &At)
            .def("empty", &Empty),
        class_<cDataManager>("cDataManager"),
        LocaleClass(),
        AlignClass(),
        VectorClasses()
    ];
    // clang-format on
    BindFileScriptNames(script->GetState());
    // Files and sound are bound on the same state after the module, each by its own file.
    BindSoundScriptNames(script->GetState());
    return true;
}

}  // namespace vok
