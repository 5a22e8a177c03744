// The model generator's catalogue: each group writes its models (.3ds),
// bodies (.phs) and model scripts (.lua) through the output object.
#pragma once

#include <string>
#include <vector>

#include "tools/common/image.h"
#include "tools/modelgen/geom.h"

namespace modelgen {

class Output {
public:
    explicit Output(std::string root) : m_Root(std::move(root)) {}
    // rel is the path without extension, e.g. "model/ball/ball".
    void Model3ds(const std::string& rel, Model m);
    void Body(const std::string& rel, std::vector<Part> bounds);
    void Script(const std::string& rel, const std::string& lua);
    // rel with its extension, e.g. "model/boss/boss01.png".
    void Picture(const std::string& rel, const tools::Image& image);
    bool Ok() const { return m_Ok; }
    int Count() const { return m_Count; }

private:
    void Done(bool ok, const std::string& path);
    std::string m_Root;
    bool m_Ok = true;
    int m_Count = 0;
};

// Shared helpers of the catalogue.
Part Named(Part p, const std::string& name);
// A closed cylinder along x, centred at the origin.
Part Cylinder(const std::string& name, float length, float radius, int sides);
// Rotation keys swinging a part about `axis` through `pivot`: absolute
// angles at the given frames, written as the relative steps the keyframer
// expects.
void Swing(Part& p, V3 pivot, V3 axis, const std::vector<std::pair<int, float>>& keys);
// The parts every bat shares: the weapon mounts (guns, lasers, cannon),
// the preview camera and lights, and the effect model with the body.
void AddBatWeapons(Model& bat);
void SetBatStage(Model& bat);
void WriteBatEffectsAndBody(Output& out, const std::string& name, const Part& flame);
// One clip of a model script: the node and the surfaces (or bounds) it moves,
// each with the frame its keys start at.
std::string Clip(const std::string& name, int frames, const std::vector<std::pair<std::string, int>>& parts,
                 bool bounds = false);

void MakeBricks(Output& out);
void MakeSpecialBricks(Output& out);  // one-way, transmitter, receiver, flak, pipe
void MakeMoreBats(Output& out);       // bat02 .. bat04
void MakeBall(Output& out);
void MakeBat(Output& out);
void MakeBonus(Output& out);
void MakeDebris(Output& out);
void MakeShots(Output& out);
void MakeRobots(Output& out);  // with their glow layers _rob01 .. _rob04
void MakeScenes(Output& out);
void MakeReefBricks(Output& out);  // pebble
void MakeBosses(Output& out);  // boss01 .. boss05 with their skins
void MakeMenu(Output& out);  // the menu hall gui00, gui01, gui02 and its scene

}  // namespace modelgen
