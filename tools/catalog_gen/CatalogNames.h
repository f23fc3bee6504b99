#pragma once
// CatalogNames: how the resource catalogue turns authored asset and folder names into C++ names.
//
// The rule, applied to every asset and folder name:
//   - every character that is not an ASCII letter or digit becomes an underscore; a multi-byte UTF-8
//     character counts as one character ("Level 1" -> Level_1, "Upgrade Rocket Launcher  Accuracy" ->
//     Upgrade_Rocket_Launcher__Accuracy);
//   - a name that would start with a digit, or that is a C++ keyword, gets an underscore in front
//     ("2_CIty" -> _2_CIty, "4_Lazer Gun" -> _4_Lazer_Gun, "delete" -> _delete);
//   - a member named like the node that encloses it gets an underscore in front, because C++ forbids
//     a member with its class's name ("Upgrade Settings/Upgrade Settings" ->
//     Upgrade_Settings::_Upgrade_Settings).
// Different names can end up as the same identifier ("Main Mixer", "Main-Mixer"); the catalogue
// scan reports that as an error rather than choosing one.

#include <string>
#include <string_view>

namespace catalog_gen
{

// The identifier of an authored name, without regard to where it is declared.
std::string ToIdentifier(std::string_view name);

// The identifier of a member (asset or subfolder) of the node named `enclosingIdentifier`.
std::string ToMemberIdentifier(std::string_view name, std::string_view enclosingIdentifier);

// True when `text` can name a record class as it stands: an ASCII identifier that is no keyword.
bool IsPlainIdentifier(std::string_view text);

} // namespace catalog_gen
