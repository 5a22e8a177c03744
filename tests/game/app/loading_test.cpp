// The loading queue over a small loading script: items of every kind, files
// that are missing, the announce and load steps and the progress shown.
#include <gtest/gtest.h>

#include <string>

#include "app_fixture.h"
#include "engine/physics/body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_services.h"
#include "engine/render/scene.h"
#include "engine/render/texture.h"
#include "engine/script/script.h"
#include "game/app/loading.h"

using apptest::Contains;

namespace {

// SetUp creates the script, texture, mesh and body services before registering the loading script
// names, and TearDown takes them down in reverse; the brick mesh and material name lists are
// cleared so names from an earlier test cannot spoil the exact list comparisons below.
class LoadingQueue : public apptest::AppFolder {
protected:
    void SetUp() override {
        apptest::AppFolder::SetUp();
        vok::g_StaticPath = "data";  // the assembled game folder
        vok::CreateScript();
        vok::CreateTextureManager();
        vok::RegisterMeshServices();
        vok::CreateBodyManager();
        RegisterLoadingScriptNames();
        BrickMeshNames().clear();
        BrickMaterialNames().clear();
    }
    void TearDown() override {
        vok::DestroyBodyManager();
        vok::UnregisterMeshServices();
        vok::DestroyTextureManager();
        vok::DestroyScript();
        apptest::AppFolder::TearDown();
    }
    // The widget takes the path of a script file, so each test's text is written into the private
    // app folder first.
    std::string WriteScript(const std::string& text) {
        const auto path = m_App / "loading.lua";
        apptest::WriteBytes(path, text);
        return path.string();
    }
};

// Eleven calls: both existing and missing files of most kinds, and the same scene twice, so the
// queue must take duplicates and failures without stopping.
const char kScript[] = R"(
local S = "{StaticPath}/"
cLoadTexture(S .. "texture/gui/cursor_pointer")
cLoadTexture(S .. "texture/gui/no_such_picture")
cLoadScene(S .. "scene/field01.3ds")
cLoadScene(S .. "scene/field01.3ds")
cLoadMesh(S .. "model/ball/ball.3ds")
cLoadMesh(S .. "model/ball/no_such_model.3ds")
local m = cLoadBrickMesh(S .. "model/bricks/frame.3ds"); m:SetParameters(1)
cLoadBrickMaterial(S .. "texture/bricks/amber_")
cLoadBrickMaterial(S .. "texture/bricks/nothing_")
local s = cLoadSound(S .. "sound/ball_bat.wav", false); s:SetParameters(100)
cLoadMusic("music001", S .. "music/music001.mod", 0, 0, false)
)";

TEST_F(LoadingQueue, EveryItemKindLoadsAndMissingFilesAreSkipped) {
    int finished = 0;
    cLoadingWidget widget([&] { ++finished; }, WriteScript(kScript));
    widget.OnFocus();
    // Focusing runs the script, and each call queues one item, whether or not its file exists.
    ASSERT_EQ(widget.GetQueued(), 11);

    // Each item: announced on one frame, loaded on the next.
    std::vector<float> progress;
    // 22 frames is two per item; an item is announced on a frame when nothing was loading before
    // it, so IsLoading after Update equals announce on every frame.
    for (int frame = 0; frame < 22; ++frame) {
        const bool announce = !widget.IsLoading();
        widget.Update(1.f / 60);
        // Progress is read on announce frames, when item k (from 0) shows k/11, which gives 0 for
        // the first and 10/11 for the last.
        if (announce) progress.push_back(widget.GetProgress());
        EXPECT_EQ(widget.IsLoading(), announce) << frame;
    }
    ASSERT_EQ(progress.size(), 11u);
    EXPECT_FLOAT_EQ(progress.front(), 0.f);
    EXPECT_FLOAT_EQ(progress.back(), 10.f / 11.f);
    EXPECT_EQ(finished, 0);
    // The finished callback needs two more updates after the last load, and it fires only once.
    widget.Update(1.f / 60);
    widget.Update(1.f / 60);
    EXPECT_EQ(finished, 1);  // once

    EXPECT_NE(vok::GetTextures()->Find("cursor_pointer"), 0);
    EXPECT_EQ(vok::GetTextures()->Find("no_such_picture"), 0);
    EXPECT_NE(vok::theSceneManager->Find("field01"), 0);
    // Loading field01 a second time adds no second scene.
    EXPECT_EQ(vok::theSceneManager->Size(), 2);  // the default and one field01
    const int ball = vok::theMeshManager->Find("ball");
    ASSERT_NE(ball, 0);
    EXPECT_FALSE(vok::theMeshManager->Get(ball)->m_Surfaces.empty());
    EXPECT_NE(vok::theMaterialManager->Find("ball"), 0);
    EXPECT_NE(vok::GetBodies()->Find("ball"), 0);  // ball.phs beside the model
    // The brick mesh made no material (parameter 1) and joined the list.
    EXPECT_EQ(vok::theMaterialManager->Find("frame"), 0);
    EXPECT_EQ(BrickMeshNames(), (std::vector<std::string>{"frame"}));
    // "amber_" registers "amber"; without "amber_" pictures its second
    // texture is "box_"; "nothing" has no pictures at all.
    EXPECT_EQ(BrickMaterialNames(), (std::vector<std::string>{"amber", "nothing"}));
    const vok::cMaterial* amber = vok::theMaterialManager->Get("amber");
    EXPECT_NE(amber->m_Diffuse, 0);
    EXPECT_EQ(amber->m_ReflectionName, "box_");
    const vok::cMaterial* nothing = vok::theMaterialManager->Get("nothing");
    EXPECT_EQ(nothing->m_Name, "nothing");
    EXPECT_EQ(nothing->m_Diffuse, 0);
}

// With the label shown, each load waits so the name stays readable.
TEST_F(LoadingQueue, ALabelHoldsEachLoadUntilEverySixthFrame) {
    cLoadingWidget widget(nullptr, WriteScript(
        "cLoadTexture('{StaticPath}/texture/gui/cursor_pointer')\ncLoadTexture('{StaticPath}/texture/gui/cursor_hand')"));
    widget.SetLabelShown(true);
    widget.OnFocus();
    widget.Update(0);  // announce
    EXPECT_TRUE(Contains(widget.GetLabel(), "cursor_pointer"));
    int frames = 0;
    // The limit of 20 ends the loop if loading never finishes.
    while (widget.IsLoading() && frames < 20) {
        widget.Update(0);
        ++frames;
    }
    // Six updates after the announce frame before the first texture is loaded; the next update
    // announces the second, at progress 1/2.
    EXPECT_EQ(frames, 6);
    widget.Update(0);
    EXPECT_TRUE(Contains(widget.GetLabel(), "cursor_hand"));
    EXPECT_FLOAT_EQ(widget.GetProgress(), 0.5f);
}

// No widget exists here, so the script call has no queue to join.
TEST_F(LoadingQueue, ItemsWithoutALoadingWidgetAreNeverLoaded) {
    apptest::cLogCapture log;
    ASSERT_TRUE(vok::GetScript()->RunString("cLoadTexture('{StaticPath}/texture/gui/cursor_pointer')"));
    EXPECT_TRUE(Contains(log.Text(), "cLoadingWidget is unavailable. Memory leak!"));
    EXPECT_EQ(vok::GetTextures()->Find("cursor_pointer"), 0);
}

// The widget goes while its scene is still queued, which is logged from its destructor.
TEST_F(LoadingQueue, UnloadedItemsAreReportedWhenTheWidgetGoes) {
    apptest::cLogCapture log;
    {
        cLoadingWidget widget(nullptr, WriteScript("cLoadScene('{StaticPath}/scene/field01.3ds')"));
        widget.OnFocus();
    }
    EXPECT_TRUE(Contains(log.Text(), "~cLoadingWidget: not all data was loaded."));
    // The destructor also clears the current widget, so later script calls end as in the test
    // above.
    EXPECT_EQ(cLoadingWidget::GetCurrent(), nullptr);
}

}  // namespace
