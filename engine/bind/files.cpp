// Script names of the file layer: folder walks and tests (cFileSystem), open
// files (cFile) and parsed engine paths (filename). Scripts make their own
// instances of all three; each call takes an engine path as text or as a
// filename.
#include <luabind/luabind.hpp>
#include <string>

#include "engine/bind/bind_parts.h"
#include "engine/files/file.h"
#include "engine/files/filename.h"
#include "engine/files/filesystem.h"

namespace vok {

namespace {

filename GetFirst(cFileSystem& fs, const std::string& folder) { return fs.GetFirst(filename(folder)); }
bool Exist(const cFileSystem& fs, const std::string& name) { return fs.Exist(filename(name)); }
bool IsFolder(const cFileSystem& fs, const std::string& name) { return fs.IsFolder(filename(name)); }
bool CreateFolder(const cFileSystem& fs, const std::string& name) { return fs.CreateFolder(filename(name)); }
int Open(cFile& file, const std::string& name, const std::string& mode) {
    return file.Open(filename(name), mode.c_str());
}

}  // namespace

void BindFileScriptNames(lua_State* L) {
    using namespace luabind;
    // clang-format off
    module(L)
    [
        class_<filename>("filename")
            .def(constructor<>())
            .def(constructor<const std::string&>())
            .def("c_str", &filename::c_str)
            .def("empty", &filename::empty)
            .property("path", &filename::path)
            .property("drive", &filename::drive)
            .property("zip", &filename::zip)
            .property("dir", &filename::dir)
            .property("file", &filename::file)
            .property("ext", &filename::ext)
            .property("file_path", &filename::file_path)
            .property("file_ext", &filename::file_ext)
            .property("full_dir", &filename::full_dir),
        class_<cFileSystem>("cFileSystem")
            .def(constructor<>())
            .def("GetFirst", &GetFirst)
            .def("GetFirst", &cFileSystem::GetFirst)
            .def("GetNext", &cFileSystem::GetNext)
            .def("Exist", &Exist)
            .def("Exist", &cFileSystem::Exist)
            .def("IsFolder", &IsFolder)
            .def("IsFolder", &cFileSystem::IsFolder)
            .def("CreateFolder", &CreateFolder)
            .def("CreateFolder", &cFileSystem::CreateFolder),
        class_<cFile>("cFile")
            .def(constructor<>())
            .def("Open", &Open)
            .def("IsOpen", &cFile::IsOpen)
            .def("Close", &cFile::Close)
    ];
    // clang-format on
}

}  // namespace vok
