/*
 * Gives the object tags compile-time names, so that code setting a tag and code searching for it
 * share one spelling. The constants are views of string literals and need no instance.
 */
#pragma once
// TagIds: the tags objects can carry (GameObject::tag, FindWithTag). Names follow the catalogue's
// naming rule: "Playable Area" -> Playable_Area.

#include <string_view>

namespace game
{

struct TagIds
{
    // This is ordinary text, so comparing a tag with an empty string does not match it.
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";
    static constexpr std::string_view World = "World";
    static constexpr std::string_view FX = "FX";
    // Cover and Enemy are also names in LayerIds. Tag and layer are separate properties of an
    // object, so setting one does not set the other.
    static constexpr std::string_view Cover = "Cover";
    static constexpr std::string_view Playable_Area = "Playable Area";
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Enemy = "Enemy";
    static constexpr std::string_view Enemy_Area = "Enemy Area";
    static constexpr std::string_view MainCanvas = "MainCanvas";
    static constexpr std::string_view RotationTag = "RotationTag";
    static constexpr std::string_view Tutorial = "Tutorial";
};

} // namespace game
