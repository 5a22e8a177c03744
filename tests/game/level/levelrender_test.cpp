// Which mesh and material a brick shows for its damage, from the sets of the
// resource index (no render device needed).
#include "game/level/levelrender.h"

#include <gtest/gtest.h>

namespace {

sBrickSets Sets() {
    sBrickSets s;
    // The list index is the damage step, and e holds the set's effect (rim) mesh.
    s.numbered["block"] = {11, 12, 12, 14};  // step 2 filled from step 1
    s.numbered["steel"] = {20};
    s.e["block"] = 15;
    return s;
}

// Damage is taken down to whole steps: 0.9 gives step 0 (11) and 2.5 gives step 2 (12). Damage 7
// is past the four entries, so it stays on 14, and -1 gives the first entry. An unknown set yields
// 0.
TEST(LevelRenderLooks, DamageStepPicksTheEntryAndStaysOnTheLastPastTheEnd) {
    const sBrickSets sets = Sets();
    const struct {
        const char* set;
        float damage;
        int index;
    } cases[] = {
        {"block", 0, 11}, {"block", 0.9f, 11}, {"block", 1, 12}, {"block", 2.5f, 12}, {"block", 3, 14},
        {"block", 7, 14}, {"block", -1, 11},   {"steel", 4, 20}, {"missing", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickDamageStep(sets, c.set, c.damage), c.index) << c.set << " " << c.damage;
}

// A rim needs an e entry in both the mesh set and the skin set. Metal has no skin rim and steel
// has no mesh rim, so both effect values come out 0. The steel brick still takes skin step 0 (3)
// as its material.
TEST(LevelRenderLooks, RimNeedsBothTheEffectMeshAndTheEffectSkin) {
    const sBrickSets meshes = Sets();
    sBrickSets skins;
    skins.numbered["ruby"] = {3, 4};
    skins.numbered["metal"] = {7};
    skins.e["ruby"] = 5;
    const sBrickLooks both = ResolveBrickLooks(meshes, skins, "block", "ruby", 1);
    EXPECT_EQ(both.mesh, 12);
    EXPECT_EQ(both.material, 4);
    EXPECT_EQ(both.effectMesh, 15);
    EXPECT_EQ(both.effectMaterial, 5);
    const sBrickLooks noSkinRim = ResolveBrickLooks(meshes, skins, "block", "metal", 0);
    EXPECT_EQ(noSkinRim.effectMesh, 0);
    EXPECT_EQ(noSkinRim.effectMaterial, 0);
    const sBrickLooks noMeshRim = ResolveBrickLooks(meshes, skins, "steel", "ruby", 0);
    EXPECT_EQ(noMeshRim.effectMesh, 0);
    EXPECT_EQ(noMeshRim.material, 3);
}

}  // namespace
