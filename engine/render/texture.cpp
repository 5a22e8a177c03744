// Textures and the texture manager.
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filesystem.h"
#include "engine/render/render.h"

namespace vok {

namespace {

// Keeps the process-wide texture manager and its textures. Each texture holds a CPU image, a
// device texture, or a render-target description, and moves between them as the render context
// comes and goes. Create and CreateRenderTarget give a new texture to the manager and build its
// device resource at once when a device exists. OnCreateContext uploads the image and then drops
// it, or makes a render target. OnDeleteContext reads the device levels back into an image before
// releasing them, so textures survive a lost context. The bulk passes walk every valid slot around
// context changes; the target-only passes skip slot 0. Loading with extension guessing, a memory
// dump and frame-grid helpers for animated textures complete the file.
const char* const kSender = "cTexture";
constexpr int kCapacity = 100;
// This is the edge of a render target without a fixed size, before it is halved to fit the
// viewport.
constexpr unsigned kTargetSize = 512;

std::unique_ptr<cTextureManager> g_Textures;

// v & (v - 1) clears the lowest set bit: 64 & 63 is 0, but 96 & 95 is 64. Zero is rejected
// explicitly.
bool PowerOfTwo(unsigned v) { return v != 0 && (v & (v - 1)) == 0; }

bool DeviceReady() { return theRender && theRender->IsCreated(); }

// The default entry: 8 x 8 squares, red where (row / 8 + column / 8) is odd.
cImage Checkerboard() {
    cImage image;
    image.Create(1, 4, 64, 64);
    uint8_t* p = image.Data(0);
    // Three bytes are written per pixel. Row 8, column 0 gives 1 + 0, which is odd, so that square
    // is 255, 0, 0.
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col, p += 3) {
            const bool red = (row / 8 + col / 8) % 2 == 1;
            p[0] = 255;
            p[1] = p[2] = red ? 0 : 255;
        }
    return image;
}

// Adds a texture to the manager, which owns it from then on.
int AddTexture(std::unique_ptr<cTexture> texture, bool reserved) {
    // Without a manager the texture is destroyed when this function returns, and the caller gets
    // 0.
    if (!g_Textures) {
        LogWarning(kSender, "Constructor '%s'. No texture manager\n", texture->GetName().c_str());
        return 0;
    }
    // The name is copied first because texture is moved in the same call, and argument evaluation
    // order is unspecified.
    const std::string name = texture->GetName();
    return g_Textures->Add(std::move(texture), name, reserved);
}

}  // namespace

int cTexture::Create(const std::string& name, const cImage& image, bool reserved) {
    std::unique_ptr<cTexture> t(new cTexture(name));
    t->m_Image = std::make_unique<cImage>(image);
    // Sizes that are not a power of two only produce a warning; the texture is still created.
    if (!PowerOfTwo(image.Width()))
        LogWarning(kSender, "Constructor '%s'. NPOT texture width\n", name.c_str());
    if (!PowerOfTwo(image.Height()))
        LogWarning(kSender, "Constructor '%s'. NPOT texture height\n", name.c_str());
    t->PrepareImage();
    // The raw pointer is kept so the texture can still be reached after ownership passes to the
    // manager.
    cTexture* texture = t.get();
    const int index = AddTexture(std::move(t), reserved);
    // Comparing the slot with the new texture confirms it was really stored. A failed add returns
    // 0, so the texture already in slot 0 is not built a second time.
    if (DeviceReady() && GetTextures() && GetTextures()->Get(index) == texture) texture->OnCreateContext();
    return index;
}

int cTexture::CreateRenderTarget(const std::string& name) { return CreateRenderTarget(name, 0, 0); }

int cTexture::CreateRenderTarget(const std::string& name, unsigned width, unsigned height, eTargetKind kind) {
    std::unique_ptr<cTexture> t(new cTexture(name));
    t->m_RenderTarget = true;
    t->m_TargetKind = kind;
    // Only a nonzero width and height fix the size. Otherwise 512 is used and CreateTarget shrinks
    // it to the viewport.
    t->m_FixedSize = width > 0 && height > 0;
    t->m_TargetWidth = t->m_FixedSize ? width : kTargetSize;
    t->m_TargetHeight = t->m_FixedSize ? height : kTargetSize;
    cTexture* texture = t.get();
    const int index = AddTexture(std::move(t), false);
    if (DeviceReady() && GetTextures() && GetTextures()->Get(index) == texture) texture->OnCreateContext();
    return index;
}

cTexture::~cTexture() {
    // The device texture should already have been released by OnDeleteContext; reaching here with
    // one still held logs the warning and releases it.
    if (!m_Device) return;
    LogWarning(kSender, "Destructor '%s'. Device texture still in memory!\n", m_Name.c_str());
    if (theRender) theRender->ReleaseTexture(m_Device);
}

// The device keeps 4-byte pixels as blue, green, red, alpha.
void cTexture::PrepareImage() {
    // Only render kind 2 is converted, and compressed images are left as they are.
    if (!theRender || theRender->GetRenderKind() != 2 || m_Image->Compressed()) return;
    m_Image->SwapRedBlue();
    m_Image->ExpandToFourBytes();
}

cTexture* TextureAt(int id) {
    cTextureManager* textures = GetTextures();
    // Ids must be positive, so slot 0 is never returned here even though the manager holds it.
    return id > 0 && textures && textures->Valid(id) ? textures->Get(id) : nullptr;
}

bool cTexture::OnCreateContext() {
    // A second call without OnDeleteContext in between warns and changes nothing.
    if (m_Device) {
        LogWarning(kSender, "OnCreateContext '%s'. Device texture already exist.\n", m_Name.c_str());
        return false;
    }
    ++m_Contexts;
    if (m_RenderTarget) return CreateTarget();
    // A plain texture with no image has nothing to upload and still counts as success.
    if (!m_Image) return true;
    UploadImage();
    // The image is dropped after upload; OnDeleteContext rebuilds it by reading the device back.
    m_Image.reset();
    return true;
}

bool cTexture::CreateTarget() {
    const sViewport& view = theRender->GetViewport();
    if (!m_FixedSize) {
        m_TargetWidth = m_TargetHeight = kTargetSize;
        // Both sides are halved together. A 300 x 200 viewport gives 512, then 256, then 128.
        // max(..., 1) lets a zero-sized viewport shrink the target to 1 and stop there.
        while ((m_TargetWidth > static_cast<unsigned>(std::max(view.width, 1)) ||
                m_TargetHeight > static_cast<unsigned>(std::max(view.height, 1))) &&
               m_TargetWidth > 1 && m_TargetHeight > 1) {
            m_TargetWidth /= 2;
            m_TargetHeight /= 2;
        }
    }
    m_Device =
        theRender->CreateRenderTarget(static_cast<int>(m_TargetWidth), static_cast<int>(m_TargetHeight), m_TargetKind);
    if (!m_Device) LogWarning(kSender, "OnCreateContext '%s'. Can't create render target.\n", m_Name.c_str());
    return true;
}

bool cTexture::UploadImage() {
    m_Image->CompleteChain();
    sTextureDesc desc;
    desc.width = static_cast<int>(m_Image->Width());
    desc.height = static_cast<int>(m_Image->Height());
    desc.kind = m_Image->Kind().kind;
    // Only images with more than one level get mip filtering, and OnDeleteContext uses this filter
    // to decide how many levels to read back.
    desc.filter = m_Image->Levels() > 1 ? e_FilterMipNearest : e_FilterBilinear;
    desc.address = m_Address;
    // An empty image gets no device texture and takes the warning path below.
    m_Device = m_Image->Empty() ? nullptr : theRender->CreateTexture(desc);
    if (!m_Device) {
        LogWarning(kSender, "OnCreateContext '%s'. Can't create texture\n", m_Name.c_str());
        return false;
    }
    // Compressed levels go up block-wise, exactly as the image keeps them.
    const int levels = std::min(m_Image->Levels(), m_Device->Levels());
    for (int level = 0; level < levels; ++level)
        theRender->SetTextureLevel(m_Device, level, m_Image->Data(level));
    return true;
}

void cTexture::OnDeleteContext() {
    if (!m_Device) {
        LogWarning(kSender, "OnDeleteContext '%s'. Device texture not found.\n", m_Name.c_str());
        return;
    }
    if (!m_RenderTarget) {
        // A filter below mip-nearest reads back just level 0.
        const int levels = m_Device->Filter() < e_FilterMipNearest ? 1 : m_Device->Levels();
        auto image = std::make_unique<cImage>();
        image->Create(levels, m_Device->Kind(), static_cast<unsigned>(m_Device->Width()),
                      static_cast<unsigned>(m_Device->Height()));
        for (int level = 0; level < image->Levels(); ++level) {
            const sLockedLevel lock = theRender->LockTexture(m_Device, level, true);
            // A level whose lock returns no bits keeps whatever Create left in it.
            if (lock.bits) std::memcpy(image->Data(level), lock.bits, image->LevelSize(level));
            theRender->UnlockTexture(m_Device, level);
        }
        // Render targets keep no image, so their contents are not carried across a context loss;
        // CreateTarget makes them again from the stored size.
        m_Image = std::move(image);
    }
    theRender->ReleaseTexture(m_Device);
    m_Device = nullptr;
}

void cTexture::Bind() const {
    if (theRender) theRender->SetTexture(m_Device);
}

bool cTexture::BeginRenderTo() const {
    if (!m_RenderTarget || !theRender) return false;
    theRender->SetRenderTarget(m_Device);
    return true;
}

bool cTexture::IsAlpha() const {
    if (m_Device) return m_Device->HasAlpha();
    if (m_RenderTarget) {
        LogWarning("cRender", "IsAlpha '%s'. Can't determinate alpha of render-target\n", m_Name.c_str());
        return false;
    }
    return m_Image && m_Image->Kind().alpha != 0;
}

void cTexture::SetTargetSize(unsigned width, unsigned height) {
    if (!m_RenderTarget || width == 0 || height == 0) return;
    // Asking again for the current fixed size does nothing, which avoids rebuilding the target.
    if (m_FixedSize && width == m_TargetWidth && height == m_TargetHeight) return;
    m_FixedSize = true;
    m_TargetWidth = width;
    m_TargetHeight = height;
    if (!m_Device) return;
    // With a live device target, deleting and creating again builds it at the new size; with no
    // device, the size waits for the next OnCreateContext.
    OnDeleteContext();
    OnCreateContext();
}

void cTexture::SetClamp() {
    // The address mode is stored so a later UploadImage passes clamp in its description.
    m_Address = e_AddressClamp;
    if (m_Device && theRender) theRender->SetClamp(m_Device);
}

// ---------------------------------------------------------------------------
// The manager

cTextureManager* GetTextures() { return g_Textures.get(); }

void CreateTextureManager() {
    // A second call only warns and keeps the existing manager and its textures.
    if (g_Textures) {
        LogWarning("CreateTextureManager", "Already exist\n");
        return;
    }
    g_Textures = std::make_unique<cTextureManager>(kCapacity, 1);
    // The checkerboard is added reserved as soon as the manager exists; when a device is ready,
    // Create uploads it at once.
    cTexture::Create("unnamed", Checkerboard(), true);
    LogText("CreateTextureManager", "Ok\n");
}

void DestroyTextureManager() {
    // Any texture still holding a device texture logs a warning from its destructor here.
    g_Textures.reset();
    LogText("DestroyTextureManager", "Ok\n");
}

namespace {

// Whether a file can be opened, without a warning when it can't: files on
// disk are looked up, archive entries opened.
bool FileExists(const filename& name) {
    if (name.zip().empty()) return cFileSystem().Exist(name);
    cFile file;
    return file.Open(name, "rb") == 0;
}

template <class F>
void ForEachTexture(bool withDefault, F&& f) {
    if (!g_Textures) return;
    // withDefault decides whether slot 0 is visited; empty slots are always skipped.
    for (int i = withDefault ? 0 : 1; i < g_Textures->Size(); ++i)
        if (g_Textures->Valid(i)) f(*g_Textures->Get(i));
}

}  // namespace

int LoadTexture(const std::string& path) {
    filename name(path);
    // For a path without an extension, .png is tried before .jpg, and if neither exists the result
    // is e_ImageCantOpen.
    if (name.ext().empty()) {
        if (FileExists(path + ".png"))
            name = filename(path + ".png");
        else if (FileExists(path + ".jpg"))
            name = filename(path + ".jpg");
        else
            return e_ImageCantOpen;
    }
    cImage image;
    const int result = ReadImage(name, &image);
    // The texture is named by the file part of the path, and the image-read result is returned
    // rather than a texture index.
    if (result == e_ImageOk) cTexture::Create(name.file(), image, false);
    return result;
}

void CreateAllContexts() {
    ForEachTexture(true, [](cTexture& t) { t.OnCreateContext(); });
}

void DeleteAllContexts() {
    ForEachTexture(true, [](cTexture& t) { t.OnDeleteContext(); });
}

void CreateTargetContexts() {
    ForEachTexture(false, [](cTexture& t) {
        if (t.IsRenderTarget()) t.OnCreateContext();
    });
}

void DeleteTargetContexts() {
    ForEachTexture(false, [](cTexture& t) {
        if (t.IsRenderTarget()) t.OnDeleteContext();
    });
}

namespace {

const char* const kRule = "  +-----+--------------------------+----+---------------+---+---+----------+\n";

// Bytes the device keeps for a texture; nothing without a device texture.
long DeviceBytes(const cDeviceTexture* d) {
    if (!d) return 0;
    // Mip-filtered textures count a full chain. max(1, ...) keeps narrow levels at 1 pixel, so 256
    // x 64 at level 7 counts 2 x 1.
    const int levels = d->Filter() >= e_FilterMipNearest ? FullChainLevels(d->Width(), d->Height()) : 1;
    long total = 0;
    for (int i = 0; i < levels; ++i)
        total += static_cast<long>(PixelBytes(d->Kind())) * std::max(1, d->Width() >> i) *
                 std::max(1, d->Height() >> i);
    return total;
}

// A texture without a device texture shows the size of its image (or
// target) and no memory.
void DumpLine(int index, const cTexture& t, long bytes) {
    const cDeviceTexture* d = t.GetDeviceTexture();
    const cImage* image = t.GetImage();
    int w = 0, h = 0, channels = 0, filter = 0;
    bool compressed = false;
    if (d) {
        w = d->Width(), h = d->Height(), filter = d->Filter();
        channels = GetPixelKind(d->Kind()).channels;
        compressed = PixelCompressed(d->Kind());
    } else if (image) {
        w = static_cast<int>(image->Width()), h = static_cast<int>(image->Height());
        channels = image->Kind().channels, compressed = image->Compressed();
        filter = image->Levels() > 1 ? e_FilterMipNearest : e_FilterBilinear;
    } else if (t.IsRenderTarget()) {
        w = static_cast<int>(t.GetTargetWidth()), h = static_cast<int>(t.GetTargetHeight());
    }
    char dimension[32];
    // Bits are channels times 8. Sizes print as whole kilobytes, so 65536 bytes shows as 64.
    std::snprintf(dimension, sizeof dimension, "%4ix%4ix %2i", w, h, channels * 8);
    LogPrint("  | %3i | %24s | %2s | %12s | %s | %s | %8i |\n", index, t.GetName().c_str(),
             t.IsRenderTarget() ? "RT" : "2D", dimension, filter >= e_FilterMipNearest ? "X" : " ",
             compressed ? "X" : " ", static_cast<int>(bytes / 1024));
}

}  // namespace

void DumpTextures() {
    LogPrint("Textures.\n");
    LogPrint("%s", kRule);
    LogPrint("  |  N  |                     name | Tg |     dimension | M | C | size(kb) |\n");
    LogPrint("%s", kRule);
    int count = 0;
    long total = 0;
    // Count covers only valid slots, and textures without a device texture add nothing to the
    // total.
    if (g_Textures)
        for (int i = 0; i < g_Textures->Size(); ++i) {
            if (!g_Textures->Valid(i)) continue;
            const cTexture& t = *g_Textures->Get(i);
            const long bytes = DeviceBytes(t.GetDeviceTexture());
            DumpLine(i, t, bytes);
            total += bytes;
            ++count;
        }
    LogPrint("%s", kRule);
    LogPrint("   Total Count: %i. Total Size: %i kb.\n", count, static_cast<int>(total / 1024));
}

// ---------------------------------------------------------------------------
// Animated textures

sFrameGrid ReadFrameGrid(const std::string& texturePath) {
    const size_t slash = texturePath.find_last_of("/\\");
    const size_t dot = texturePath.find_last_of('.');
    // A dot counts as an extension only after the last slash. So "data/v1.2/fire" gives
    // "data/v1.2/fire.txt", and "tex/fire.png" gives "tex/fire.txt".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const filename layout((hasExt ? texturePath.substr(0, dot) : texturePath) + ".txt");
    std::string text;
    if (!FileExists(layout) || LoadText(layout, &text) != 0) return {};
    int rows = 0, columns = 0;
    // The first two integers in the file are read as rows, then columns; anything unreadable gives
    // the default grid.
    if (std::sscanf(text.c_str(), "%d %d", &rows, &columns) != 2) return {};
    constexpr int kMaxCells = 64;
    if (rows < 1 || columns < 1 || rows > kMaxCells || columns > kMaxCells) {
        LogWarning("ReadFrameGrid", "Frame layout %s: %i x %i out of range, not animated\n", layout.c_str(),
                   rows, columns);
        return {};
    }
    return {rows, columns};
}

sTexRect FrameRect(const sFrameGrid& grid, int frame) {
    const int count = std::max(1, grid.Count());
    // Frames wrap in both directions: with 4 frames, -1 becomes 3.
    frame = ((frame % count) + count) % count;
    const int columns = std::max(1, grid.columns), rows = std::max(1, grid.rows);
    sTexRect r;
    r.width = 1.f / static_cast<float>(columns);
    r.height = 1.f / static_cast<float>(rows);
    r.u = static_cast<float>(frame % columns) * r.width;
    // Cells run left to right and then down from the top. In a 2 x 2 grid, frame 3 gives u 0.5 and
    // v 0. Rows or columns below 1 are taken as 1.
    r.v = 1.f - static_cast<float>(frame / columns + 1) * r.height;
    return r;
}

void cAnimatedTexture::Setup(int texture, const sFrameGrid& grid, float framesPerSecond, int mode) {
    m_Texture = texture;
    m_Grid = grid;
    m_Counter.Setup(grid.Count(), framesPerSecond, mode);
}

void cAnimatedTexture::Bind() const {
    if (g_Textures) g_Textures->Get(m_Texture)->Bind();
}

}  // namespace vok
