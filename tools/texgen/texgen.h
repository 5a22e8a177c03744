// The texture generator: every picture of the game drawn by code. Each
// group of pictures has its own file; all write through one output object
// so that the run reports every failure and counts what it wrote.
#pragma once

#include <string>

#include "tools/common/image.h"

namespace texgen {

class Output {
public:
    explicit Output(std::string root) : m_Root(std::move(root)) {}
    void Png(const std::string& rel, const tools::Image& img, tools::PngKind kind = tools::PngKind::Rgba);
    void Jpeg(const std::string& rel, const tools::Image& img, int quality = 88);
    void Bmp(const std::string& rel, const tools::Image& img, bool alpha);
    void Dds(const std::string& rel, const tools::Image& img, tools::DdsKind kind);
    // A frame layout file beside an animated picture: "rows columns" (the
    // order the game hands the pair to the material).
    void Frames(const std::string& relTexture, int rows, int columns);
    bool Ok() const { return m_Ok; }
    int Count() const { return m_Count; }

private:
    bool Prepare(const std::string& path);
    void Done(bool ok, const std::string& path);
    std::string m_Root;
    bool m_Ok = true;
    int m_Count = 0;
};

void MakeSystem(Output& out);       // texture/system, texture/splash
void MakeBackgrounds(Output& out);  // texture/back
void MakeBricks(Output& out);       // texture/bricks
void MakeEffects(Output& out);      // texture/effect
void MakeGui(Output& out);          // texture/gui
void MakeBonuses(Output& out);      // texture/bonus
void MakeModelSkins(Output& out);   // textures beside the models (model/...)
void MakeThemes(Output& out);       // theme pictures (theme/<theme>.png)
// The program's icon in the hicolor sizes (hicolor/NxN/apps/<name>.png); not
// part of the game data.
void MakeIcons(Output& out, const std::string& name);

// The intact face of the brick skin of that name (as in texture/bricks/),
// for pictures that show bricks; empty for an unknown name.
tools::Image BrickSkin(const std::string& name);

}  // namespace texgen
