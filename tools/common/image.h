// Pictures for the content tools: an 8-bit RGBA canvas with simple
// anti-aliased drawing, and writers for every picture format the game reads
// (PNG, baseline JPEG, uncompressed BMP, DDS with DXT1/DXT5 blocks).
// Everything here is deterministic: the same calls give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(const Rgba& x, const Rgba& y, float t);
Rgba Scale(const Rgba& c, float k);  // colour times k, alpha kept
Rgba Hex(uint32_t rgb, float a = 1.0f);

// Row 0 is the top of the picture (as in the files); callers that think in
// texture coordinates flip v themselves.
class Image {
public:
    Image() = default;
    Image(int w, int h, const Rgba& fill = Rgba{0, 0, 0, 0});

    int Width() const { return m_W; }
    int Height() const { return m_H; }
    bool Empty() const { return m_W == 0 || m_H == 0; }

    Rgba Get(int x, int y) const;
    Rgba GetWrapped(int x, int y) const;
    void Set(int x, int y, const Rgba& c);
    // Source-over blend of c with coverage k (0..1).
    void Blend(int x, int y, const Rgba& c, float k = 1.0f);
    // Additive blend (colour only, alpha raised to the max).
    void Add(int x, int y, const Rgba& c, float k = 1.0f);

    void Fill(const Rgba& c);
    void FillRect(int x, int y, int w, int h, const Rgba& c);
    void Paste(const Image& src, int x, int y);                      // plain copy, clipped
    void PasteScaled(const Image& src, int x, int y, int w, int h);  // box filter / nearest
    Image Crop(int x, int y, int w, int h) const;
    Image Resized(int w, int h) const;  // bilinear

    // Anti-aliased shapes in pixel coordinates (centres at +0.5).
    void Disc(float cx, float cy, float r, const Rgba& c);
    void Ring(float cx, float cy, float r, float width, const Rgba& c);
    void Line(float x0, float y0, float x1, float y1, float width, const Rgba& c);
    void RoundRect(float x, float y, float w, float h, float radius, const Rgba& c);
    void Polygon(const std::vector<float>& xy, const Rgba& c);  // x0,y0,x1,y1,...
    // A glow: c with alpha falling off as (1 - d/r)^power, added.
    void Glow(float cx, float cy, float r, const Rgba& c, float power = 2.0f);

    const std::vector<uint8_t>& Bytes() const { return m_Px; }
    std::vector<uint8_t>& Bytes() { return m_Px; }

private:
    int m_W = 0, m_H = 0;
    std::vector<uint8_t> m_Px;  // RGBA rows, top row first
};

// Writers return false (and print nothing) on failure; the caller reports.
enum class PngKind { Rgba, Rgb, GreyAlpha, Grey };
bool WritePng(const Image& img, const std::string& path, PngKind kind = PngKind::Rgba);
bool WriteJpeg(const Image& img, const std::string& path, int quality = 90);
bool WriteBmp(const Image& img, const std::string& path, bool alpha);
enum class DdsKind { Dxt1, Dxt5 };
bool WriteDds(const Image& img, const std::string& path, DdsKind kind);

// Readers for checks and previews; the picture comes back top row first.
bool ReadPng(const std::string& path, Image& img);
bool ReadJpeg(const std::string& path, Image& img);

// DXT block encoding of one 4x4 block (16 RGBA pixels, row-major from the
// top): 8 bytes for DXT1, 16 for DXT5. Exposed for tests.
void EncodeDxt1Block(const uint8_t px[64], uint8_t out[8]);
void EncodeDxt5Block(const uint8_t px[64], uint8_t out[16]);
void DecodeDxt1Block(const uint8_t in[8], uint8_t px[64]);

}  // namespace tools
