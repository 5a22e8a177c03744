// Scenes: the stage of a level or a menu, the cameras and lights read from a
// scene file. BeginScene3D sets the projection, the view of the current
// camera (moved along its tracks while the camera clock runs) and the scene's
// lights on the render device; EndScene3D switches the lights off again.
//
// The scene manager is a named resource list whose entry 0, "unnamed", has
// the default camera and one white-ish point light above the field.
//
//   cScene* s = cScene::Create("field01");
//   ReadScene(s, "{StaticPath}/scene/field01.3ds");
//   s->SetCamera("camera");
//   BeginScene3D(*s);  ... draw meshes ...  EndScene3D(*s);
#pragma once

#include <string>
#include <vector>

#include "engine/base/framecounter.h"
#include "engine/base/reslist.h"
#include "engine/base/vmath.h"
#include "engine/render/render.h"

namespace vok {

// A Catmull-Rom curve of vec3 keyed by time (seconds), the ends extended
// linearly beyond the first and last keys.
class cCameraTrack {
public:
    void AddKey(const vec3& value, float time);
    void Clear() {
        m_Times.clear();
        m_Values.clear();
    }
    bool Empty() const { return m_Times.empty(); }
    int Size() const { return static_cast<int>(m_Times.size()); }
    float LastTime() const { return m_Times.empty() ? 0 : m_Times.back(); }
    vec3 Evaluate(float t) const;

private:
    float Time(int i) const;
    vec3 Value(int i) const;
    std::vector<float> m_Times;
    std::vector<vec3> m_Values;
};

class cCamera {
public:
    std::string m_Name = "unnamed";
    float m_Fov = kPi / 4;
    vec3 m_Position;
    vec3 m_Direction{0, 1, 0};
    vec3 m_Up{0, 0, 1};
    vec3 m_Right{1, 0, 0};
    cCameraTrack m_PositionTrack, m_TargetTrack, m_UpTrack;

    // Moves by an offset in the camera's own axes (x forward, y right, z up).
    void Move(const vec3& offset);
    void Set(const vec3& position, const vec3& target, const vec3& up);
    // The largest last-key time of the three tracks (0 when none is positive).
    float TrackLength() const;
    bool HasTracks() const;
    // Places the camera where its tracks are at time t.
    void FollowTracks(float t);
};

struct sSceneLight {
    std::string m_Name = "unnamed";
    int m_DeviceIndex = 0;
    sLight m_Light{{0, 0, 0}, {0, 0, 1}, 0, 200};
    bool m_Enabled = false;
};

class cScene {
public:
    // Makes a scene with the default camera and hands it to the scene
    // manager (into the reserved slot when asked); returns it.
    static cScene* Create(const std::string& name, bool reserved = false);
    explicit cScene(std::string name);

    // Appends a copy; the scene's first camera becomes the current one.
    int AddCamera(const cCamera& camera);
    // Current camera := the first camera of that name, else 0; the camera
    // clock is set to the camera's track length at 30 frames a second, stopped.
    void SetCamera(const std::string& name);
    cCamera& GetCamera();
    const cCamera& GetCamera() const;

    std::string m_Name;
    std::vector<sSceneLight> m_Lights;
    std::vector<cCamera> m_Cameras;
    int m_Current = 0;
    cFrameCounter m_Clock;
};

using cSceneManager = cResourceList<cScene>;
extern cSceneManager* theSceneManager;

void CreateSceneManager();
void DestroySceneManager();

void BeginScene3D(cScene& scene);
// The projection and view of a camera, the world back to identity (what
// BeginScene3D does for the scene's current camera).
void SetCameraTransforms(const cCamera& camera);
void EndScene3D(cScene& scene);
void DumpScenes();

}  // namespace vok
