#include "game/app/menufigures.h"

#include "engine/render/render.h"

namespace {

constexpr int kCells = 2;  // the picture's grid: 2 x 2 figures
// The trail: particles a second, their life, size and drift.
constexpr float kTrailRate = 20;
// Figures are dimmed so that they pass behind the menus without pulling the
// eye away from the text.
constexpr float kTint = 0.55f;

}  // namespace

cMenuFigures::cMenuFigures() : cSpriteBatch(kCapacity, "effect_bosses"), m_Figures(kCapacity) {}

cMenuFigures::~cMenuFigures() { Clear(); }

int cMenuFigures::AddFigure(int kind, float size, const vec3& start, const vec3& end, float speed) {
    const int slot = TakeSlot();
    // A full batch hands out slot 0 again: its old figure's trail goes first.
    sFigure& f = m_Figures[static_cast<size_t>(slot)];
    m_Trails.ReleaseEmitter(f.trail);
    f = sFigure();
    f.path = {start, end, size, speed};
    SetCellCoordinates(slot, CellOf(kCells, kCells, kind));
    f.trail = m_Trails.MakeMenuTrail(kTrailRate);
    m_Trails.SetLifeRange(f.trail, 6, 6.5f);
    m_Trails.SetSizeRange(f.trail, 0.2f, 0.3f);
    m_Trails.SetGrowth(f.trail, 0.15f);
    m_Trails.SetVelocitySpread(f.trail, 1.f / 6);
    m_Trails.MoveEmitter(f.trail, start);
    m_Trails.UseColorRamp(f.trail);
    m_Trails.SetColors(f.trail, 0xC0FFFFFF, 0x80FFFFFF, 0x00FFFFFF);
    Place(slot);
    return slot;
}

void cMenuFigures::Place(int slot) {
    const sFigure& f = m_Figures[static_cast<size_t>(slot)];
    const vec3 p = f.path.Position();
    const vec3 a = f.path.end.x > f.path.start.x ? vec3{1, 0, 0} : vec3{-1, 0, 0};
    const vec3 b = {0, 0, 1};
    PlaceQuad(slot, p, a, b, f.path.size);
    m_Trails.MoveEmitter(f.trail, p);
}

void cMenuFigures::Free(int slot) {
    m_Trails.ReleaseEmitter(m_Figures[static_cast<size_t>(slot)].trail);
    m_Figures[static_cast<size_t>(slot)] = sFigure();
    FreeSlot(slot);
}

void cMenuFigures::Step() {
    for (int slot = GetUsedCount() - 1; slot >= 0; --slot) {
        if (!IsUsed(slot)) continue;
        sFigure& f = m_Figures[static_cast<size_t>(slot)];
        if (f.path.Step())
            Free(slot);
        else
            Place(slot);
    }
}

void cMenuFigures::Clear() {
    for (int slot = GetUsedCount() - 1; slot >= 0; --slot)
        if (IsUsed(slot)) Free(slot);
    ClearSlots();
    m_Trails.Clear();
}

void cMenuFigures::Draw() {
    if (!vok::theRender || !vok::theRender->IsCreated()) return;
    m_Trails.Render();
    DrawTinted(kTint, kTint, kTint * 1.1f, 0.8f);
}
