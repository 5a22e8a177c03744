// The model generator's catalogue: each group writes its models (.3ds),
// bodies (.phs) and model scripts (.lua) through the output object.
#pragma once

#include <string>
#include <vector>

#include "tools/modelgen/geom.h"

namespace modelgen {

class Output {
public:
    explicit Output(std::string root) : m_Root(std::move(root)) {}
    // rel is the path without extension, e.g. "model/ball/ball".
    void Model3ds(const std::string& rel, Model m);
    void Body(const std::string& rel, std::vector<Part> bounds);
    void Script(const std::string& rel, const std::string& lua);
    bool Ok() const { return m_Ok; }
    int Count() const { return m_Count; }

private:
    void Done(bool ok, const std::string& path);
    std::string m_Root;
    bool m_Ok = true;
    int m_Count = 0;
};

void MakeBricks(Output& out);
void MakeBall(Output& out);
void MakeBat(Output& out);
void MakeBonus(Output& out);
void MakeDebris(Output& out);
void MakeShots(Output& out);
void MakeRobots(Output& out);
void MakeScenes(Output& out);

}  // namespace modelgen
