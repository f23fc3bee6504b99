#pragma once
// SFXIndependent: an SFX that plays on a source of its own instead of the shared gameplay source, so
// a weapon's shots keep their own pitch and do not re-pitch other effects.

#include "Scripts/Game/SFX/SFX.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace game
{

class SFXIndependent : public SFX
{
public:
    // Authored; replaceable while the game runs.
    engine::ObjectRef<engine::AudioSource> source;

    void SetAudioSource(engine::AudioSource* newSource) { source = newSource; }

    void Play() const override { PlayClipOnSource(source.Get()); }
};

} // namespace game
