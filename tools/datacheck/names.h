// The names the game looks up by itself (not chosen by scripts or themes).
#pragma once

#include <string>
#include <vector>

namespace datacheck {

// The 59 game sounds in table order, then "click" and "typing".
const std::vector<std::string>& SoundNames();
// music000 .. music004.
const std::vector<std::string>& MusicNames();
// Textures with fixed names, the bonus pictures included.
const std::vector<std::string>& TextureNames();
// Meshes with fixed names; bodies with fixed names.
const std::vector<std::string>& MeshNames();
const std::vector<std::string>& BodyNames();
// Files under data/ the program opens by fixed path.
const std::vector<std::string>& SystemTextureFiles();
const std::vector<std::string>& ScriptFiles();

// The bats the content includes (each with its effect mesh, body, preview
// scene and pictures).
const std::vector<std::string>& PlannedBats();
// Names (resources, or file paths for fixed files) of content known to come
// later: reported as "missing (later)" even where their category is required.
bool IsLater(const std::string& name);
// Textures the program makes itself (render targets): models may name them.
bool IsProgramTexture(const std::string& name);

// Clips the game plays by name, per animation set (= mesh name).
struct sClipNeed {
    const char* set;
    const char* clip;
};
const std::vector<sClipNeed>& RequiredClips();

}  // namespace datacheck
