/*
 * Turns elapsed seconds into frame steps. Advance adds the time, turns whole periods into a count
 * n, moves the index by the mode's rule and keeps the remainder for the next call. Setup must come
 * first, because it sets the frame count and the period. SetMode changes direction and may rewind.
 * Forward and Backward clamp at an end and switch to e_Stop, the loop modes wrap, and PingPong
 * turns at both ends.
 */
#include "engine/base/framecounter.h"

namespace vok {

void cFrameCounter::Setup(int frameCount, float framesPerSecond, int mode) {
    m_Count = frameCount;
    m_Time = 0.f;
    m_Frame = 0;
    m_Period = 1.f / framesPerSecond;
    m_Step = 1;
    SetMode(mode, true);
}

void cFrameCounter::SetMode(int mode, bool reset) {
    m_Mode = mode;
    switch (mode) {
        case e_Stop:
            m_Time = 0.f;
            if (reset) m_Frame = 0;
            break;
        case e_Forward:
        case e_LoopForward:
            m_Step = 1;
            if (reset) {
                m_Frame = 0;
                m_Time = 0.f;
            }
            break;
        case e_Backward:
        case e_LoopBackward:
            m_Step = -1;
            if (reset) {
                m_Time = 0.f;
                // A Backward reset moves one frame back from the current one, but never below 0.
                m_Frame = m_Frame > 0 ? m_Frame - 1 : 0;
            }
            break;
        case e_PingPong:
            if (reset) {
                m_Step = 1;
                m_Time = 0.f;
                m_Frame = 0;
            }
            break;
        default:
            break;
    }
}

void cFrameCounter::StepPingPong(int n) {
    for (int i = 0; i < n; ++i) {
        m_Frame += m_Step;
        // The direction turns one frame at a time: with 3 frames, starting at 0, the index goes 1,
        // 2, 1, 0, 1.
        if (m_Frame >= m_Count - 1 || m_Frame <= 0) m_Step = -m_Step;
    }
}

int cFrameCounter::Advance(float seconds) {
    if (m_Mode == e_Stop || m_Count < 2) return 0;
    m_Time += seconds;
    if (m_Time < m_Period) return 0;
    // With a period of 0.1 and 0.25 s gathered, n is 2 and 0.05 s carries over to the next call.
    const int n = static_cast<int>(m_Time / m_Period);
    m_Time -= static_cast<float>(n) * m_Period;
    switch (m_Mode) {
        case e_Forward:
            m_Frame += n;
            if (m_Frame >= m_Count) {
                m_Frame = m_Count - 1;
                m_Mode = e_Stop;
            }
            break;
        case e_Backward:
            m_Frame -= n;
            if (m_Frame < 0) {
                m_Frame = 0;
                m_Mode = e_Stop;
            }
            break;
        case e_LoopForward:
            m_Frame = (m_Frame + n) % m_Count;
            break;
        case e_LoopBackward:
            // Adding m_Count lifts C++'s negative remainder: with 5 frames, frame 1 and n 3, (-2 %
            // 5 + 5) % 5 gives 3.
            m_Frame = ((m_Frame - n) % m_Count + m_Count) % m_Count;
            break;
        case e_PingPong:
            StepPingPong(n);
            break;
        default:
            break;
    }
    return n;
}

}  // namespace vok
