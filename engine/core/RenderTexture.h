#pragma once
// RenderTexture: an image that a camera draws into instead of the screen (a unit preview in an
// interface RawImage). It is plain data here, so the interface can show one without reaching into
// the renderer; engine/render's CameraTarget points a camera at it. The texture keeps the GL name of
// its colour image for whoever shows it (0 until first drawn, and always 0 headless).
//
// A texture can also be read back once into memory (pictures baked from models for the interface):
// after RequestReadBack(), the window copies the next image drawn into it to ReadBackPixels() and
// marks it ready. Nothing is read back headless, where nothing is drawn.

#include <cstdint>
#include <vector>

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

    // Asks for the next drawn image in memory; what an earlier read-back left is dropped.
    void RequestReadBack();
    bool ReadBackWanted() const { return readBackWanted; }
    bool ReadBackReady() const { return readBackReady; }
    // RGBA, 8 bits per channel, top row first, Width() x Height(); empty until ready.
    const std::vector<std::uint8_t>& ReadBackPixels() const { return readBack; }
    // Set by the window with the image it just drew.
    void CompleteReadBack(std::vector<std::uint8_t> rgba);

private:
    int width;
    int height;
    std::uint64_t id;
    unsigned nativeTexture = 0;
    bool readBackWanted = false;
    bool readBackReady = false;
    std::vector<std::uint8_t> readBack;
};

} // namespace engine
