// The extra-life effect of a level: when the player earns a life, a
// picture flies from a start rectangle to a finish rectangle (four copies,
// each a little later and fainter, between 0.5 s and about 1.8 s), while a
// tile animation (a burst) plays over both rectangles, widened by 24 units
// on every side; after 2 s it is over. Start restarts it from the beginning.
//
// Geometry and textures address the parts by element bits: e_effStart and
// e_effFinish for the two rectangles (SetPos, SetSize), e_effImage for the
// flying picture and e_effEffect for the burst (SetTexture, SetUVSize; for
// the burst SetUVSize(columns, rows) sets its tiles).
#pragma once

#include <string>

#include "engine/base/framecounter.h"
#include "engine/gui/ctrl.h"

class cKolbax2LifeCtrl : public vok::cCtrl {
public:
    enum : int {
        e_effStart = 0x10000,
        e_effFinish = 0x20000,
        e_effImage = 0x40000,
        e_effEffect = 0x80000,
    };
    static constexpr float kIdle = -1.f;
    static constexpr float kDuration = 2.f;

    explicit cKolbax2LifeCtrl(const std::string& name);

    void Render() override;
    int Message(int message, int p1, int p2) override;
    void SetPos(float x, float y, int element = 0) override;
    void SetSize(float width, float height, int element = 0) override;
    void SetUVPos(float u, float v, int element = 0) override;
    void SetUVSize(float width, float height, int element = 0) override;
    const char* GetTypeName() const override { return "cKolbax2LifeCtrl"; }

    virtual void SetTexture(const std::string& name, int element);
    virtual void Start() { m_Clock = 0; }

    // Seconds since Start; kIdle when not running.
    float GetClock() const { return m_Clock; }

private:
    void DrawImageCopies(vok::cTextRenderer& renderer) const;

    int m_ImageTexture = 0;
    vok::sRect m_Start, m_Finish;
    float m_Clock = kIdle;
    vok::sRect m_ImageUV{0, 0, 1, 1};
    int m_EffectTexture = 0;
    int m_Columns = 1, m_Rows = 1;
    vok::sRect m_EffectUV{0, 0, 1, 1};
    vok::cFrameCounter m_Counter;
};
