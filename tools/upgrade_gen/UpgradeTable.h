#pragma once
// UpgradeTable: turns the compact upgrade table (upgrades.table.json) into every upgrade, price and
// value record of the resource tree, with their progressions.
//
// Table layout (numbers are [base, step]: a value's base and per-level difference, a price's base and
// per-level ratio):
//   "units":     {"stats": [stat names], "rows": [{"unit", "maxLevel", "price", <stat>: [base, step],
//                 optional "recordNames": {<stat>: record name without "Upgrade "}}]}
//   "enemies":   {"stats": [stat names], "rows": [{"zombie", "maxLevel", "price", <stat>: ...}]}
//                 (a zombie has the stats its row names, in the order of "stats")
//   "abilities": {"rows": [{"ability", "maxLevel", "price", "values": [{"role", "record", "value"}]}]}
//                 ("values" in role order: 0 damage, 1 cooldown, 2 radius or car count)
//   "unlistedPrices": [{"name", "price"}], "unlistedValues": [{"name", "valueName", "value",
//                 optional "progression"}]: records that no upgrade record lists.
// A value record's display name is its stat or role; prefixes and suffixes are empty.
//
// Names follow one matrix: "Upgrade " + suffix, "Price " / "Price Progression " + suffix, "Value " /
// "Value Progression " + value name. Output is deterministic: keys sorted, two-space indentation, numbers
// as doubles in their shortest form.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace upgrade_gen
{

struct GeneratedRecord
{
    // Resource path without extension: "Upgrade Settings/Price Settings/Price Riffle Health".
    std::string path;
    nlohmann::json json;
};

struct GenerationResult
{
    // In path order.
    std::vector<GeneratedRecord> records;
    // One message per problem of the table; no records are returned when there is any.
    std::vector<std::string> errors;
};

// Folders (resource paths) whose every record comes from the table.
const std::vector<std::string>& GeneratedFolders();

GenerationResult Generate(const nlohmann::json& table);

// The file text of a record: the JSON with keys sorted and two-space indentation, and a final newline.
std::string RecordText(const nlohmann::json& record);

} // namespace upgrade_gen
