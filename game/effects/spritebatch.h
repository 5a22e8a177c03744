// Sprite batches: a fixed set of textured quads (slots) drawn with one
// texture in one call. Users take a slot, place its quad and free it again;
// each kind of batch adds a per-tick step that animates its quads.
//
// Ownership. A batch owns its vertex array (six vertices a slot, sized once)
// and names its texture by index in the texture manager; its users hold
// slot numbers only. When every slot is taken, TakeSlot hands out slot 0
// again, so the newest effect takes over the oldest one's quad.
//
// Kinds here:
// - cBeamBatch: quads along a line in the plane z of the batch (aiming
//   lines, the pull beam, lightning bolts), with a scrolling or flickering
//   picture;
// - cLetterBatch: floating letters that open from a point, rise and drift
//   towards the viewer and close again, freed after three seconds.
//
//   cLetterBatch letters;              // "gui_font1", widths of "game32x32a"
//   letters.ShowText("MAGNET", x, y);  // first letter at x - 0.75 n + 0.75
//   each 30 Hz tick: letters.Step();   in the alpha pass: letters.Draw();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/tick.h"
#include "engine/base/vmath.h"

// Position and one set of texture coordinates: 20 bytes.
struct sSpriteVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(sSpriteVertex) == 20, "sprite vertex");

// A cell of a picture's grid, cell 0 at the top left; v = 0 is the bottom.
struct sCell {
    float u, v, du, dv;
};
sCell CellOf(int columns, int rows, int cell);

// A sprite on its way in a straight line from start to end; `speed` is the
// share of the crossing flown per second, `size` the sprite's half-size.
struct sCrossing {
    vec3 start, end;
    float size = 0, speed = 0, progress = 0;
    vec3 Position() const { return start * (1 - progress) + end * progress; }
    // One 30 Hz step; true once it has arrived.
    bool Step() {
        progress += speed * vok::kTickTime;
        return progress >= 1;
    }
};

class cSpriteBatch {
public:
    cSpriteBatch(int capacity, const char* texture);
    virtual ~cSpriteBatch() = default;

    // The lowest free slot, marked used; slot 0 (shared) when all are used.
    int TakeSlot();
    // The slot is freed and its quad collapsed to the origin.
    void FreeSlot(int slot);
    void ClearSlots();
    // One draw call over the slots below the used count. The caller sets the
    // vertex format (position, two texture coordinates) and the states.
    void Draw() const;

    bool IsUsed(int slot) const;
    int GetUsedCount() const { return m_UsedCount; }
    int GetCapacity() const { return static_cast<int>(m_Used.size()); }
    const sSpriteVertex* GetQuad(int slot) const { return &m_Vertices[static_cast<size_t>(slot) * 6]; }

protected:
    sSpriteVertex* Quad(int slot) { return &m_Vertices[static_cast<size_t>(slot) * 6]; }
    void SetCellCoordinates(int slot, const sCell& c);
    // The slot's quad centred on p with the half-axes a and b (times size).
    void PlaceQuad(int slot, const vec3& p, const vec3& a, const vec3& b, float size);
    // The crossing sprites' draw: blended and alpha-tested, no lighting,
    // culling or depth writes, tinted by the colour; the states are put
    // back afterwards.
    void DrawTinted(float r, float g, float b, float alpha) const;

    std::vector<bool> m_Used;
    std::vector<sSpriteVertex> m_Vertices;
    int m_UsedCount = 0;
    const char* m_TextureName;
    mutable int m_Texture = -1;  // looked up at the first draw
};

class cBeamBatch : public cSpriteBatch {
public:
    cBeamBatch(int capacity, const char* texture, float halfWidth, float z = 0);

    // A beam from start along angle (radians) of the given length, 2 x half
    // width wide in the batch's plane; texture coordinates are kept.
    void PlaceBeam(int slot, const vec3& start, float angle, float length);
    // A beam from `from` to `to` (x and y only).
    void SetBeam(int slot, const vec3& to, const vec3& from);
    // Slots whose picture repeats `repeats` times along the beam.
    int AddBeam(float repeats);
    // Scrolls the picture of every used slot along its beam by du.
    void Scroll(float du);
    // Shows one cell of the picture on a slot: u across the beam, v along.
    void SetCell(int slot, const sCell& c) { SetCellCoordinates(slot, c); }

private:
    float m_HalfWidth, m_Z;
};

class cLetterBatch : public cSpriteBatch {
public:
    static constexpr int kCapacity = 512;
    // How long a letter lives, in seconds.
    static constexpr float kLife = 3;

    cLetterBatch();
    // One letter a character, centred on x at height y.
    void ShowText(const std::string& text, float x, float y);
    // One 30 Hz step: grow for a second, hold, shrink, rise; free at 3 s.
    void Step();
    float GetTimer(int slot) const { return m_Timers[static_cast<size_t>(slot)]; }

private:
    std::vector<float> m_Timers;
    int m_Font = -1;
};
