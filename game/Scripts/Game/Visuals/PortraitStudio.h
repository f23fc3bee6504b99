#pragma once
// PortraitStudio: while a window presents, draws every roster unit's portrait from its own model over
// the vector bust in the interface atlas (UnitPortraits), once per world. It sets each unit up as the
// new-unit preview does, far below the road, with a camera of its own drawing into a texture with a
// clear backdrop; a few frames later (the rig posed) it reads the pictures back, puts each into
// "Portrait <entry>" and, greyed, darkened and crossed out, into "Portrait <entry> Dead", and goes
// away with everything it made. The busts' sizes stay, so layouts do not move.
//
// Headless runs (the simulator, tests) never open one. Without pictures coming back (no renderer
// drawing), it gives up after a while and the busts stay.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RenderTexture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class PortraitStudio : public engine::Behaviour
{
public:
    // Pixels per side of each camera's picture: twice the portrait's, so shrinking smooths its edges.
    static constexpr int PictureSize = 192;
    // Frames between setting the units up and asking for their pictures: the rigs build and settle.
    static constexpr int PoseFrames = 4;
    // Frames after asking before the studio gives up.
    static constexpr int PatienceFrames = 60;

    // The world's studio, made (surviving scene loads) while a window presents and this world has
    // not had one yet; none otherwise.
    static PortraitStudio* Open();
    // Whether this world's portraits were drawn from the models.
    static bool Done();

    // The dead look of a portrait picture (RGBA, `side` pixels square, in place): grey, darker, and
    // the bust's red cross over it.
    static void MakeDead(std::vector<std::uint8_t>& rgba, int side);

    struct Sitter
    {
        // The atlas name of the living portrait ("Portrait 0_Rifle").
        std::string sprite;
        std::shared_ptr<engine::RenderTexture> picture;
        engine::ObjectRef<engine::GameObject> eye;
        engine::ObjectRef<engine::GameObject> model;
        bool taken = false;
    };
    const std::vector<Sitter>& Sitters() const { return sitters; }

protected:
    void Start() override;
    void Update() override;

private:
    void SeatEveryone();
    // Wakes the sitter's camera and puts it before the head, which the rig has built by then.
    static void Frame(Sitter& sitter);
    // True once every picture came back and went into the atlas.
    bool TakePictures();

    std::vector<Sitter> sitters;
    int frames = 0;
};

} // namespace game
