#pragma once
// AudioMixer: an authored mixer: a tree of groups that sources send their sound to, and exposed
// volume parameters in decibels that scale a group and everything below it.
//
//   {"type": "AudioMixer",
//    "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}, {"name": "UI", "parent": "SFX"}],
//    "exposedParameters": [{"name": "SFX Volume", "group": "SFX", "value": 0}]}
//
// Groups are listed parents first, each name once; a group's path is its parents' names and its
// own joined by "/" ("Master/SFX/UI"). The mixer is a record, loaded once per world, so parameter
// changes made while the game runs hold for the whole world and are not saved with the asset.

#include "engine/assets/Assets.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AudioMixer;

struct AudioMixerGroup
{
    std::string name;
    std::string path;
    // None for a top group.
    const AudioMixerGroup* parent = nullptr;
    // The mixer that owns the group; groups live as long as their mixer.
    AudioMixer* audioMixer = nullptr;
};

class AudioMixer : public Asset
{
public:
    static constexpr const char* TypeName = "AudioMixer";

    // The range of an exposed volume; at the bottom the group is silent.
    static constexpr float MinDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    // The groups whose path contains `subPath` as whole names ("SFX" finds "Master/SFX" and
    // "Master/SFX/UI"; "SFX/UI" finds the latter), in authored order. Allocates: call at set-up.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // Sets an exposed parameter, clamped to [MinDecibels, MaxDecibels]; false (and nothing changes)
    // when no parameter has that name or the value is not a number.
    bool SetFloat(std::string_view parameterName, float decibels);
    // The parameter's value; false when there is no such parameter.
    bool GetFloat(std::string_view parameterName, float& decibels) const;

    // The linear gain a sound sent to `group` gets from the parameters on it and on its parents:
    // 1 at 0 dB everywhere, 0 once any of them is at MinDecibels.
    float Gain(const AudioMixerGroup& group) const;

    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups; }

    void Read(AssetReader& reader) override;

private:
    struct ExposedParameter
    {
        std::string name;
        const AudioMixerGroup* group = nullptr; // none: a parameter that scales nothing
        float decibels = 0.0f;
    };
    const AudioMixerGroup* FindGroupByName(std::string_view groupName) const;

    // Owned one by one so that the groups keep their addresses (sources point at them).
    std::vector<std::unique_ptr<AudioMixerGroup>> groups;
    std::vector<ExposedParameter> parameters;
};

} // namespace engine
