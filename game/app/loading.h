// The loading queue: every resource of the game (textures, scenes, meshes
// with their materials and bodies, sounds, music, brick meshes and brick
// materials) is a load item. The loading script "conf/loading.lua" makes
// the items; each joins the queue of the one loading widget, which loads
// them in order while the loading screen shows the progress, and calls its
// finish function once the queue is empty.
//
// Each item takes two frames: one to announce it (progress and label), one
// to load it. With a label shown, the load waits for a frame number that is
// a multiple of 6, so that the label can be read. The progress shows on the
// GUI window "loading" (made by "gui/game_loading.lua"): its progress bar
// "progress" and, when the script makes one, its line "label". Without that
// window the widget draws a plain picture and bar itself.
//
//   cLoadingWidget* w = new cLoadingWidget([] { app->FinishLoading(); });
//   g_Game->SetFocusWidget("loading");   // runs conf/loading.lua
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/widget.h"
#include "engine/files/filename.h"

namespace vok {
class cWindow;
class cProgressBarSysCtrl;
class cLabelCtrl;
}  // namespace vok

// An item: a file and a flag. Its name (the file's base name) becomes the
// name of the resource it makes.
class cLoadData {
public:
    cLoadData(const std::string& path, int flag);
    virtual ~cLoadData() = default;
    cLoadData(const cLoadData&) = delete;
    cLoadData& operator=(const cLoadData&) = delete;

    virtual void Load() = 0;

    const std::string& GetPath() const { return m_Path; }  // as given
    const vok::filename& GetFile() const { return m_File; }
    const std::string& GetName() const { return m_File.file(); }
    int GetFlag() const { return m_Flag; }

protected:
    std::string m_Path;
    vok::filename m_File;
    int m_Flag;
};

class cLoadTexture : public cLoadData {
public:
    explicit cLoadTexture(const std::string& path) : cLoadData(path, 0) {}
    void SetParameters(int parameters) { m_Parameters = parameters; }
    void Load() override;

private:
    int m_Parameters = 0;
};

class cLoadScene : public cLoadData {
public:
    explicit cLoadScene(const std::string& path) : cLoadData(path, 0) {}
    void Load() override;
};

class cLoadSound : public cLoadData {
public:
    // `system`: the buffer takes the sound manager's reserved slot.
    cLoadSound(const std::string& path, bool system) : cLoadData(path, system ? 1 : 0) {}
    // How many playbacks at once (clamped to 1..20 by the reader).
    void SetParameters(unsigned parameters) { m_Parameters = parameters; }
    unsigned GetParameters() const { return m_Parameters; }
    void Load() override;

private:
    unsigned m_Parameters = 1;
};

class cLoadMusic : public cLoadData {
public:
    cLoadMusic(const std::string& path, bool system) : cLoadData(path, system ? 1 : 0) {}
    // A named music entry that starts at `startOrder` of the module.
    cLoadMusic(const std::string& musicName, const std::string& path, int startOrder, int length, bool system)
        : cLoadData(path, system ? 1 : 0), m_MusicName(musicName), m_StartOrder(startOrder), m_Length(length) {}
    void Load() override;

private:
    std::string m_MusicName;
    int m_StartOrder = 0;
    int m_Length = 0;
};

// Parameter bits of mesh items.
enum eLoadMeshBits { e_LoadNoMaterial = 1, e_LoadNoMesh = 2, e_LoadNoTextures = 4 };

class cLoadMesh : public cLoadData {
public:
    explicit cLoadMesh(const std::string& path) : cLoadData(path, 0) {}
    void SetParameters(int parameters) { m_Parameters = parameters; }
    void Load() override;

protected:
    int m_Parameters = 0;

private:
    bool LoadModel();
    void LoadMaterialTextures(int material);
    void LoadBody();
    void RunModelScript();
};

class cLoadBrickMesh : public cLoadMesh {
public:
    explicit cLoadBrickMesh(const std::string& path) : cLoadMesh(path) {}
    void Load() override;
};

class cLoadBrickMaterial : public cLoadData {
public:
    explicit cLoadBrickMaterial(const std::string& path) : cLoadData(path, 0) {}
    void Load() override;
};

// Names collected by the brick items, in load order (read by the resource
// index once loading has finished).
std::vector<std::string>& BrickMeshNames();
std::vector<std::string>& BrickMaterialNames();

class cLoadingWidget : public vok::cWidget {
public:
    using FinishFunction = std::function<void()>;

    explicit cLoadingWidget(FinishFunction finish, const std::string& script = "{StaticPath}/conf/loading.lua");
    ~cLoadingWidget() override;

    // The one loading widget, or null.
    static cLoadingWidget* GetCurrent() { return s_Current; }

    // Appends an item; returns the new queue length.
    int Add(std::unique_ptr<cLoadData> item);

    // Shows the screen "loading" (its bar "progress" and line "label" follow
    // the queue) and runs the loading script.
    void OnFocus() override;
    void OnFocusLost() override;
    void Render() override;
    void Update(float seconds) override;

    // A label shows the file being loaded (the load then waits for it).
    void SetLabelShown(bool shown) { m_LabelShown = shown; }
    // Without a label, each Update goes on announcing and loading items
    // until this many seconds have passed (0: one step an Update), so that
    // loading is not held to the frame rate.
    void SetFrameBudget(float seconds) { m_Budget = seconds; }
    void SetBackColor(float r, float g, float b) { m_Back[0] = r, m_Back[1] = g, m_Back[2] = b; }

    float GetProgress() const { return m_Progress; }
    const std::string& GetLabel() const { return m_Label; }
    int GetQueued() const { return static_cast<int>(m_Queue.size()); }
    float GetDone() const { return m_Done; }
    bool IsLoading() const { return m_Loading != nullptr; }

private:
    void Step();
    void Announce();
    void LoadCurrent();
    void DrawProgress();
    void FindScreen();

    static cLoadingWidget* s_Current;

    FinishFunction m_Finish;
    std::string m_Script;
    std::deque<std::unique_ptr<cLoadData>> m_Queue;
    std::unique_ptr<cLoadData> m_Loading;
    float m_Done = 0;
    float m_Length = 0;
    float m_Progress = 0;
    std::string m_Label;
    bool m_LabelShown = false;
    bool m_Start = true;
    int m_FrameCounter = 0;
    float m_Budget = 0;
    float m_Back[3] = {0, 0, 0};
    // The screen and its controls; they live with the GUI.
    vok::cWindow* m_Screen = nullptr;
    vok::cProgressBarSysCtrl* m_Bar = nullptr;
    vok::cLabelCtrl* m_LabelCtrl = nullptr;
};

// Makes an item and hands it to the loading widget. Without one the item
// is never loaded (a warning says so); it is kept until the program ends
// so that the caller's pointer stays valid.
template <typename T, typename... A>
T* MakeLoadItem(A&&... args);

// Where items go: the loading widget, else the orphans.
void QueueLoadItem(std::unique_ptr<cLoadData> item);

template <typename T, typename... A>
T* MakeLoadItem(A&&... args) {
    auto item = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = item.get();
    QueueLoadItem(std::move(item));
    return raw;
}

// The item constructors as script functions (cLoadTexture(path), ...).
bool RegisterLoadingScriptNames();
