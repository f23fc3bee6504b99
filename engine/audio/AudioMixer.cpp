/*
 * Builds a mixer from its asset and turns decibel settings into linear gains. Read fills the
 * groups first and the parameters second, because child groups and parameters are linked by
 * looking up names among the groups already kept. After loading, those links are plain pointers
 * into `groups`, so Gain climbs from a group to its top without comparing names. SetFloat changes
 * only the stored decibels and no gain is cached, so the next Gain call sees the new value.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine
{

namespace
{
// Whether `path` holds `subPath` as a run of whole names.
bool ContainsNames(std::string_view path, std::string_view subPath)
{
    // The search below would find an empty text at once, so it is turned away first and matches no
    // group.
    if (subPath.empty())
    {
        return false;
    }
    // The search resumes one character after the last hit, so a hit inside a longer name does not
    // end it. Looking for "SFX" in "SFX2/SFX" hits at 0, where "2" follows, and then at 5, where
    // the path ends, and that one counts.
    for (std::size_t at = path.find(subPath); at != std::string_view::npos; at = path.find(subPath, at + 1))
    {
        std::size_t end = at + subPath.size();
        bool startsName = at == 0 || path[at - 1] == '/';
        bool endsName = end == path.size() || path[end] == '/';
        if (startsName && endsName)
        {
            return true;
        }
    }
    return false;
}
} // namespace

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroup*> found;
    for (const auto& group : groups)
    {
        if (ContainsNames(group->path, subPath))
        {
            found.push_back(group.get());
        }
    }
    return found;
}

bool AudioMixer::SetFloat(std::string_view parameterName, float decibels)
{
    // Infinities are refused along with NaN, not clamped to an end of the range.
    if (!std::isfinite(decibels))
    {
        return false;
    }
    for (ExposedParameter& parameter : parameters)
    {
        if (parameter.name == parameterName)
        {
            parameter.decibels = Mathf::Clamp(decibels, MinDecibels, MaxDecibels);
            return true;
        }
    }
    return false;
}

// `decibels` is left as the caller set it when the name is not found.
bool AudioMixer::GetFloat(std::string_view parameterName, float& decibels) const
{
    for (const ExposedParameter& parameter : parameters)
    {
        if (parameter.name == parameterName)
        {
            decibels = parameter.decibels;
            return true;
        }
    }
    return false;
}

// Factors multiply on the way up, as decibels add. With -20 dB on "SFX" and -20 dB on its parent
// "Master", a sound sent to "SFX" gets 0.1 * 0.1 = 0.01.
float AudioMixer::Gain(const AudioMixerGroup& group) const
{
    float gain = 1.0f;
    for (const AudioMixerGroup* level = &group; level; level = level->parent)
    {
        for (const ExposedParameter& parameter : parameters)
        {
            // A parameter without a group holds null and is skipped at each level, since the walk
            // ends before `level` becomes null.
            if (parameter.group != level)
            {
                continue;
            }
            // The formula below would still give 0.0001 at -80 dB, so the bottom of the range is
            // made true silence here.
            if (parameter.decibels <= MinDecibels)
            {
                return 0.0f;
            }
            gain *= std::pow(10.0f, parameter.decibels / 20.0f);
        }
    }
    return gain;
}

const AudioMixerGroup* AudioMixer::FindGroupByName(std::string_view groupName) const
{
    for (const auto& group : groups)
    {
        if (group->name == groupName)
        {
            return group.get();
        }
    }
    return nullptr;
}

void AudioMixer::Read(AssetReader& reader)
{
    // Clearing destroys the old groups, so group pointers taken before this call are no longer
    // valid.
    groups.clear();
    parameters.clear();
    if (const std::optional<AssetReader> list = reader.Array("groups"))
    {
        for (std::size_t i = 0; i < list->Size(); ++i)
        {
            const AssetReader entry = list->Item(i);
            std::string field = fmt::format("groups[{}]", i);
            std::string groupName;
            if (entry.KindOf("name") != AssetKind::Text || !entry.Read("name", groupName) ||
                groupName.empty() || (entry.Has("parent") && entry.KindOf("parent") != AssetKind::Text))
            {
                reader.Error(field, "should be {\"name\": text, \"parent\": text}; group left out");
                continue;
            }
            if (FindGroupByName(groupName))
            {
                // Parents and parameters name groups by name, so a second one could never be reached.
                reader.Error(field + ".name",
                             fmt::format("\"{}\" is taken by an earlier group; group left out", groupName));
                continue;
            }
            auto group = std::make_unique<AudioMixerGroup>();
            group->name = std::move(groupName);
            group->audioMixer = this;
            if (entry.Has("parent"))
            {
                std::string parentName;
                entry.Read("parent", parentName);
                // The new group is not stored yet, so it can't find itself or a later group as its
                // parent. Parent chains therefore have no loops, which Gain needs for its walk to
                // end.
                group->parent = FindGroupByName(parentName);
                if (!group->parent)
                {
                    reader.Error(field + ".parent",
                                 fmt::format("names \"{}\", which is no group listed before it; the group is "
                                             "put at the top",
                                             parentName));
                }
            }
            // The parent was stored earlier with its path complete, so one join is enough:
            // "Master/SFX" and "UI" give "Master/SFX/UI".
            group->path = group->parent ? group->parent->path + "/" + group->name : group->name;
            groups.push_back(std::move(group));
        }
    }
    if (const std::optional<AssetReader> list = reader.Array("exposedParameters", false))
    {
        for (std::size_t i = 0; i < list->Size(); ++i)
        {
            const AssetReader entry = list->Item(i);
            std::string field = fmt::format("exposedParameters[{}]", i);
            if (entry.KindOf("name") != AssetKind::Text ||
                (entry.Has("group") && entry.KindOf("group") != AssetKind::Text) ||
                (entry.Has("value") && entry.KindOf("value") != AssetKind::Number))
            {
                reader.Error(field,
                             "should be {\"name\": text, \"group\": text, \"value\": decibels}; parameter "
                             "left out");
                continue;
            }
            ExposedParameter parameter;
            entry.Read("name", parameter.name);
            float value = 0.0f;
            entry.Read("value", value, false);
            // Without a value the parameter stays at 0 dB, a gain of 1. Authored values get the
            // same limits as in SetFloat, so 30 becomes 20.
            parameter.decibels = std::isfinite(value) ? Mathf::Clamp(value, MinDecibels, MaxDecibels) : 0.0f;
            if (entry.Has("group"))
            {
                std::string groupName;
                entry.Read("group", groupName);
                parameter.group = FindGroupByName(groupName);
                // The parameter is kept even so, and SetFloat and GetFloat still find it by name.
                if (!parameter.group)
                {
                    reader.Error(field + ".group",
                                 fmt::format("names \"{}\", which is no group; the parameter scales nothing",
                                             groupName));
                }
            }
            parameters.push_back(std::move(parameter));
        }
    }
}

} // namespace engine
