/*
 * Binds a few native test classes into a fresh script host with luabind and checks how the host
 * hands native objects to scripts: type names, RegisterVar by native name or by type, push_pointer
 * as call arguments, and undelete_class_rep against script garbage collection. SetUp must run
 * ScriptHost::SetUp first, since the bindings go into the state it creates. The static destruction
 * counter is reset there, so each test counts only its own deletions.
 */
#include <luabind/luabind.hpp>

#include "script_fixture.h"

namespace scripttest {

// Native classes as a subsystem would bind them.
struct cProbe {
    int value = 0;
    int Get() const { return value; }
    void Set(int v) { value = v; }
};

// The virtual destructor makes cBase polymorphic; binding cDerived with cBase as its base lets
// scripts call Base on a derived object.
struct cBase {
    virtual ~cBase() = default;
    int base = 10;
    int Base() const { return base; }
};

struct cDerived : cBase {
    int Own() const { return 20; }
};

// Counts its destructions, so that a test sees what the script side deleted.
struct cCounted {
    static int destroyed;
    ~cCounted() { ++destroyed; }
    int Get() const { return 5; }
};
int cCounted::destroyed = 0;
// Its destructor also raises cCounted::destroyed, but it is bound as a class of its own, so
// marking cCounted does not cover it.
struct cCountedToo : cCounted {};

namespace {

class Publishing : public ScriptHost {
protected:
    void SetUp() override {
        ScriptHost::SetUp();
        using namespace luabind;
        // The quoted names are script names; RegisterVar and push_pointer look classes up by
        // native name instead, such as "scripttest::cProbe".
        module(m_Script->GetState())
        [
            class_<cProbe>("cProbe")
                .def("Get", &cProbe::Get)
                .def("Set", &cProbe::Set)
                .def_readwrite("value", &cProbe::value),
            class_<cBase>("cBase").def("Base", &cBase::Base),
            class_<cDerived, cBase>("cDerived").def("Own", &cDerived::Own),
            class_<cCounted>("cCounted").def(constructor<>()).def("Get", &cCounted::Get),
            class_<cCountedToo>("cCountedToo").def(constructor<>())
        ];
        // The counter is static and outlives each test, so it restarts here after the host is
        // built.
        cCounted::destroyed = 0;
    }
};

TEST_F(Publishing, NativeTypeNamesAreDemangled) {
    EXPECT_EQ(vok::NativeTypeName(typeid(cProbe)), "scripttest::cProbe");
    EXPECT_EQ(vok::NativeTypeName(typeid(vok::cScript)), "vok::cScript");
    EXPECT_EQ(vok::NativeTypeName(typeid(int)), "int");
}

TEST_F(Publishing, RegisteredObjectIsAReferenceScriptsCanUse) {
    cProbe probe;
    probe.value = 3;
    // The global refers to probe itself rather than a copy, so the Set call from the script
    // changes probe.value on the native side.
    ASSERT_TRUE(m_Script->RegisterVar("scripttest::cProbe", "probe", &probe));
    EXPECT_TRUE(Holds("return probe:Get() == 3 and probe.value == 3"));
    EXPECT_TRUE(Holds("probe:Set(8) return true"));
    EXPECT_EQ(probe.value, 8);
    // Dropping the script's reference must not touch the native object.
    EXPECT_TRUE(Holds("probe = nil collectgarbage() collectgarbage() return true"));
    EXPECT_EQ(probe.value, 8);

    cDerived derived;
    // The typed overload finds the class from the pointer's type, with no name given.
    ASSERT_TRUE(m_Script->RegisterVar("derived", &derived));  // typed overload
    EXPECT_TRUE(Holds("return derived:Own() == 20 and derived:Base() == 10"));
}

TEST_F(Publishing, UnregisteredClassLeavesTheGlobalNil) {
    cProbe probe;
    cLogCapture log;
    EXPECT_FALSE(m_Script->RegisterVar("scripttest::cNope", "nope", &probe));
    // A script name fails because the lookup wants the native name, so both failures are logged
    // and the global stays unset.
    EXPECT_FALSE(m_Script->RegisterVar("cProbe", "nope", &probe));  // script name, not native
    const std::string text = log.Text();
    EXPECT_TRUE(HasLine(text, "cScript", "RegisterVar: registry->find_class(...): scripttest::cNope")) << text;
    EXPECT_TRUE(HasLine(text, "cScript", "RegisterVar: registry->find_class(...): cProbe")) << text;
    EXPECT_EQ(Global("nope"), "nil");
}

TEST_F(Publishing, PushedPointersArriveAsArguments) {
    ASSERT_TRUE(m_Script->RunString(
        "function Describe(a, b) return tostring(a and a:Get()) .. '/' .. tostring(b) end"));
    cProbe probe;
    probe.value = 4;
    struct Case {
        void* pointer;
        const char* type;
        bool pushed;
        const char* result;
    };
    // A null pointer still counts as pushed and arrives as nil, which makes "a and a:Get()" nil.
    const Case cases[] = {
        {&probe, "scripttest::cProbe", true, "4/tail"},
        {nullptr, "scripttest::cProbe", true, "nil/tail"},
        // An unknown type gives nil in its place: the call keeps its arguments.
        {&probe, "scripttest::cNope", false, "nil/tail"},
    };
    for (const Case& c : cases) {
        m_Script->PushFunction("Describe");
        EXPECT_EQ(m_Script->push_pointer(c.pointer, c.type), c.pushed) << c.type;
        m_Script->PushString("tail");
        EXPECT_EQ(m_Script->CallString(2), c.result) << c.type;
        // After each call the stack is back to empty, so the function, arguments and result are
        // all popped.
        EXPECT_EQ(lua_gettop(m_Script->GetState()), 0);
    }
    m_Script->PushFunction("Describe");
    m_Script->push_pointer(&probe);
    m_Script->PushString("typed");
    EXPECT_EQ(m_Script->CallString(2), "4/typed");
}

TEST_F(Publishing, UndeletedClassIsNeverDestroyedByScripts) {
    // Marks the class so that collecting a script reference never runs its destructor; a second
    // call finds it already marked and still returns true.
    ASSERT_TRUE(m_Script->undelete_class_rep("scripttest::cCounted"));
    EXPECT_TRUE(m_Script->undelete_class_rep("scripttest::cCounted"));  // twice is harmless
    cCounted published;
    ASSERT_TRUE(m_Script->RegisterVar("published", &published));
    // kept is built by the script, other is a local cCountedToo that becomes garbage at once, and
    // published drops the only script reference to a native object.
    ASSERT_TRUE(m_Script->RunString(
        "kept = cCounted() "
        "local other = cCountedToo() "
        "published = nil"));
    lua_State* L = m_Script->GetState();
    lua_getglobal(L, "kept");
    // The raw pointer is taken before the global is cleared, because afterwards only this code can
    // reach or delete the object.
    cCounted* kept = luabind::object_cast<cCounted*>(luabind::object(luabind::from_stack(L, -1)));
    lua_pop(L, 1);
    ASSERT_NE(kept, nullptr);
    // The one counted destruction comes from other; kept survives because its class is marked, and
    // published lives on the C++ stack.
    ASSERT_TRUE(m_Script->RunString("kept = nil collectgarbage() collectgarbage()"));
    // Only the class that was not marked lost its object.
    EXPECT_EQ(cCounted::destroyed, 1);
    EXPECT_EQ(kept->Get(), 5);
    // Deleting kept here raises the counter, but only after it was checked.
    delete kept;

    cLogCapture log;
    EXPECT_FALSE(m_Script->undelete_class_rep("scripttest::cNope"));
    EXPECT_TRUE(HasLine(log.Text(), "undelete_class_rep", "registry->find_class_exact(...)"));
}

}  // namespace
}  // namespace scripttest
