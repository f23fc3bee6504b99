#pragma once
// UpgradeValueSettings: one number an upgrade record controls (a health, a cooldown, a radius), as a
// progression over the record's level, with its name and display decoration.
//
//   {"type": "UpgradeValueSettings", "valueName": "Health", "prefix": "", "suffix": "",
//    "valueProgression": "Upgrade Settings/Value Progressions/Value Progression Riffle Health"}
//
// The back reference to the upgrade record that lists it is set at launch (the last record listing
// it wins). Before that, or for a value no record lists, the value reads at level 0.

#include "Corvel/Utilities/Progressions/BaseProgression.h"
#include "Corvel/Utilities/RecordReference.h"

#include <string>

namespace game
{

class UpgradeSettings;

class UpgradeValueSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UpgradeValueSettings";
    // What a value reads when its progression cannot be read or gives a number that is not finite:
    // above zero, so no health, time or speed that comes from it can stall or divide the game by zero.
    static constexpr float DefaultValue = 1.0f;

    std::string valueName;
    std::string prefix;
    std::string suffix;
    RecordReference<BaseProgression> valueProgression;

    // The value at the linked upgrade record's current level.
    float Value() const;
    // The value at a given level (zombies are evaluated at their spawn level).
    float ValueAt(int level) const;
    // prefix + the currency display text of Value + suffix.
    std::string ValueString() const;
    // The progression's own text; empty when it cannot be read.
    std::string ProgressString() const;

    const std::string& ValueName() const { return valueName; }
    // None (logged once) when the reference does not resolve.
    BaseProgression* ValueProgression() const { return valueProgression.Resolve(*this, "valueProgression"); }
    UpgradeSettings* GetUpgradeSettings() const { return upgradeSettings; }

    // Sets the back reference.
    void Initialize(UpgradeSettings* settings) { upgradeSettings = settings; }

    void Read(engine::AssetReader& reader) override;

private:
    UpgradeSettings* upgradeSettings = nullptr;
    mutable bool reportedBadValue = false;
};

} // namespace game
