/*
 * Keeps a reference to one host component and has the static calls look it up each time, skipping
 * their work when it is gone. Mute acts in two ways: new effects are dropped, while music runs on
 * at volume 0 and so keeps its place. Two music sources take turns, PlayMusic starting the other
 * one and a per-frame routine trading volume between them. Initialize has to come first, since
 * waking the host builds the sources and restores the saved mute.
 */
#include "Corvel/Systems/AudioSystem/AudioManager.h"

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/AudioSystem/AudioManagerBehaviour.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <string>

namespace game
{

namespace
{
struct AudioManagerState
{
    engine::ObjectRef<AudioManagerBehaviour> audioManagerBehaviour;
    engine::Event<> onAudioStateChange;
};

AudioManagerState& State()
{
    return engine::WorldState<AudioManagerState>::Get();
}
} // namespace

void AudioManager::Initialize()
{
    // The host wakes when the scope ends, with its one-shot source already beside it: making the
    // host object attaches only the component.
    engine::ConstructionScope scope;
    auto* host = CorvelCore::InitializeManagerBehaviour<AudioManagerBehaviour>();
    host->GetGameObject().AddComponent<engine::AudioSource>();
    // Set before the scope ends, because the waking host raises the state-change event and a
    // listener that asks IsMuted then needs to find the host.
    State().audioManagerBehaviour = host;
}

AudioManagerBehaviour* AudioManager::Behaviour()
{
    return State().audioManagerBehaviour.Get();
}

bool AudioManager::IsMuted()
{
    AudioManagerBehaviour* host = Behaviour();
    return host && host->IsMuted();
}

void AudioManager::Mute()
{
    if (AudioManagerBehaviour* host = Behaviour())
    {
        host->SetMuted(true);
    }
}

void AudioManager::UnMute()
{
    if (AudioManagerBehaviour* host = Behaviour())
    {
        host->SetMuted(false);
    }
}

engine::Event<>& AudioManager::OnAudioStateChange()
{
    // Held beside the host reference instead of in the host, so a listener can subscribe before
    // the host exists.
    return State().onAudioStateChange;
}

void AudioManager::PlaySfx(const engine::AudioClip& clip, float volume)
{
    if (AudioManagerBehaviour* host = Behaviour())
    {
        host->PlaySfx(clip, volume);
    }
}

void AudioManager::PlayMusic(const engine::AudioClip& clip, float fadeDuration)
{
    if (AudioManagerBehaviour* host = Behaviour())
    {
        host->PlayMusic(clip, fadeDuration);
    }
}

void AudioManager::PauseMusic()
{
    if (AudioManagerBehaviour* host = Behaviour())
    {
        host->PauseMusic();
    }
}

void AudioManager::ResumeMusic()
{
    if (AudioManagerBehaviour* host = Behaviour())
    {
        host->ResumeMusic();
    }
}

// --- Host component ------------------------------------------------------------------------------------

void AudioManagerBehaviour::Awake()
{
    thisAudioSource = GetGameObject().GetComponent<engine::AudioSource>();
    engine::GameObject* holder = engine::GameObject::Create("Music Audio Sources", &GetTransform());
    for (int i = 0; i < 2; ++i)
    {
        engine::GameObject* object =
            engine::GameObject::Create("Music Audio Source " + std::to_string(i + 1), &holder->transform);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->loop = true;
        musicAudioSources[static_cast<std::size_t>(i)] = source;
    }
    // Comes last because SetMuted sets the volume of the sources made above; with nothing saved
    // the game starts unmuted.
    SetMuted(SaveManager::Load<bool>(CorvelSaveKeys::IsMuted, false));
}

engine::AudioSource* AudioManagerBehaviour::MusicAudioSource(int index) const
{
    if (index < 0 || index > 1)
    {
        return nullptr;
    }
    return musicAudioSources[static_cast<std::size_t>(index)].Get();
}

void AudioManagerBehaviour::SetMuted(bool muted)
{
    isMuted = muted;
    // Raised after the flag changes, so listeners read the new state, but before the volumes and
    // the save follow.
    AudioManager::OnAudioStateChange().Invoke();
    for (const auto& music : musicAudioSources)
    {
        if (engine::AudioSource* source = music.Get())
        {
            source->volume = TargetMusicVolume();
        }
    }
    SaveManager::Save<bool>(CorvelSaveKeys::IsMuted, muted);
}

void AudioManagerBehaviour::PlaySfx(const engine::AudioClip& clip, float volume)
{
    engine::AudioSource* source = thisAudioSource.Get();
    if (isMuted || !clip.IsSet() || !source)
    {
        return;
    }
    source->PlayOneShot(clip, volume);
}

void AudioManagerBehaviour::PlayMusic(const engine::AudioClip& clip, float fadeDuration)
{
    if (!clip.IsSet())
    {
        return;
    }
    // An older fade left running would fight over the same two volumes and, at its end, stop the
    // source this call is about to start.
    StopRoutine(fade);
    engine::ObjectRef<engine::AudioSource> from =
        musicAudioSources[static_cast<std::size_t>(activeMusicSourceIndex)];
    // Flips 0 to 1 and 1 to 0, after `from` took the old index; the first music played therefore
    // starts on source 1.
    activeMusicSourceIndex = 1 - activeMusicSourceIndex;
    engine::ObjectRef<engine::AudioSource> to =
        musicAudioSources[static_cast<std::size_t>(activeMusicSourceIndex)];
    if (engine::AudioSource* next = to.Get())
    {
        next->clip = clip;
        next->volume = 0.0f; // before Play, which starts the device's voice at the source's volume
        next->Play();
    }
    fade = StartRoutine(CrossFade(from, to, fadeDuration));
}

// Raises one source and lowers the other along a straight line, reading the mute state each frame
// so a toggle mid-fade takes hold at the next step. Unmuted, 0.5 seconds into a 2 second fade,
// progress is 0.25 and the volumes are 0.0625 and 0.1875.
engine::Routine AudioManagerBehaviour::CrossFade(engine::ObjectRef<engine::AudioSource> from,
                                                 engine::ObjectRef<engine::AudioSource> to,
                                                 float fadeDuration)
{
    float progress = 0.0f;
    while (true)
    {
        co_await engine::NextFrame{};
        // Tested before the step, so the final volumes are set one frame before the old source
        // stops.
        if (progress >= 1.0f)
        {
            if (engine::AudioSource* old = from.Get())
            {
                old->Stop();
            }
            co_return;
        }
        // A fade of no length switches at once rather than dividing by zero.
        progress = fadeDuration > 0.0f ? progress + engine::Time::DeltaTime() / fadeDuration : 1.0f;
        // A long frame could carry progress past 1, say to 1.1, which would make the old source's
        // volume negative.
        progress = engine::Mathf::Clamp01(progress);
        float target = TargetMusicVolume();
        if (engine::AudioSource* next = to.Get())
        {
            next->volume = target * progress;
        }
        if (engine::AudioSource* old = from.Get())
        {
            old->volume = target * (1.0f - progress);
        }
    }
}

void AudioManagerBehaviour::PauseMusic()
{
    if (engine::AudioSource* active = MusicAudioSource(activeMusicSourceIndex))
    {
        active->Pause();
    }
}

void AudioManagerBehaviour::ResumeMusic()
{
    if (engine::AudioSource* active = MusicAudioSource(activeMusicSourceIndex))
    {
        active->UnPause();
    }
}

} // namespace game
