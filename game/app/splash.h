// The splash screen: pictures shown one group (node) after another, each
// faded in and out over half a second, before the loading screen. The
// script "conf/splash.lua" builds the nodes in its function FillSplash(w)
// with w:SetBackColor(r, g, b), w:AddNode(seconds) and
// node:AddImage(texture, x, y, width, height) in the 800 x 600 screen (y up).
// Every picture of "texture/splash/" is loaded first so the script can name
// them. A splash without nodes ends on its first update.
#pragma once

#include <functional>
#include <string>
#include <deque>
#include <vector>

#include "engine/base/tween.h"
#include "engine/core/widget.h"

class cSplashWidget : public vok::cWidget {
public:
    struct sRect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    class cNode {
    public:
        explicit cNode(float seconds) : m_TimeLeft(seconds) {}
        void AddImage(const std::string& texture, float x, float y, float width, float height);

        float m_TimeLeft;
        std::vector<int> m_Textures;
        std::vector<sRect> m_Rects;
    };

    using EndFunction = std::function<void()>;
    using BackColorFunction = std::function<void(float r, float g, float b)>;

    // Loads the splash pictures and runs the splash script (an empty script
    // name skips both).
    cSplashWidget(EndFunction end, BackColorFunction backColor, const std::string& script = "{StaticPath}/conf/splash.lua");

    void SetBackColor(float r, float g, float b);
    cNode* AddNode(float seconds);

    void Update(float seconds) override;
    void Render() override;

    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    int GetCurrentNode() const { return m_Current; }
    float GetFade() const { return m_Fade.current; }

private:
    void LoadPictures();
    void RunScript(const std::string& script);
    void DrawNode(const cNode& node);

    EndFunction m_End;
    BackColorFunction m_BackColor;
    float m_Back[3] = {0, 0, 0};
    std::deque<cNode> m_Nodes;  // stable addresses: scripts keep nodes
    int m_Current = 0;
    vok::cTween m_Fade;
    bool m_Fading = false;
    bool m_Ended = false;
};

// cSplashWidget and cNode for scripts.
bool RegisterSplashScriptNames();
