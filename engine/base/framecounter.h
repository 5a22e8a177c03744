// A time-driven frame index: animated textures and materials, GUI animations,
// cursors, mesh animations, particles and game objects all step their frames
// with it. Feed it elapsed seconds; it tells how many frames went by.
#pragma once

namespace vok {

class cFrameCounter {
public:
    enum eMode {
        e_Stop = 0,
        e_Forward = 1,
        e_Backward = 2,
        e_LoopForward = 3,
        e_LoopBackward = 4,
        e_PingPong = 5
    };

    // Starts at frame 0 with the time cleared, then sets the mode with reset.
    void Setup(int frameCount, float framesPerSecond, int mode);
    // Values above the last mode are stored but change nothing else.
    void SetMode(int mode, bool reset);
    // Returns the number of frames advanced (0 while stopped or with fewer
    // than two frames).
    int Advance(float seconds);

    int GetMode() const { return m_Mode; }
    int GetFrame() const { return m_Frame; }
    int GetCount() const { return m_Count; }
    int GetStep() const { return m_Step; }
    void SetFrame(int frame) { m_Frame = frame; }

private:
    void StepPingPong(int n);

    int m_Mode = e_Stop;
    int m_Frame = 0;
    int m_Count = 0;
    float m_Time = 0.f;
    float m_Period = 0.f;
    int m_Step = 1;
};

}  // namespace vok
