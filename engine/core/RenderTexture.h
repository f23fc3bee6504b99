#pragma once
// RenderTexture: an image that a camera draws into instead of the screen (a unit preview in an
// interface RawImage). It is plain data here, so the interface can show one without reaching into
// the renderer; engine/render's CameraTarget points a camera at it. The texture keeps the GL name of
// its colour image for whoever shows it (0 until first drawn, and always 0 headless).

#include <cstdint>

namespace engine
{

class RenderTexture
{
public:
    // Size in pixels; values below 1 become 1.
    RenderTexture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Unique per texture in the process: the window keys its GL objects by it.
    std::uint64_t Id() const { return id; }

    // The GL texture holding the last drawn image; set by the window.
    unsigned NativeTexture() const { return nativeTexture; }
    void SetNativeTexture(unsigned texture) { nativeTexture = texture; }

private:
    int width;
    int height;
    std::uint64_t id;
    unsigned nativeTexture = 0;
};

} // namespace engine
