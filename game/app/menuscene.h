// The widget behind the menus ("menu"): focused whenever no level runs, it
// draws the menu hall, a 3D scene from the data (the scene "gui00" with its
// camera and lights, the main mesh "gui00" playing its clip "base" in a
// loop, the projection plane "gui01" and the projector "gui02"), lets a
// figure cross the hall every five to seven seconds, and can show two live
// previews on the projection plane: the bat the player is choosing
// (ShowBat) and the level the player has selected (ShowLevel). Both are
// drawn into the render target "rt_menu" (made by the application at
// start-up), which the materials of "gui01" and "gui02" show. Over the hall
// lies a shade that darkens it, most in the middle of the screen, where the
// menu windows stand, so that their text reads well; the previews and the
// figures pass in front of the shade.
//
// Ownership. The previews borrow the game's level widgets through the
// calls given at construction: the level preview builds the standard (or
// scroller) level from its record and ticks, moves and draws it while the
// preview is on; the previewed bat is an object of the standard level and
// the widget keeps only its handle, so a level cleared under the preview
// (a level started, a level preview built) leaves no dangling bat: the
// handle then names nothing and the preview shows no bat. The widget owns
// the figures with their trails and its copy of the hall's animation.
//
// Music: "music000" fades in when the widget gets the focus and out when
// it loses it (a level takes the focus with its own music).
//
// Lifecycle: made once after loading, owned by the engine's widget list.
// Without a render device nothing is drawn; everything else runs.
#pragma once

#include <functional>
#include <string>

#include "engine/core/widget.h"
#include "engine/render/animations.h"
#include "game/app/menufigures.h"
#include "game/objects/object.h"

class cLevel;
class cLevelSlot;
struct cLevelRecord;

// What the menu background asks of the game.
struct sMenuCalls {
    // The standard (false) or scroller (true) level widget's slot; null
    // when there is none (then the standard one stands in).
    std::function<cLevelSlot*(bool scroller)> slot;
    // The level record of a theme's level; null when unknown.
    std::function<const cLevelRecord*(const std::string& theme, int index)> findLevel;
    // The background picture of a theme's level.
    std::function<std::string(const std::string& theme, int index)> background;
    // Fades a music in (true) or out over the seconds.
    std::function<void(const std::string& name, bool in, float seconds)> fadeMusic;
};

class cMenuWidget : public vok::cWidget {
public:
    // Seconds until the first figure; then 5 to 7 s between figures.
    static constexpr float kFirstFigure = 1;

    explicit cMenuWidget(sMenuCalls calls);
    ~cMenuWidget() override;

    void Render() override;
    void Tick() override;
    void Update(float seconds) override;
    void OnFocus() override;
    void OnFocusLost() override;

    // The bat of that mesh name on the projection plane; "" removes it.
    virtual void ShowBat(const std::string& name);
    // That level of the theme on the projection plane; an empty theme
    // turns the preview off.
    virtual void ShowLevel(const std::string& theme, int index);

    bool IsBatShown() const { return m_BatPreview; }
    bool IsLevelShown() const { return m_LevelPreview; }
    // The previewed bat's handle (0: none); it may name nothing any more.
    cObject::tHandle GetBatHandle() const { return m_Bat; }
    // The previewed bat while it exists, else null.
    class cBat* GetBat() const;
    const cMenuFigures& GetFigures() const { return m_Figures; }
    float GetFigureTimer() const { return m_FigureTimer; }

private:
    cLevel* StandardLevel() const;
    void LaunchFigure();
    void FindResources();
    bool BeginPreview();
    void EndPreview();
    void DrawBatPreview();
    void DrawLevelPreview();
    void DrawHall();
    void DrawProjection();
    void DrawShade();

    sMenuCalls m_Calls;
    int m_Target = 0;       // the texture "rt_menu"
    int m_BatScene = 0;     // scene named like the shown bat
    cObject::tHandle m_Bat = 0;
    bool m_BatPreview = false;
    bool m_LevelPreview = false;
    cLevelSlot* m_PreviewSlot = nullptr;  // the level being previewed
    int m_Scene = 0;        // "gui00"
    int m_HallMaterial = 0, m_ScreenMaterial = 0;
    int m_Hall = 0, m_Plane = 0, m_Projector = 0;
    bool m_Found = false;
    vok::cAnimations m_Animation;
    cMenuFigures m_Figures;
    float m_FigureTimer = kFirstFigure;
    float m_BatTurn = 0;  // the previewed bat turns slowly on its stand
    bool m_TargetBlank = false;
};
