/*
 * Keeps the world's audio state (mixer, settings and three sources) and drives it from game state
 * changes. Init loads the mixer first, because the sources take their output groups from it, then
 * creates the sources, and subscribes last so that the handler finds them ready. Tracks play on
 * the looping music source, while clicks and jingles share the interface source. Playback and mute
 * calls do nothing when the source, settings or group they need is absent.
 */
#include "Scripts/Game/SFX/SoundManager.h"

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Generated/ResourceCatalog.h"
#include "Scripts/Game/SFX/AudioMixer.h"
#include "Scripts/Game/SFX/SFXSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace game
{

namespace
{
constexpr std::string_view SoundsObjectName = "Sounds";

// The mixer, settings and groups are plain pointers into loaded assets. The sources are held by
// ObjectRef and fetched through Get at each use, where the result can be null.
struct SoundState
{
    AudioMixer* mainMixer = nullptr;
    SFXSettings* sfxSettings = nullptr;
    const engine::AudioMixerGroup* sfxMixer = nullptr;
    const engine::AudioMixerGroup* musicMixer = nullptr;
    engine::ObjectRef<engine::AudioSource> gameplaySfxSource;
    engine::ObjectRef<engine::AudioSource> uiSfxSource;
    engine::ObjectRef<engine::AudioSource> musicSource;
    engine::Subscription gameStateChange;
};

SoundState& State()
{
    return engine::WorldState<SoundState>::Get();
}

// `group` may be null, which is what FirstMatchingGroup returns without a mixer or a match; the
// source is still created, just with no group assigned.
engine::AudioSource* CreateSource(engine::Transform& parent, std::string name,
                                  const engine::AudioMixerGroup* group)
{
    engine::GameObject* object = engine::GameObject::Create(std::move(name), &parent);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = group;
    return source;
}

// The group serves only to reach its mixer; which volume changes is decided by `parameter`.
void SetVolume(const engine::AudioMixerGroup* group, std::string_view parameter, bool isOn)
{
    // With no group there is no volume to set, so the switch is skipped without a log. The error
    // below is for a mixer that refuses the parameter.
    if (!group || !group->audioMixer)
    {
        return;
    }
    if (!group->audioMixer->SetFloat(parameter, isOn ? SoundManager::OnDecibels : SoundManager::OffDecibels))
    {
        engine::Log::Error("sound", "the mixer exposes no parameter \"{}\"; the switch does nothing",
                           parameter);
    }
}

void PlayJingle(const engine::AudioClip& jingle)
{
    SoundState& state = State();
    if (engine::AudioSource* ui = state.uiSfxSource.Get())
    {
        // ButtonClick leaves a random pitch on this shared source, so it is put back to 1 for the
        // jingle to play at its normal speed.
        ui->SetPitch(1.0f);
        ui->PlayOneShot(jingle);
    }
    if (engine::AudioSource* music = state.musicSource.Get())
    {
        // Happens even when the interface source is gone. The music then stays stopped until a
        // Menu or Game state calls PlayMusic.
        music->Stop();
    }
}

void PlayMusic(const engine::AudioClip& track)
{
    if (engine::AudioSource* music = State().musicSource.Get())
    {
        // The looping is not set here: it comes from the flag CreateSoundSources puts on the
        // source.
        music->clip = track;
        music->Play();
    }
}
} // namespace

void SoundManager::Init()
{
    LoadMixers();
    CreateSoundSources();
    SoundState& state = State();
    // Releases the previous listener before adding one, so a second Init does not make each state
    // change handled twice.
    state.gameStateChange.Reset();
    state.gameStateChange = GameStateManager::OnGameStateChange().Add(
        engine::Action<GameState>::Bind<&SoundManager::HandleGameStateChange>());
}

void SoundManager::LoadMixers()
{
    SoundState& state = State();
    state.mainMixer = ResourceCatalog::Sounds::Main_Mixer.Load();
    state.sfxSettings = ResourceCatalog::Sounds::SFX_Settings.Load();
    // FirstMatchingGroup reads the mixer from the state, so mainMixer has to be stored before
    // these two lookups.
    state.sfxMixer = FirstMatchingGroup(SfxGroup);
    state.musicMixer = FirstMatchingGroup(MusicGroup);
}

void SoundManager::CreateSoundSources()
{
    SoundState& state = State();
    engine::GameObject* sounds = engine::GameObject::Create(std::string(SoundsObjectName));
    // The three sources are children of this object, so marking the root is enough to keep them
    // across scene loads.
    sounds->DontDestroyOnLoad();
    state.gameplaySfxSource =
        CreateSource(sounds->transform, "Gameplay SFX", FirstMatchingGroup(GameplayGroup));
    state.uiSfxSource = CreateSource(sounds->transform, "UI SFX", FirstMatchingGroup(UIGroup));
    engine::AudioSource* music = CreateSource(sounds->transform, "Music", FirstMatchingGroup(MusicGroup));
    music->loop = true;
    state.musicSource = music;
}

const engine::AudioMixerGroup* SoundManager::FirstMatchingGroup(std::string_view subPath)
{
    AudioMixer* mixer = State().mainMixer;
    if (!mixer)
    {
        return nullptr;
    }
    std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups(subPath);
    if (groups.empty())
    {
        engine::Log::Error("sound", "\"{}\" has no group matching \"{}\"; its sound goes straight out",
                           mixer->path, subPath);
        return nullptr;
    }
    // Several groups may match the same path; the first one returned wins.
    return groups.front();
}

void SoundManager::HandleGameStateChange(GameState state)
{
    const SFXSettings* settings = State().sfxSettings;
    if (!settings)
    {
        return;
    }
    switch (state)
    {
    case GameState::Menu:
        PlayMusic(settings->MenuSoundtrack());
        break;
    case GameState::Game:
        PlayMusic(settings->GameplaySoundtrack());
        break;
    case GameState::LevelComplete:
        PlayJingle(settings->Win());
        break;
    case GameState::LevelFailed:
        PlayJingle(settings->Lose());
        break;
    // Leaves whatever is playing as it is.
    case GameState::None:
        break;
    }
}

void SoundManager::ButtonClick()
{
    SoundState& state = State();
    engine::AudioSource* ui = state.uiSfxSource.Get();
    if (!ui || !state.sfxSettings)
    {
        // Leaving before SfxPitch means a click that cannot play takes no number from the shared
        // random stream.
        return;
    }
    ui->SetPitch(state.sfxSettings->SfxPitch());
    ui->PlayOneShot(state.sfxSettings->ButtonClick());
}

void SoundManager::ToggleMusic(bool isOn)
{
    // The music source is not stopped, so a muted track runs on silently and is heard further
    // along when switched back on.
    SetVolume(State().musicMixer, MusicVolumeParameter, isOn);
}

void SoundManager::ToggleSfx(bool isOn)
{
    SetVolume(State().sfxMixer, SfxVolumeParameter, isOn);
}

AudioMixer* SoundManager::MainMixer()
{
    return State().mainMixer;
}

SFXSettings* SoundManager::Settings()
{
    return State().sfxSettings;
}

engine::AudioSource* SoundManager::GameplaySfxSource()
{
    return State().gameplaySfxSource.Get();
}

engine::AudioSource* SoundManager::UISfxSource()
{
    return State().uiSfxSource.Get();
}

const engine::AudioMixerGroup* SoundManager::GameplayMixerGroup()
{
    engine::AudioSource* gameplay = State().gameplaySfxSource.Get();
    // Taken from the live source instead of the mixer, so it is null once that source is gone,
    // even with the mixer still loaded.
    return gameplay ? gameplay->outputAudioMixerGroup : nullptr;
}

engine::AudioSource* SoundManager::MusicSource()
{
    return State().musicSource.Get();
}

} // namespace game
