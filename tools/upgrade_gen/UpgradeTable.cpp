/*
 * Expands one JSON table of upgrade rows into separate, cross-linked JSON records for upgrades,
 * prices, values and their progressions. Generate first has ReadStatRows and ReadAbilityRows turn
 * rows into UpgradeRow structs, then builds the records in a map keyed by resource path, checking
 * the numbers level by level on the way. These steps share one Reader, which collects problems
 * instead of stopping, so a single run can report several. If it holds an error at the end, the
 * result carries the errors and no records.
 */
#include "tools/upgrade_gen/UpgradeTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace upgrade_gen
{

namespace
{

// Root has to stay first: variables of one file are initialised in the order they are declared,
// and the paths below are built from it. UpgradeFolder ends in a slash; the other folders do not,
// so code that builds a path in them adds one.
const std::string Root = "Upgrade Settings/";
const std::string UpgradeFolder = Root + "Upgrade Settings/";
const std::string PriceFolder = Root + "Price Settings";
const std::string PriceProgressionFolder = Root + "Price Progressions";
const std::string ValueFolder = Root + "Value Settings";
const std::string ValueProgressionFolder = Root + "Value Progressions";

// Levels checked for a record without a limit: as many as a zombie can have.
constexpr int LevelsWithoutLimit = 10;

// The meaning of step depends on the use: a factor for prices, a difference for values. As a
// price, {100, 1.5} runs 100, 150, 225; as a value, {10, 2} runs 10, 12, 14.
struct Step
{
    double base = 0.0;
    double step = 0.0;
};

// The two names are equal for values of units, enemies and abilities. They can differ for an
// unlisted value that gives its own "progression".
struct ValueRow
{
    std::string name;            // after "Value "
    std::string progressionName; // after "Value Progression "
    std::string valueName;
    Step value;
};

// One upgrade with its names already worked out. With one value it becomes five records: the
// upgrade, its price and price progression, and the value and its progression. A further value
// adds two more.
struct UpgradeRow
{
    std::string folder; // "Units", "Enemies", "Abilities"
    std::string name;   // after "Upgrade "
    std::string saveKey;
    std::string upgradeName;
    // 0 means no limit to CheckLevels.
    int maxLevel = 0;
    Step price;
    std::vector<ValueRow> values;
};

// Typed access to the table. A missing or mistyped field is reported and replaced by an empty or
// zero fallback so that reading can go on; the fallbacks never reach the result because Generate
// drops the records once there is an error.
class Reader
{
public:
    std::vector<std::string> errors;

    void Error(const std::string& where, const std::string& problem)
    {
        errors.push_back(where + ": " + problem);
    }

    // The pointer leads into the caller's JSON and is valid only as long as that is. A field that
    // holds null counts as present, so it is the type check of the calling method that reports it.
    const nlohmann::json* Field(const nlohmann::json& object, const std::string& field,
                                const std::string& where)
    {
        if (!object.is_object() || !object.contains(field))
        {
            Error(where, "needs \"" + field + "\"");
            return nullptr;
        }
        return &object[field];
    }

    std::string Text(const nlohmann::json& object, const std::string& field, const std::string& where)
    {
        const nlohmann::json* value = Field(object, field, where);
        if (value && !value->is_string())
        {
            Error(where, "\"" + field + "\" should be a text");
            return {};
        }
        return value ? value->get<std::string>() : std::string();
    }

    // Only an absent field gives the fallback; one that is present with the wrong type is still an
    // error.
    std::string OptionalText(const nlohmann::json& object, const std::string& field, const std::string& where,
                             const std::string& fallback = {})
    {
        if (!object.is_object() || !object.contains(field))
        {
            return fallback;
        }
        return Text(object, field, where);
    }

    // The range is tested as long long before the value is narrowed to int. A number written as
    // 3.0 is refused, because it is parsed as a float.
    int WholeNumber(const nlohmann::json& object, const std::string& field, const std::string& where)
    {
        const nlohmann::json* value = Field(object, field, where);
        if (value &&
            (!value->is_number_integer() || value->get<long long>() < 0 || value->get<long long>() > 1000))
        {
            Error(where, "\"" + field + "\" should be a whole number from 0 to 1000");
            return 0;
        }
        return value ? value->get<int>() : 0;
    }

    // [100, 1.5] becomes {100, 1.5}. A malformed pair becomes {0, 0}, which CheckLevels later
    // reports as well, so one bad field can give two messages.
    Step Pair(const nlohmann::json& object, const std::string& field, const std::string& where)
    {
        const nlohmann::json* value = Field(object, field, where);
        if (!value)
        {
            return {};
        }
        if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number())
        {
            Error(where, "\"" + field + "\" should be [base, step]");
            return {};
        }
        return Step{(*value)[0].get<double>(), (*value)[1].get<double>()};
    }

    const nlohmann::json& List(const nlohmann::json& object, const std::string& field,
                               const std::string& where)
    {
        // Static because a reference to it is returned; callers loop over the result directly, and
        // a local array would be gone by then.
        static const nlohmann::json empty = nlohmann::json::array();
        const nlohmann::json* value = Field(object, field, where);
        if (value && !value->is_array())
        {
            Error(where, "\"" + field + "\" should be a list");
            return empty;
        }
        return value ? *value : empty;
    }
};

// Unit and zombie rows: one upgrade record per stat, each with one value record of the same name.
void ReadStatRows(Reader& reader, const nlohmann::json& table, const std::string& section,
                  const std::string& nameField, const std::string& folder, bool everyStat,
                  std::vector<UpgradeRow>& upgrades)
{
    const nlohmann::json* body = reader.Field(table, section, "table");
    if (!body)
    {
        return;
    }
    std::vector<std::string> stats;
    for (const nlohmann::json& stat : reader.List(*body, "stats", section))
    {
        stats.push_back(stat.is_string() ? stat.get<std::string>() : std::string());
    }
    for (const nlohmann::json& row : reader.List(*body, "rows", section))
    {
        // Needed before row.value() below, which throws when the row is not an object.
        if (!row.is_object())
        {
            reader.Error(section, "every row should be an object");
            continue;
        }
        std::string owner = reader.Text(row, nameField, section + " row");
        std::string where = section + " \"" + owner + "\"";
        // The level limit and price are read once per row and copied into the upgrade of each
        // stat.
        int maxLevel = reader.WholeNumber(row, "maxLevel", where);
        Step price = reader.Pair(row, "price", where);
        const nlohmann::json names = row.value("recordNames", nlohmann::json::object());
        for (const std::string& stat : stats)
        {
            // Units have to give each listed stat. Enemies may leave one out, and then no upgrade
            // is made for it.
            if (!row.contains(stat))
            {
                if (everyStat)
                {
                    reader.Error(where, "needs \"" + stat + "\"");
                }
                continue;
            }
            UpgradeRow upgrade;
            upgrade.folder = folder;
            // Owner "Archer" and stat "Damage" give the name "Archer Damage" unless "recordNames"
            // has another text for that stat. The save key ignores that override, so renaming a
            // record does not change the key.
            upgrade.name = names.contains(stat) && names[stat].is_string() ? names[stat].get<std::string>()
                                                                           : owner + " " + stat;
            upgrade.saveKey = owner + " " + stat;
            upgrade.upgradeName = stat;
            upgrade.maxLevel = maxLevel;
            upgrade.price = price;
            upgrade.values.push_back(
                ValueRow{upgrade.name, upgrade.name, stat, reader.Pair(row, stat, where)});
            upgrades.push_back(std::move(upgrade));
        }
    }
}

// Unlike a unit or enemy row, an ability row makes a single upgrade that holds several values, and
// each value names its own record.
void ReadAbilityRows(Reader& reader, const nlohmann::json& table, std::vector<UpgradeRow>& upgrades)
{
    const nlohmann::json* body = reader.Field(table, "abilities", "table");
    if (!body)
    {
        return;
    }
    for (const nlohmann::json& row : reader.List(*body, "rows", "abilities"))
    {
        if (!row.is_object())
        {
            reader.Error("abilities", "every row should be an object");
            continue;
        }
        std::string ability = reader.Text(row, "ability", "abilities row");
        std::string where = "abilities \"" + ability + "\"";
        UpgradeRow upgrade;
        upgrade.folder = "Abilities";
        // Generate puts "Upgrade " in front of this, so an ability "Frost" ends up in the record
        // "Upgrade Ability Upgrade Frost".
        upgrade.name = "Ability Upgrade " + ability;
        upgrade.saveKey = upgrade.name;
        upgrade.upgradeName = ability;
        upgrade.maxLevel = reader.WholeNumber(row, "maxLevel", where);
        upgrade.price = reader.Pair(row, "price", where);
        for (const nlohmann::json& entry : reader.List(row, "values", where))
        {
            std::string record = reader.Text(entry, "record", where + " values");
            // Members in a braced initialiser are evaluated from left to right, so problems are
            // reported in the order record, role, value.
            upgrade.values.push_back(ValueRow{record, record, reader.Text(entry, "role", where + " values"),
                                              reader.Pair(entry, "value", where + " \"" + record + "\"")});
        }
        if (upgrade.values.size() < 2)
        {
            reader.Error(where, "needs at least a damage and a cooldown value");
        }
        // The row is kept even after an error, so that the later checks can report its other
        // problems in the same run.
        upgrades.push_back(std::move(upgrade));
    }
}

// Stored as a floating-point number, a whole value keeps its decimal point in the output: 5 is
// written as 5.0.
nlohmann::json Number(double value)
{
    return nlohmann::json(static_cast<double>(value));
}

// The price at a level is baseValue * ratio^level, as in CheckLevels. The JSON library reads a
// braced list as an object when each element is a pair that starts with a string.
nlohmann::json PriceProgression(const Step& price)
{
    return {
        {"type", "GeometricProgression"}, {"baseValue", Number(price.base)}, {"ratio", Number(price.step)}};
}

// The value at a level is baseValue + difference * level, counted from level 0.
nlohmann::json ValueProgression(const Step& value)
{
    return {{"type", "ArithmeticProgression"},
            {"baseValue", Number(value.base)},
            {"difference", Number(value.step)}};
}

// The progression is linked by path, so this text has to match the path under which addPrice
// stores it.
nlohmann::json PriceSettings(const std::string& name)
{
    return {{"type", "UpgradePriceSettings"},
            {"pricePrefix", ""},
            {"priceSuffix", ""},
            {"priceProgression", PriceProgressionFolder + "/Price Progression " + name}};
}

// Links through progressionName, not name; addValue stores the progression under the same path.
nlohmann::json ValueSettings(const ValueRow& value)
{
    return {{"type", "UpgradeValueSettings"},
            {"valueName", value.valueName},
            {"prefix", ""},
            {"suffix", ""},
            {"valueProgression", ValueProgressionFolder + "/Value Progression " + value.progressionName}};
}

// Evaluated the way the game does (single precision), so a value that only dips in floats is caught.
void CheckLevels(Reader& reader, const std::string& where, int maxLevel, const Step* price,
                 const ValueRow* value)
{
    // Levels count from 0, so a limit of 8 checks 0 to 7. With base 2 and step -0.25, level 7
    // gives 0.25 and passes; a limit of 9 adds level 8, which gives 0 and is reported. Checking
    // stops at the first bad level, so a long run of them gives one message.
    int levels = maxLevel == 0 ? LevelsWithoutLimit : maxLevel;
    for (int level = 0; level < levels; ++level)
    {
        float index = static_cast<float>(level);
        if (price)
        {
            float evaluated =
                static_cast<float>(price->base) * std::pow(static_cast<float>(price->step), index);
            // Growth can leave the float range: base 1 with ratio 1000 reaches 10^39 at level 13,
            // which becomes infinity.
            if (!std::isfinite(evaluated) || evaluated <= 0.0f)
            {
                reader.Error(where, "price at level " + std::to_string(level) + " is not a positive float");
                return;
            }
        }
        if (value)
        {
            float evaluated =
                static_cast<float>(value->value.base) + static_cast<float>(value->value.step) * index;
            if (!std::isfinite(evaluated) || evaluated <= 0.0f)
            {
                reader.Error(where, "value \"" + value->name + "\" at level " + std::to_string(level) +
                                        " is not above zero; choose a smaller step or fewer levels");
                return;
            }
        }
    }
}

} // namespace

// Has to cover each folder that Generate writes to. The last parts "Units", "Enemies" and
// "Abilities" repeat the folder names given to the rows by the readers, so a change there is
// needed here too.
const std::vector<std::string>& GeneratedFolders()
{
    static const std::vector<std::string> folders = {UpgradeFolder + "Units",     UpgradeFolder + "Enemies",
                                                     UpgradeFolder + "Abilities", PriceFolder,
                                                     PriceProgressionFolder,      ValueFolder,
                                                     ValueProgressionFolder};
    return folders;
}

GenerationResult Generate(const nlohmann::json& table)
{
    Reader reader;
    std::vector<UpgradeRow> upgrades;
    if (!table.is_object())
    {
        reader.Error("table", "should be an object");
    }
    else
    {
        ReadStatRows(reader, table, "units", "unit", "Units", true, upgrades);
        ReadStatRows(reader, table, "enemies", "zombie", "Enemies", false, upgrades);
        ReadAbilityRows(reader, table, upgrades);
    }

    // Ordered by path, so the result does not depend on the order of rows in the table.
    std::map<std::string, nlohmann::json> records;
    auto add = [&](const std::string& path, nlohmann::json json)
    {
        // emplace keeps the first record of a path and refuses the second, which turns a name
        // clash into an error instead of a silent overwrite.
        if (!records.emplace(path, std::move(json)).second)
        {
            reader.Error("\"" + path + "\"", "is made by two rows of the table");
        }
    };
    auto addPrice = [&](const std::string& name, const Step& price)
    {
        add(PriceFolder + "/Price " + name, PriceSettings(name));
        add(PriceProgressionFolder + "/Price Progression " + name, PriceProgression(price));
    };
    auto addValue = [&](const ValueRow& value)
    {
        add(ValueFolder + "/Value " + value.name, ValueSettings(value));
        add(ValueProgressionFolder + "/Value Progression " + value.progressionName,
            ValueProgression(value.value));
    };

    for (const UpgradeRow& upgrade : upgrades)
    {
        // Despite the field name "valueProgressions", these paths lead to the value settings,
        // which in turn point to the progressions. They keep the order of the values in the table.
        nlohmann::json valuePaths = nlohmann::json::array();
        for (const ValueRow& value : upgrade.values)
        {
            valuePaths.push_back(ValueFolder + "/Value " + value.name);
            addValue(value);
            CheckLevels(reader, "\"" + upgrade.name + "\"", upgrade.maxLevel, nullptr, &value);
        }
        // Prices and values are checked in separate calls, so a bad value does not hide a bad
        // price.
        CheckLevels(reader, "\"" + upgrade.name + "\"", upgrade.maxLevel, &upgrade.price, nullptr);
        add(UpgradeFolder + upgrade.folder + "/Upgrade " + upgrade.name,
            {{"type", "UpgradeSettings"},
             {"upgradeSaveKey", upgrade.saveKey},
             {"upgradeName", upgrade.upgradeName},
             {"maxLevel", upgrade.maxLevel},
             {"valueProgressions", valuePaths},
             {"priceSettings", PriceFolder + "/Price " + upgrade.name},
             {"isLockedFromTheStart", false}});
        addPrice(upgrade.name, upgrade.price);
    }

    // Both lists must be present, even if empty, because List reports a missing field. Their
    // entries make price or value records without an upgrade that refers to them.
    if (table.is_object())
    {
        for (const nlohmann::json& row : reader.List(table, "unlistedPrices", "table"))
        {
            std::string name = reader.Text(row, "name", "unlistedPrices");
            Step price = reader.Pair(row, "price", "unlistedPrices \"" + name + "\"");
            // There is no upgrade to take a limit from, so 0 selects the default number of levels.
            CheckLevels(reader, "\"" + name + "\"", 0, &price, nullptr);
            addPrice(name, price);
        }
        for (const nlohmann::json& row : reader.List(table, "unlistedValues", "table"))
        {
            std::string name = reader.Text(row, "name", "unlistedValues");
            std::string where = "unlistedValues \"" + name + "\"";
            // Without "progression" the value's own name is used. Two values that name the same
            // progression are reported by add, since each would store a record under that path.
            ValueRow value{name, reader.OptionalText(row, "progression", where, name),
                           reader.Text(row, "valueName", where), reader.Pair(row, "value", where)};
            CheckLevels(reader, "\"" + name + "\"", 0, nullptr, &value);
            addValue(value);
        }
    }

    GenerationResult result;
    result.errors = std::move(reader.errors);
    // All or nothing: a partial set could contain fallback numbers or links to records that were
    // not made.
    if (result.errors.empty())
    {
        for (auto& [path, json] : records)
        {
            result.records.push_back(GeneratedRecord{path, std::move(json)});
        }
    }
    return result;
}

// Indents by two spaces and ends with a line break. The library's default object type sorts its
// keys, so the order in which fields are listed above does not affect the text.
std::string RecordText(const nlohmann::json& record)
{
    return record.dump(2) + "\n";
}

} // namespace upgrade_gen
