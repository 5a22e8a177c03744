// Script names of the loading queue. Scripts make items with calls shaped
// like constructors, cLoadTexture(path), cLoadMusic(name, path, 0, 0, false)
// and so on; the items belong to the loading queue, never to the script, so
// the calls are plain functions that hand back a reference (a constructor
// bound as such would let the script's garbage collector delete an item
// the queue still holds). Each item class is registered under its own name
// first, for the references' methods, and the function of the same name
// then takes over the global.
#include <string>

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "engine/script/script.h"
#include "game/app/loading.h"

namespace {

cLoadTexture* NewTexture(const std::string& path) { return MakeLoadItem<cLoadTexture>(path); }
cLoadScene* NewScene(const std::string& path) { return MakeLoadItem<cLoadScene>(path); }
cLoadSound* NewSound(const std::string& path, bool system) { return MakeLoadItem<cLoadSound>(path, system); }
cLoadMusic* NewMusic(const std::string& path, bool system) { return MakeLoadItem<cLoadMusic>(path, system); }
cLoadMusic* NewNamedMusic(const std::string& name, const std::string& path, int start, int length, bool system) {
    return MakeLoadItem<cLoadMusic>(name, path, start, length, system);
}
cLoadMesh* NewMesh(const std::string& path) { return MakeLoadItem<cLoadMesh>(path); }
cLoadBrickMesh* NewBrickMesh(const std::string& path) { return MakeLoadItem<cLoadBrickMesh>(path); }
cLoadBrickMaterial* NewBrickMaterial(const std::string& path) { return MakeLoadItem<cLoadBrickMaterial>(path); }

}  // namespace

bool RegisterLoadingScriptNames() {
    vok::cScript* script = vok::GetScript();
    if (!script) return false;
    using luabind::class_;
    using luabind::def;
    lua_State* L = script->GetState();
    luabind::module(L)[class_<cLoadData>("cLoadData"),
                       class_<cLoadTexture, cLoadData>("cLoadTexture").def("SetParameters", &cLoadTexture::SetParameters),
                       class_<cLoadMesh, cLoadData>("cLoadMesh").def("SetParameters", &cLoadMesh::SetParameters),
                       class_<cLoadSound, cLoadData>("cLoadSound").def("SetParameters", &cLoadSound::SetParameters),
                       class_<cLoadScene, cLoadData>("cLoadScene"), class_<cLoadMusic, cLoadData>("cLoadMusic"),
                       class_<cLoadBrickMesh, cLoadMesh>("cLoadBrickMesh"),
                       class_<cLoadBrickMaterial, cLoadData>("cLoadBrickMaterial")];
    luabind::module(L)[def("cLoadTexture", &NewTexture), def("cLoadScene", &NewScene),
                       def("cLoadSound", &NewSound), def("cLoadMusic", &NewMusic),
                       def("cLoadMusic", &NewNamedMusic), def("cLoadMesh", &NewMesh),
                       def("cLoadBrickMesh", &NewBrickMesh), def("cLoadBrickMaterial", &NewBrickMaterial)];
    return true;
}
