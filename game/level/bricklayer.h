// The bricks that stand still, drawn once into a layer of the screen's size
// and laid over every later frame instead of being drawn again.
//
// On a software rasteriser the bricks cost more than anything else in a
// level frame: a hundred small bevelled boxes are thousands of tiny
// triangles, and a triangle costs about the same however few pixels it
// covers. Yet most bricks look the same for seconds on end. So every frame
// the renderer offers each brick as it would draw it (mesh, material and
// frame, placement, colour); a brick whose look has not changed for
// kSettleTime joins the layer. The layer ("rt_level_bricks", a layer
// target) holds the colour and the depth of the bricks it was drawn with;
// laying it over the screen restores both inside the bricks' screen
// rectangle, so everything drawn afterwards hides behind the bricks or in
// front of them exactly as before. The picture is the same pixel for pixel.
//
// The layer is drawn anew as soon as one brick in it changes or goes, and
// takes in the bricks that have settled since at most every kJoinDelay.
// Whatever else the picture of a brick depends on (camera, projection,
// viewport, lights, the target's life) is checked every frame; a change
// empties the layer, and bricks settle again once it stops (the camera's
// flight at the start of a level draws every brick directly). Moving and
// animated bricks never settle and are always drawn with the frame.
//
// The layer owns its cBrickBatch and the bookkeeping; the render target
// lives in the texture manager under its name.
//
//   layer.Begin(clock, usable);           // usable: lit bricks onto the screen
//   for each brick:  layer.Offer(brick);
//   for (const sBrick& b : layer.Lay())   // inside the 3D pass, lights set
//       draw b with the frame;
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/vmath.h"
#include "engine/render/render.h"
#include "game/level/brickbatch.h"

namespace vok {
class cMaterial;
class cMesh;
}  // namespace vok

// How the layer stood in the last frame.
enum class eBrickLayerState {
    Off,       // not usable: every brick drawn with the frame
    Settling,  // nothing has stood still long enough
    Kept,      // the layer laid over as it was
    Redrawn,   // drawn anew, then laid over
};

class cBrickLayer {
public:
    // A brick as the frame would draw it.
    struct sBrick {
        uint32_t key = 0;  // the brick's handle
        const vok::cMesh* mesh = nullptr;
        const vok::cMaterial* material = nullptr;
        int frame = 0;  // the material's animation frame
        mat4 world;
        const std::vector<int>* surfaceFrames = nullptr;
        vec3 colour;
    };

    // A brick joins the layer after its look has stood this long (s) ...
    static constexpr float kSettleTime = 0.3f;
    // ... and settled bricks wait at most this long (s) to be taken in.
    static constexpr float kJoinDelay = 0.5f;
    // Two rectangles become one while that covers at most this many pixels
    // more than both: a rectangle costs a copy call of its own.
    static constexpr int kMergeSlack = 8000;

    // Forgets everything (a new level, new brick sets), a refusal of the
    // device to lay the layer too.
    void Reset();
    // Starts a frame at `clock` seconds (the renderer's own clock). Not
    // usable: drawing into a texture, or bricks drawn unlit.
    void Begin(float clock, bool usable);
    void Offer(const sBrick& brick);
    // Decides which bricks the layer holds, draws it anew if they changed
    // and lays it over the current target; returns the bricks it does not
    // hold, in the order they were offered, for the frame to draw.
    const std::vector<sBrick>& Lay();

    eBrickLayerState GetState() const { return m_State; }
    size_t GetHeldCount() const { return m_Held.size(); }
    // Times the layer was drawn since the last Reset.
    int GetRedrawCount() const { return m_Redraws; }
    // The screen rectangles it is laid over (none while nothing is held).
    const std::vector<vok::sViewport>& GetRects() const { return m_Rects; }

private:
    struct sOffer {
        sBrick brick;
        uint64_t look = 0;
    };
    struct sSettle {
        uint64_t look = 0;
        float since = 0;
        unsigned seen = 0;  // the frame it was last offered in
    };
    uint64_t SceneLook() const;
    // Lets go of every brick (the layer's pixels are then unused).
    void Drop();
    bool HeldUnchanged() const;
    const std::vector<sBrick>& StandAside();
    void Redraw();
    bool ScreenRect(const cBrickBatch::sBox& box, vok::sViewport* rect) const;
    void GroupRects();
    void HandLooseBricks();

    bool m_Usable = false;
    bool m_Refused = false;  // the device could not lay the layer
    float m_Clock = 0;
    unsigned m_Frame = 0;
    uint64_t m_Scene = 0;
    float m_LastRedraw = 0;
    std::vector<sOffer> m_Offers;
    std::unordered_map<uint32_t, sSettle> m_Settle;
    // The bricks drawn into the layer: key and look, sorted by key.
    std::vector<std::pair<uint32_t, uint64_t>> m_Held;
    // Where the layer's bricks are on the screen: a few rectangles round
    // groups of them (the bricks' block, each wall), so that laying the
    // layer touches few pixels they leave free.
    std::vector<vok::sViewport> m_Rects;
    int m_Target = 0;
    int m_TargetContexts = -1;
    std::vector<sBrick> m_Loose;
    cBrickBatch m_Batch;
    eBrickLayerState m_State = eBrickLayerState::Off;
    int m_Redraws = 0;
};
