// The chunk ids of .3ds files that the engine's readers (meshes in
// engine/render, bodies in engine/physics) and the data checker look at. A
// chunk is a 2-byte id and a 4-byte length that counts its own 6-byte header,
// both little-endian; containers hold further chunks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vok {
namespace chunk3ds {

enum : uint16_t {
    kMain = 0x4D4D,
    kEditor = 0x3D3D,
    kProject = 0xC23D,
    kNamedObject = 0x4000,
    kTriObject = 0x4100,
    kPoints = 0x4110,
    kPointFlags = 0x4111,
    kFaces = 0x4120,
    kFaceMaterial = 0x4130,
    kSmoothing = 0x4150,
    kTexels = 0x4140,
    kMeshMatrix = 0x4160,
    kLight = 0x4600,
    kSpot = 0x4610,
    kAttenuate = 0x4625,
    kCamera = 0x4700,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kTextureMap = 0xA200,
    kReflectionMap = 0xA220,
    kMapName = 0xA300,
    kKeyframer = 0xB000,
    kFirstNode = 0xB001,
    kLastNode = 0xB007,
    kNodeHeader = 0xB010,
    kFirstTrack = 0xB020,
    kPositionTrack = 0xB020,
    kRotTrack = 0xB021,
    kScaleTrack = 0xB022,
    kColorTrack = 0xB025,
    kMorphTrack = 0xB026,
    kHideTrack = 0xB029,
    kLastTrack = 0xB02A,
    kNodeId = 0xB030,
    kNoParent = 0xFFFF,  // the parent id of a top node, not a chunk
};

constexpr size_t kHeaderSize = 6;

}  // namespace chunk3ds
}  // namespace vok
