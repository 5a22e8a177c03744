// Keyframer tracks of model files and the frame matrices made from them.
//
// A mesh object of a model carries three tracks keyed by frame number:
// position, rotation and scale. Keys are Kochanek-Bartels (tension,
// continuity, bias) Hermite splines; ease values are ignored. Rotation keys
// are relative: each key turns by its angle about its own axis on top of the
// keys before it, and the angle is taken clockwise (negated), as the format
// stores it. These functions are pure, so the interpolation can be checked
// without any file.
#pragma once

#include <vector>

#include "engine/base/vmath.h"
#include "engine/physics/file3ds.h"

namespace vok {

struct sTcb {
    int frame = 0;
    float tension = 0, continuity = 0, bias = 0;
};

struct sVecKey {
    sTcb tcb;
    vec3 value;
};

struct sFloatKey {
    sTcb tcb;
    float value = 0;
};

struct sRotKey {
    sTcb tcb;
    vec3 axis;
    float angle = 0;  // radians, as stored
};

// The tracks of one mesh object, in key order (ascending frames).
struct sObjectTracks {
    std::vector<sVecKey> position;
    std::vector<sRotKey> rotation;
    std::vector<sVecKey> scale;
};

// Value of a track at frame f: 0 without keys, the single key's value with
// one; frames outside the keys take the nearest end key.
vec3 EvalTrack(const std::vector<sVecKey>& keys, float f);
float EvalTrack(const std::vector<sFloatKey>& keys, float f);
// The composed rotation at frame f (identity without keys).
mat4 EvalRotation(const std::vector<sRotKey>& keys, float f);

// Largest last-key frame of the three tracks, at least 1 (the frame count).
int TrackFrameCount(const sObjectTracks& tracks);

// One matrix per frame 0 .. count-1: base x scale(f) x rotation(f), then
// position(f) added to the translation row. `base` takes the stored
// vertices back to the object's own frame (inverse mesh matrix, minus the
// pivot). A scale track without keys means unit scale.
std::vector<mat4> MakeFrameMatrices(const mat4& base, const sObjectTracks& tracks, int count);

}  // namespace vok
