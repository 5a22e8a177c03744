// The script host: the one Lua interpreter of the process.
//
// Configuration, texts, GUI screens and start-up steps are Lua scripts. The
// host runs them as files (LoadFile) or as single lines from the console
// (RunString), publishes native objects to them as globals (RegisterVar) or
// as call arguments (push_pointer), calls named script functions and routes
// script errors and script output into the log.
//
// Scripts see the libraries base, coroutine, math, io, string and table, and
// the globals _ALERT(msg) and _ERROR(msg) (warnings in the log) and
// _VOK_PRINT(text) (text into the log as it is). There is no debug library,
// no module loading and no process spawning. Paths given to io.open,
// io.lines, io.input, io.output, dofile and loadfile may be engine paths.
//
// Binding a class of your own: include <luabind/luabind.hpp> in your .cpp
// (Lua headers inside extern "C") and register it on the host's state,
//
//     luabind::module(vok::GetScript()->GetState())
//     [
//         luabind::class_<cThing>("cThing").def("Run", &cThing::Run)
//     ];
//
// then publish an object by its native type name, the demangled C++ name
// ("vok::cGame", "cKolbax"), not the name scripts use:
//
//     GetScript()->RegisterVar("cThing", "theThing", &thing);
//
// Published objects are references: scripts never own or delete them.
//
// Calling a script function:
//
//     cScript* s = GetScript();
//     s->PushFunction("FillWindow");
//     s->push_pointer(window);          // typed overload: uses typeid
//     s->Call(1);                       // result or error message stays
//     s->Pop();                         // on the stack: pop it
//
// CallNumber and CallString call, read the result and pop it.
//
// Scripts from the user's folder run through LoadUserFile, within an
// instruction budget. InterruptScripts (signal-safe) stops a running script.
//
// Main thread only.
#pragma once

#include <string>
#include <typeinfo>

struct lua_State;

namespace vok {

class cScript;

bool CreateScript();
bool DestroyScript();
// The host, or null before CreateScript / after DestroyScript.
cScript* GetScript();

// Makes the script that runs now (if any) fail with an error at its next
// instruction, past any pcall of its own; the next script runs normally.
// Safe to call from a signal handler: a termination signal ends the program
// also while a script is stuck in a loop.
void InterruptScripts();

// The native type name as run-time type information spells it, demangled
// and without a leading "class " or "struct " ("vok::cGame").
std::string NativeTypeName(const std::type_info& type);

class cScript {
public:
    virtual ~cScript();

    // The interpreter state, for luabind registrations by other subsystems.
    lua_State* GetState() const { return m_State; }

    // Runs a script file (engine or host path) as one chunk. False when the
    // file is missing or empty, or when the chunk fails to compile or run.
    bool LoadFile(const std::string& filename);
    // LoadFile for a file of the user's folder (the settings): the file may
    // have been written by anyone, so it runs within an instruction budget of
    // some 20 million instructions and is stopped with an error beyond it.
    bool LoadUserFile(const std::string& filename);
    // Runs a text (a console line) as one chunk; true when it compiled and
    // ran without error.
    bool RunString(const std::string& text);

    // Sets the global `name` to a reference to `pointer` as an object of the
    // class registered for the native type `className`. The pointer must
    // point to an object of exactly that type: convert before the void*.
    bool RegisterVar(const char* className, const char* name, void* pointer);
    template <class T>
    bool RegisterVar(const char* name, T* pointer) {
        return RegisterVar(NativeTypeName(typeid(T)).c_str(), name, pointer);
    }

    // Pushes a reference to `pointer` as an object of the class registered
    // for `nativeType`. A null pointer, an unregistered type or a missing
    // registry push nil, so that the argument count of a call stays right.
    bool push_pointer(void* pointer, const char* nativeType);
    template <class T>
    bool push_pointer(T* pointer) {
        return push_pointer(static_cast<void*>(pointer), NativeTypeName(typeid(T)).c_str());
    }

    void PushFunction(const char* name);
    void PushString(const char* text);
    // Calls the function below the `args` arguments in protected mode and
    // leaves one value on the stack: its result or the error message. Errors
    // are not logged. True when the call succeeded.
    bool Call(int args);
    // Call, then the result converted to a number and truncated to an int
    // (0 when it converts to no number, or on error), popped from the stack.
    int CallNumber(int args = 1);
    // Call, then the result as text ("" when not a string or on error),
    // popped from the stack.
    std::string CallString(int args = 1);
    void Pop(int count = 1);

    // Scripts never destroy objects of this native type from now on, also
    // not those they created themselves: native code owns them.
    bool undelete_class_rep(const char* nativeType);

private:
    friend bool CreateScript();
    explicit cScript(lua_State* state) : m_State(state) {}
    cScript(const cScript&) = delete;
    cScript& operator=(const cScript&) = delete;

    bool RunChunk(const std::string& text, const char* chunkName);

    lua_State* m_State;
};

}  // namespace vok
