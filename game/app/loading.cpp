/*
 * Loads game data one item at a time. A cLoadData subclass knows how to read one kind of file, and
 * QueueLoadItem hands each item to the current cLoadingWidget, or keeps it aside when there is
 * none. The widget's Update alternates between announcing the next item (label and progress bar)
 * and loading it. When the queue is empty it calls its finish function once per focus. Brick
 * meshes and brick skins append their names to two shared lists, which later code slices to index
 * the brick sets.
 */
#include "game/app/loading.h"

#include <chrono>

#include <utility>

#include "engine/base/log.h"
#include "engine/core/game.h"
#include "engine/files/filesystem.h"
#include "engine/gui/ctrl_label.h"
#include "engine/gui/gui.h"
#include "engine/gui/sysctrl_progress.h"
#include "engine/gui/window.h"
#include "engine/physics/body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/read3ds.h"
#include "engine/render/render.h"
#include "engine/render/scene.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "engine/sound/soundmanager.h"

namespace {

// Items made while no loading widget exists; kept so that pointers handed
// to scripts stay valid.
std::vector<std::unique_ptr<cLoadData>>& Orphans() {
    // Function-local static, so the vector lives for the rest of the program and the items it
    // holds are never destroyed.
    static std::vector<std::unique_ptr<cLoadData>> orphans;
    return orphans;
}

bool FileExists(const std::string& path) { return vok::cFileSystem().Exist(vok::filename(path)); }

int FindTexture(const std::string& name) {
    vok::cTextureManager* textures = vok::GetTextures();
    return textures ? textures->Find(name) : 0;
}

// Loads a texture from `folder` unless one of that name exists; false when
// there is none afterwards.
bool EnsureTexture(const std::string& folder, const std::string& file) {
    // Textures are looked up by the file part of the name, so a texture loaded earlier from any
    // folder counts as present.
    const std::string name = vok::filename(file).file();
    if (FindTexture(name) != 0) return true;
    if (!vok::GetTextures()) return false;
    vok::LoadTexture(folder + file);
    return FindTexture(name) != 0;
}

vok::sFrameGrid GridBeside(const std::string& folder, const std::string& file) {
    return vok::ReadFrameGrid(folder + vok::filename(file).file());
}

// The manager's index is written back into m_Number, so LoadMaterialTextures can fetch the
// material again by that number.
vok::cMaterial* AddMaterial(const std::string& name) {
    if (!vok::theMaterialManager) return nullptr;
    auto material = std::make_unique<vok::cMaterial>(name);
    vok::cMaterial* raw = material.get();
    const int index = vok::theMaterialManager->Add(std::move(material), name);
    raw->m_Number = index;
    return raw;
}

}  // namespace

std::vector<std::string>& BrickMeshNames() {
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string>& BrickMaterialNames() {
    static std::vector<std::string> names;
    return names;
}

// ---------------------------------------------------------------------------
// Items

cLoadData::cLoadData(const std::string& path, int flag) : m_Path(path), m_File(path), m_Flag(flag) {}

// An item queued while no widget exists is kept in Orphans rather than dropped, so pointers a
// script already holds stay valid.
void QueueLoadItem(std::unique_ptr<cLoadData> item) {
    if (cLoadingWidget* widget = cLoadingWidget::GetCurrent()) {
        widget->Add(std::move(item));
        return;
    }
    LogWarning("cLoadData", "cLoadingWidget is unavailable. Memory leak!\n");
    Orphans().push_back(std::move(item));
}

void cLoadTexture::Load() {
    if (FindTexture(GetName()) == 0 && vok::GetTextures()) vok::LoadTexture(m_Path);
}

void cLoadScene::Load() {
    if (!vok::theSceneManager || vok::theSceneManager->Find(GetName()) != 0) return;
    vok::ReadScene(vok::cScene::Create(GetName()), m_File);
}

void cLoadSound::Load() {
    uint32_t handle = 0;
    // A nonzero return from the reader is a failed read; the buffer is then never registered.
    if (vok::ReadSoundBuffer(&handle, static_cast<int>(m_Parameters), m_File) != 0) return;
    if (vok::g_SoundManager) vok::g_SoundManager->AddSoundBuffer(GetName(), handle, m_Flag != 0);
}

void cLoadMusic::Load() {
    vok::cSoundManager* sound = vok::g_SoundManager;
    if (!sound) return;
    // The buffer is read once per name. The music entry is added on every load, either under the
    // file's own name or under m_MusicName with its start order and length.
    if (sound->FindMusicBuffer(GetName()) == 0) {
        uint32_t handle = 0;
        if (vok::ReadMusicBuffer(&handle, m_File) != 0) return;
        sound->AddMusicBuffer(GetName(), handle, m_Flag != 0);
    }
    if (m_MusicName.empty())
        sound->AddMusic(GetName(), GetName(), 0, 0, m_Flag != 0);
    else
        sound->AddMusic(m_MusicName, GetName(), m_StartOrder, m_Length, m_Flag != 0);
}

void cLoadMesh::Load() {
    if (!LoadModel()) return;
    LoadBody();
    RunModelScript();
}

// A mesh or material is made only when its flag allows it, a manager exists and the name is not
// taken; otherwise null is passed to ReadModel for that part. A failed read returns false, so Load
// skips the body and the script.
bool cLoadMesh::LoadModel() {
    const std::string& name = GetName();
    vok::cMesh* mesh = nullptr;
    if (!(m_Parameters & e_LoadNoMesh) && vok::theMeshManager && vok::theMeshManager->Find(name) == 0) {
        auto made = std::make_unique<vok::cMesh>(name);
        mesh = made.get();
        vok::theMeshManager->Add(std::move(made), name);
    }
    vok::cMaterial* material = nullptr;
    if (!(m_Parameters & e_LoadNoMaterial) && vok::theMaterialManager && vok::theMaterialManager->Find(name) == 0)
        material = AddMaterial(name);
    if (vok::ReadModel(m_File, mesh, material) != 0) return false;
    if (material) {
        material->m_Name = name;
        if (!(m_Parameters & e_LoadNoTextures)) LoadMaterialTextures(material->m_Number);
    }
    return true;
}

void cLoadMesh::LoadMaterialTextures(int index) {
    vok::cMaterial* material = vok::theMaterialManager->Get(index);
    const std::string folder = m_File.full_dir();
    const std::string first = material->m_DiffuseName, second = material->m_ReflectionName;
    // The diffuse picture's frame grid (rows, columns) comes from a file beside the picture in the
    // model's folder.
    if (!first.empty() && EnsureTexture(folder, first)) {
        const vok::sFrameGrid grid = GridBeside(folder, first);
        material->SetDiffuse(vok::filename(first).file(), grid.rows, grid.columns);
    }
    if (!second.empty() && EnsureTexture(folder, second)) material->SetReflection(vok::filename(second).file());
}

void cLoadMesh::LoadBody() {
    // The collision body is an optional ".phs" file with the model's base name in the model's
    // folder; without it, or without a body manager, the model has no body.
    const std::string path = m_File.full_dir() + GetName() + ".phs";
    if (!FileExists(path) || !vok::GetBodies()) return;
    vok::cBody* body = vok::cBody::Create(GetName(), m_Flag != 0);
    if (!body || vok::ReadBody(body, path) != vok::e_ReadBodyOk)
        LogWarning("cLoadMesh", "Read: cDataManagerKX::ReadBody failed: %s\n", path.c_str());
}

void cLoadMesh::RunModelScript() {
    // An optional per-model ".lua" script; any items it queues join the end of the loading queue.
    const std::string path = m_File.full_dir() + GetName() + ".lua";
    if (FileExists(path) && vok::GetScript()) vok::GetScript()->LoadFile(path);
}

void cLoadBrickMesh::Load() {
    cLoadMesh::Load();
    const int index = vok::theMeshManager ? vok::theMeshManager->Find(GetName()) : 0;
    // The name is read back from the mesh manager after the load, so the list holds the mesh's
    // stored name.
    BrickMeshNames().push_back(vok::theMeshManager ? vok::theMeshManager->Get(index)->m_Name : "unnamed");
}

void cLoadBrickMaterial::Load() {
    std::string name = GetName();
    // A reflection picture "<skin>_" maps to its skin's name, and the existence check below then
    // skips it, so every skin gets one material.
    if (!name.empty() && name.back() == '_') name.pop_back();
    if (!vok::theMaterialManager || vok::theMaterialManager->Find(name) != 0) return;
    // Registered before the material is made, so the name list keeps the order in which skins were
    // first seen.
    BrickMaterialNames().push_back(name);
    vok::cMaterial* material = AddMaterial(name);
    const std::string folder = m_File.full_dir();
    material->m_DiffuseName = name;
    material->m_ReflectionName = name + "_";
    if (EnsureTexture(folder, name)) {
        const vok::sFrameGrid grid = GridBeside(folder, name);
        material->SetDiffuse(name, grid.rows, grid.columns);
    }
    if (EnsureTexture(folder, name + "_"))
        material->SetReflection(name + "_");
    else {
        // A skin without its own "<skin>_" picture reflects "box_" instead.
        material->m_ReflectionName = "box_";
        material->SetReflection("box_");
    }
}

// ---------------------------------------------------------------------------
// The loading widget

cLoadingWidget* cLoadingWidget::s_Current = nullptr;

cLoadingWidget::cLoadingWidget(FinishFunction finish, const std::string& script)
    : vok::cWidget("loading"), m_Finish(std::move(finish)), m_Script(script) {
    // The latest widget becomes the target of QueueLoadItem; the destructor clears it only if no
    // newer widget has replaced it.
    s_Current = this;
}

cLoadingWidget::~cLoadingWidget() {
    if (!m_Queue.empty()) LogWarning("cLoadingWidget", "~cLoadingWidget: not all data was loaded.\n");
    if (s_Current == this) s_Current = nullptr;
}

int cLoadingWidget::Add(std::unique_ptr<cLoadData> item) {
    m_Queue.push_back(std::move(item));
    // m_Length is the queue size at the last Add; Announce divides the finished count by it to get
    // the bar's fraction.
    m_Length = static_cast<float>(m_Queue.size());
    return static_cast<int>(m_Queue.size());
}

// Resets the counters and sets m_Start, so the finish function runs once after the queue empties
// on this focus. The loading script runs here and queues the items.
void cLoadingWidget::OnFocus() {
    FindScreen();
    m_Progress = 0;
    if (m_Bar) m_Bar->SetValue(0);
    if (m_Screen) m_Screen->GetManager()->ShowWindow(m_Screen->GetName());
    if (vok::GetScript()) vok::GetScript()->LoadFile(m_Script);
    m_Done = 0;
    m_Start = true;
}

void cLoadingWidget::OnFocusLost() {
    if (m_Screen) m_Screen->GetManager()->HideWindow(m_Screen->GetName());
}

// The screen "loading" with its bar "progress" and its line "label", each
// when the screen's script made it. A label holds every load for it.
void cLoadingWidget::FindScreen() {
    vok::cGUI* gui = vok::GetGUI();
    m_Screen = gui ? gui->GetWindow("loading") : nullptr;
    m_Bar = nullptr;
    m_LabelCtrl = nullptr;
    if (!m_Screen) return;
    m_Bar = dynamic_cast<vok::cProgressBarSysCtrl*>(m_Screen->GetControl(m_Screen->FindControl("progress")));
    m_LabelCtrl = dynamic_cast<vok::cLabelCtrl*>(m_Screen->GetControl(m_Screen->FindControl("label")));
    // With a label, Update runs one step per call (and only every sixth frame while an item
    // waits), so each file name can be drawn before its load starts.
    if (m_LabelCtrl) m_LabelShown = true;
}

void cLoadingWidget::Update(float /*seconds*/) {
    if (!m_Queue.empty() || m_Loading) {
        // Without a label, steps repeat within m_Budget seconds of wall time; a budget of 0 or
        // less gives a single step per call.
        if (m_LabelShown && m_Loading && ++m_FrameCounter % 6 != 0) return;
        const auto start = std::chrono::steady_clock::now();
        const auto budget = std::chrono::duration<float>(m_Budget);
        do {
            Step();
        } while (m_Budget > 0 && !m_LabelShown && (!m_Queue.empty() || m_Loading) &&
                 std::chrono::steady_clock::now() - start < budget);
    } else if (m_Start) {
        // Cleared before the call, so a finish function that refocuses or updates the widget does
        // not run itself again.
        m_Start = false;
        if (m_Finish) m_Finish();
    }
}

void cLoadingWidget::Step() {
    if (m_Loading)
        LoadCurrent();
    else
        Announce();
}

void cLoadingWidget::Announce() {
    m_Loading = std::move(m_Queue.front());
    m_Queue.pop_front();
    m_Label = m_Loading->GetFile().path();
    // Progress is taken before m_Done counts this item. Example: with m_Length 4, the first item
    // shows 0 and the second 0.25.
    m_Progress = m_Length > 0 ? m_Done / m_Length : 0;
    m_Done += 1;
    if (m_LabelCtrl) m_LabelCtrl->SetText(m_Label);
    if (m_Bar) m_Bar->SetValue(m_Progress);
}

void cLoadingWidget::LoadCurrent() {
    // Items made by this load (a model's script) join the end of the queue.
    std::unique_ptr<cLoadData> item = std::move(m_Loading);
    item->Load();
}

// ---------------------------------------------------------------------------
// Drawing: the screen "loading" is drawn by the GUI over the cleared back
// buffer. Without it (a data folder that lacks its script) the widget draws
// the loading picture with a progress bar along its bottom itself.

void cLoadingWidget::Render() {
    vok::cRender* render = vok::theRender;
    if (!render || !render->IsCreated()) return;
    // The clear uses m_Back; the GUI draws the "loading" screen on top when it exists.
    render->SetClearColor(m_Back[0], m_Back[1], m_Back[2], 1);
    render->Clear(vok::e_ClearColor | vok::e_ClearDepth);
    if (!m_Screen) DrawProgress();
}

void cLoadingWidget::DrawProgress() {
    vok::cTextRenderer* text = vok::g_Game ? vok::g_Game->m_TextRenderer : nullptr;
    if (!text) return;
    const vok::sFrameHooks& hooks = vok::g_Game->m_Hooks;
    if (hooks.beginOverlay) hooks.beginOverlay(800, 600);
    vok::theRender->SetBlend(vok::e_BlendSrcAlpha, vok::e_BlendInvSrcAlpha);
    text->Reset();
    const vok::sRect whole{0, 0, 1, 1};
    const int picture = FindTexture("gui_loading");
    if (picture) text->AddQuad(picture, whole, 0xFFFFFFFF, {0, 0, 800, 600});
    const int bar = FindTexture("gui_loading_progress");
    // Both the bar and its dark track lie on an 800 by 600 overlay, at x 100, y 40, 600 wide and
    // 20 high. Example: progress 0.25 fills 150 pixels.
    const float width = 600 * m_Progress;
    text->AddQuad(0, whole, 0xC0202020, {100, 40, 600, 20});
    // The texture's u range stops at the progress value, so the picture is cut off rather than
    // stretched; without the picture a plain colour fills the bar.
    text->AddQuad(bar, {0, 0, m_Progress, 1}, bar ? 0xFFFFFFFF : 0xFF40A0FF, {100, 40, width, 20});
    const int font = FindTexture("font_system");
    if (font) text->DrawText(font, 0xFFE0E0E0, m_Label, 100, 66, 12, 12, 0, 0);
    text->Flush();
    if (hooks.endOverlay) hooks.endOverlay();
}
