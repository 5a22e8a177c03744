// A window function and a control that write down every message they get,
// in one shared list, so tests can check what a window saw and in what order.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/gui.h"

namespace testsupport {

struct sSeen {
    std::string who;  // window or control name
    int message = 0, p1 = 0, p2 = 0;
    bool operator==(const sSeen& o) const {
        return who == o.who && message == o.message && p1 == o.p1 && p2 == o.p2;
    }
};

inline std::ostream& operator<<(std::ostream& os, const sSeen& s) {
    return os << "{" << s.who << ", " << s.message << ", " << s.p1 << ", " << s.p2 << "}";
}

// Records, then does what any window does.
class cProbeWF : public vok::cWindowFunction {
public:
    explicit cProbeWF(std::vector<sSeen>* seen, std::vector<int> ignore = {vok::e_wndPaint})
        : m_Seen(seen), m_Ignore(std::move(ignore)) {}
    int Call(vok::cWindow* window, int message, int p1, int p2) override {
        bool quiet = false;
        for (int m : m_Ignore) quiet = quiet || m == message;
        if (!quiet) m_Seen->push_back({window->GetName(), message, p1, p2});
        return vok::cWindowFunction::Call(window, message, p1, p2);
    }

private:
    std::vector<sSeen>* m_Seen;
    std::vector<int> m_Ignore;
};

// A rectangle that takes the mouse; answers `reply` to every message.
class cProbeCtrl : public vok::cCtrl {
public:
    cProbeCtrl(const std::string& name, std::vector<sSeen>* seen, float x, float y, float w, float h)
        : cCtrl(name), m_Seen(seen), m_X(x), m_Y(y), m_W(w), m_H(h) {}
    int Message(int message, int p1, int p2) override {
        if (message != vok::e_wndTimer || recordTimer) m_Seen->push_back({GetName(), message, p1, p2});
        return reply;
    }
    bool HitTest(float x, float y) const override { return vok::InsideRect(x, y, m_X, m_Y, m_W, m_H); }
    void Render() override { ++renders; }

    int reply = 0;
    int renders = 0;
    bool recordTimer = false;

private:
    std::vector<sSeen>* m_Seen;
    float m_X, m_Y, m_W, m_H;
};

}  // namespace testsupport
