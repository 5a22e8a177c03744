// Textures: named pictures on the render device, kept by the texture manager.
//
// The rest of the program asks for a texture by name once, keeps its index
// and binds it when drawing. Entry 0 ("unnamed", a red and white
// checkerboard) is what every failed lookup gives. A texture made while no
// device exists keeps its image in memory; CreateAllContexts moves every
// image to the device and DeleteAllContexts reads the pixels back before the
// device goes, so a window re-creation keeps every texture. Render targets
// ("rt_menu") are textures that are drawn into; after a device reset they are
// made again, empty.
//
//   CreateTextureManager();
//   LoadTexture("{StaticPath}/texture/gui/frame");      // tries .png, then .jpg
//   const int id = GetTextures()->Find("frame");
//   GetTextures()->Get(id)->Bind();
#pragma once

#include <memory>
#include <string>

#include "engine/base/framecounter.h"
#include "engine/base/reslist.h"
#include "engine/render/image.h"
#include "engine/render/render.h"

namespace vok {

class cDeviceTexture;

class cTexture {
public:
    // Makes a texture from a copy of the image and adds it to the manager
    // (into the reserved front slot when `reserved` and one is free).
    // Returns its index.
    static int Create(const std::string& name, const cImage& image, bool reserved);
    // A render target of 512 x 512, halved while larger than the viewport.
    static int CreateRenderTarget(const std::string& name);
    // A render target of the given size (any size the device allows).
    static int CreateRenderTarget(const std::string& name, unsigned width, unsigned height,
                                  eTargetKind kind = eTargetKind::Picture);
    ~cTexture();

    bool OnCreateContext();
    void OnDeleteContext();
    void Bind() const;
    // Makes this render target the device's target; false for other textures.
    bool BeginRenderTo() const;
    bool IsAlpha() const;
    // Gives a render target a fixed size; its device texture is made again
    // (empty) when the size changes.
    void SetTargetSize(unsigned width, unsigned height);
    void SetClamp();

    const std::string& GetName() const { return m_Name; }
    bool IsRenderTarget() const { return m_RenderTarget; }
    cDeviceTexture* GetDeviceTexture() const { return m_Device; }
    const cImage* GetImage() const { return m_Image.get(); }
    int GetAddress() const { return m_Address; }
    unsigned GetTargetWidth() const { return m_TargetWidth; }
    unsigned GetTargetHeight() const { return m_TargetHeight; }
    // Counts the device textures made for this texture: a render target's
    // pixels are lost whenever the count changes.
    int GetContextCount() const { return m_Contexts; }

private:
    explicit cTexture(const std::string& name) : m_Name(name) {}
    void PrepareImage();
    bool CreateTarget();
    bool UploadImage();

    std::string m_Name;
    cDeviceTexture* m_Device = nullptr;
    std::unique_ptr<cImage> m_Image;
    int m_Address = 1;
    bool m_RenderTarget = false;
    bool m_FixedSize = false;
    eTargetKind m_TargetKind = eTargetKind::Picture;
    unsigned m_TargetWidth = 0, m_TargetHeight = 0;
    int m_Contexts = 0;
};

using cTextureManager = cResourceList<cTexture>;

// The manager (room for 100 entries), or null before CreateTextureManager.
cTextureManager* GetTextures();
// The texture at a manager index; null for 0, a free slot or no manager.
cTexture* TextureAt(int id);
void CreateTextureManager();
void DestroyTextureManager();

// Loads an image file into a new texture named after the file's base name.
// A path without extension tries ".png", then ".jpg". 0 on success, else the
// reader's result (2 when no file is found).
int LoadTexture(const std::string& path);

void CreateAllContexts();
void DeleteAllContexts();
void CreateTargetContexts();
void DeleteTargetContexts();

// The texture report: an ASCII table through LogPrint ending with a total.
void DumpTextures();

// ---------------------------------------------------------------------------
// Animated textures: a grid of frames in one picture, frame 0 the top-left
// cell, frames running along the rows. The grid comes from the text file
// beside the picture ("<texture>.txt": rows, then columns).

struct sFrameGrid {
    int rows = 1;
    int columns = 1;
    int Count() const { return columns * rows; }
};

// Reads "<path without extension>.txt". A missing file, fewer than two
// numbers or numbers outside 1..64 give 1 x 1 (not animated); the last also
// warns.
sFrameGrid ReadFrameGrid(const std::string& texturePath);

// Texture rectangle of a frame (u, v at the cell's lower left corner).
struct sTexRect {
    float u = 0, v = 0, width = 1, height = 1;
};
sTexRect FrameRect(const sFrameGrid& grid, int frame);

// A texture id with its frame grid and a frame counter.
class cAnimatedTexture {
public:
    void Setup(int texture, const sFrameGrid& grid, float framesPerSecond, int mode);
    void Advance(float seconds) { m_Counter.Advance(seconds); }
    void Bind() const;
    int GetTexture() const { return m_Texture; }
    int GetFrame() const { return m_Counter.GetFrame(); }
    sTexRect GetRect() const { return FrameRect(m_Grid, m_Counter.GetFrame()); }
    cFrameCounter& Counter() { return m_Counter; }

private:
    int m_Texture = 0;
    sFrameGrid m_Grid;
    cFrameCounter m_Counter;
};

}  // namespace vok
