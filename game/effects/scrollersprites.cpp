#include "game/effects/scrollersprites.h"

#include "engine/base/tick.h"

namespace {

constexpr int kColumns = 4, kRows = 2, kCells = kColumns * kRows;
// A launch every 5 to 7 s; half-sizes 8 to 10; a crossing takes 33 to 100 s.
constexpr float kPeriodMin = 5, kPeriodMax = 7, kSizeMin = 8, kSizeMax = 10;
constexpr float kSpeedMin = 0.01f, kSpeedMax = 0.03f;
// They start this far beyond the field's side.
constexpr float kOffside = 100;
// Far machines are dimmed and a little blue, so they read as distant.
constexpr float kTint = 0.5f;

}  // namespace

cScrollerSprites::cScrollerSprites() : cSpriteBatch(kCapacity, "effect_robots"), m_Sprites(kCapacity) {}

int cScrollerSprites::AddSprite(int cell, float size, const vec3& start, const vec3& end, float speed) {
    const int slot = TakeSlot();
    m_Sprites[static_cast<size_t>(slot)] = {start, end, size, speed};
    SetCellCoordinates(slot, CellOf(kColumns, kRows, cell));
    Place(slot);
    return slot;
}

void cScrollerSprites::Place(int slot) {
    const sCrossing& s = m_Sprites[static_cast<size_t>(slot)];
    const vec3 p = s.Position();
    const vec3 path = s.end - s.start;
    // Turned along the path, but never upside down: one flying towards -x
    // is mirrored instead. A sprite with no path stays upright.
    const vec3 a = path.LengthSq() > 0 ? path * (1 / path.Length()) : vec3{1, 0, 0};
    vec3 b = vok::Cross(vec3{0, 0, 1}, a);
    if (b.y < 0) b = -b;
    PlaceQuad(slot, p, a, b, s.size);
}

void cScrollerSprites::Tick(const vec3& fieldMin, const vec3& fieldMax) {
    m_Countdown -= vok::kTickTime;
    if (m_Countdown < 0) {
        m_Countdown = Uniform(kPeriodMin, kPeriodMax);
        const int cell = static_cast<int>(m_Random.Next() * kCells) % kCells;
        const float size = Uniform(kSizeMin, kSizeMax);
        const float x0 = m_Random.Next() < 0.5f ? fieldMin.x - kOffside : fieldMax.x + kOffside;
        const float y1 = Uniform(2 * fieldMin.y, 2 * fieldMax.y);
        const float y2 = Uniform(2 * fieldMin.y, 2 * fieldMax.y);
        const float speed = Uniform(kSpeedMin, kSpeedMax);
        AddSprite(cell, size, {x0, y1, kDepth}, {-x0, y2, kDepth}, speed);
    }
    for (int slot = GetUsedCount() - 1; slot >= 0; --slot) {
        if (!IsUsed(slot)) continue;
        sCrossing& s = m_Sprites[static_cast<size_t>(slot)];
        if (s.Step()) {
            s = sCrossing();
            FreeSlot(slot);
        } else {
            Place(slot);
        }
    }
}

void cScrollerSprites::Clear() {
    for (sCrossing& s : m_Sprites) s = sCrossing();
    ClearSlots();
    m_Countdown = 0;
}

void cScrollerSprites::Draw() {
    if (GetUsedCount() > 0) DrawTinted(kTint, kTint, kTint * 1.15f, 0.85f);
}
