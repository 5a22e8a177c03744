#include "engine/render/scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/log.h"

namespace vok {

cSceneManager* theSceneManager = nullptr;

namespace {

constexpr float kCameraFps = 30;
constexpr float kNear = 1, kFar = 500;

}  // namespace

// --- camera tracks -------------------------------------------------------

void cCameraTrack::AddKey(const vec3& value, float time) {
    // Before a key of an equal time, as the curves of the level do.
    const auto at = std::lower_bound(m_Times.begin(), m_Times.end(), time);
    const auto i = at - m_Times.begin();
    m_Times.insert(at, time);
    m_Values.insert(m_Values.begin() + i, value);
}

float cCameraTrack::Time(int i) const {
    const int n = Size();
    if (i < 0) return m_Times[0] + (m_Times[1] - m_Times[0]) * static_cast<float>(i);
    if (i > n - 1) return m_Times[n - 1] + (m_Times[n - 1] - m_Times[n - 2]) * static_cast<float>(i - n + 1);
    return m_Times[i];
}

vec3 cCameraTrack::Value(int i) const {
    const int n = Size();
    if (i < 0) return m_Values[0] + (m_Values[1] - m_Values[0]) * static_cast<float>(i);
    if (i > n - 1)
        return m_Values[n - 1] + (m_Values[n - 1] - m_Values[n - 2]) * static_cast<float>(i - n + 1);
    return m_Values[i];
}

vec3 cCameraTrack::Evaluate(float t) const {
    if (m_Times.empty()) return {};
    if (m_Times.size() == 1) return m_Values[0];
    const int c = static_cast<int>(std::lower_bound(m_Times.begin(), m_Times.end(), t) - m_Times.begin());
    const int a = c - 1;
    const float span = Time(a + 1) - Time(a);
    if (span <= 0) return Value(c);
    const float u = (t - Time(a)) / span, u2 = u * u, u3 = u2 * u;
    const float w0 = (-u3 + 2 * u2 - u) / 2, w1 = (3 * u3 - 5 * u2 + 2) / 2;
    const float w2 = (-3 * u3 + 4 * u2 + u) / 2, w3 = (u3 - u2) / 2;
    return Value(c - 2) * w0 + Value(c - 1) * w1 + Value(c) * w2 + Value(c + 1) * w3;
}

// --- cameras -------------------------------------------------------------

void cCamera::Move(const vec3& o) { m_Position += m_Direction * o.x + m_Right * o.y + m_Up * o.z; }

void cCamera::Set(const vec3& position, const vec3& target, const vec3& up) {
    m_Position = position;
    m_Direction = Normalize(target - position);
    m_Right = Normalize(Cross(m_Direction, up));
    m_Up = Cross(m_Right, m_Direction);
}

float cCamera::TrackLength() const {
    return std::max({m_PositionTrack.LastTime(), m_TargetTrack.LastTime(), m_UpTrack.LastTime(), 0.f});
}

bool cCamera::HasTracks() const {
    return !m_PositionTrack.Empty() && !m_TargetTrack.Empty() && !m_UpTrack.Empty();
}

void cCamera::FollowTracks(float t) {
    Set(m_PositionTrack.Evaluate(t), m_TargetTrack.Evaluate(t), m_UpTrack.Evaluate(t));
}

// --- scenes --------------------------------------------------------------

cScene::cScene(std::string name) : m_Name(std::move(name)) { AddCamera(cCamera()); }

cScene* cScene::Create(const std::string& name, bool reserved) {
    if (!theSceneManager) {
        LogWarning("cScene", "Create: no scene manager for scene %s\n", name.c_str());
        return nullptr;
    }
    auto scene = std::make_unique<cScene>(name);
    cScene* result = scene.get();
    theSceneManager->Add(std::move(scene), name, reserved);
    return result;
}

int cScene::AddCamera(const cCamera& camera) {
    m_Cameras.push_back(camera);
    if (m_Cameras.size() == 1) SetCamera(camera.m_Name);
    return static_cast<int>(m_Cameras.size()) - 1;
}

void cScene::SetCamera(const std::string& name) {
    m_Current = 0;
    for (size_t i = 0; i < m_Cameras.size(); ++i)
        if (m_Cameras[i].m_Name == name) {
            m_Current = static_cast<int>(i);
            break;
        }
    const float length = m_Cameras.empty() ? 0 : m_Cameras[m_Current].TrackLength();
    m_Clock.Setup(static_cast<int>(kCameraFps * length), kCameraFps, cFrameCounter::e_Stop);
}

cCamera& cScene::GetCamera() { return m_Cameras.at(m_Current); }
const cCamera& cScene::GetCamera() const { return m_Cameras.at(m_Current); }

void CreateSceneManager() {
    if (theSceneManager) {
        LogWarning("CreateSceneManager", "Already exist\n");
        return;
    }
    theSceneManager = new cSceneManager(0, 1);
    cScene* unnamed = cScene::Create("unnamed", true);
    sSceneLight light;
    light.m_Light = {{0.8f, 0.8f, 0.8f}, {0, 0, 15}, 1, 200};
    light.m_Enabled = true;
    unnamed->m_Lights.push_back(light);
    LogText("CreateSceneManager", "Ok\n");
}

void DestroySceneManager() {
    delete theSceneManager;
    theSceneManager = nullptr;
}

namespace {

float SceneClockTime(const cScene& scene) {
    if (scene.m_Clock.GetMode() == cFrameCounter::e_Stop) return -1;
    return static_cast<float>(scene.m_Clock.GetFrame()) / kCameraFps;
}

}  // namespace

void SetCameraTransforms(const cCamera& camera) {
    if (!theRender) return;
    const sViewport& vp = theRender->GetViewport();
    const float aspect = vp.height > 0 ? static_cast<float>(vp.width) / vp.height : 1.f;
    theRender->SetTransform(e_TransformProjection, mat4::Perspective(camera.m_Fov, aspect, kNear, kFar));
    theRender->SetTransform(
        e_TransformView,
        mat4::LookAt(camera.m_Position, camera.m_Position + camera.m_Direction, camera.m_Up));
    theRender->SetTransform(e_TransformWorld, mat4());
}

void BeginScene3D(cScene& scene) {
    if (!theRender) return;
    if (!scene.m_Cameras.empty()) {
        cCamera& camera = scene.GetCamera();
        const float t = SceneClockTime(scene);
        if (t >= 0 && camera.HasTracks()) camera.FollowTracks(t);
        SetCameraTransforms(camera);
    }
    for (size_t i = 0; i < scene.m_Lights.size(); ++i) {
        sSceneLight& light = scene.m_Lights[i];
        if (!light.m_Enabled) continue;
        light.m_DeviceIndex = static_cast<int>(i);
        theRender->SetLight(light.m_DeviceIndex, light.m_Light);
    }
}

void EndScene3D(cScene& scene) {
    if (!theRender) return;
    for (const sSceneLight& light : scene.m_Lights)
        if (light.m_Enabled) theRender->SetLight(light.m_DeviceIndex, sLight{{0, 0, 0}, {0, 0, 0}, 0, 0});
}

void DumpScenes() {
    if (!theSceneManager) return;
    LogPrint("Scenes.\n");
    int count = 0;
    for (int i = 0; i < theSceneManager->Size(); ++i)
        if (theSceneManager->Valid(i)) {
            LogPrint("  | %2i | %15s |\n", i, theSceneManager->Get(i)->m_Name.c_str());
            ++count;
        }
    LogPrint("  Total count: %i\n", count);
}

}  // namespace vok
