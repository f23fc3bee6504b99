#pragma once
// SaveManager: the one door through which the game persists data, a flat store of typed scalars
// (bool, int, float, double) under string keys. Save, Delete and DeleteAll return at once; Load and
// Exists wait for the store's answer, which reflects every request issued before them.
//
// A key is read with the type it was written with; reading it as another type logs an error and
// returns the caller's default rather than a reinterpretation of the stored bits.
//
// A change that spans several keys (a purchase: the currency and the upgrade level) is saved inside a
// Group, whose saves the store commits together: a crash keeps both or neither.

#include "engine/save/SaveStorage.h"
#include "engine/save/SaveStore.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace game
{

class SaveManager
{
public:
    // While it lives, the saves made go into one commit (nested groups join the outermost one).
    using Group = engine::SaveGroup;

    template <class T> static void Save(std::string_view identifier, T value)
    {
        static_assert(IsSaveType<T>, "saved values are bool, int, float or double");
        SaveValue(identifier, engine::SaveValue(static_cast<Stored<T>>(value)));
    }

    template <class T> static T Load(std::string_view identifier, T defaultValue)
    {
        static_assert(IsSaveType<T>, "saved values are bool, int, float or double");
        if (!Exists(identifier))
        {
            return defaultValue;
        }
        engine::SaveValue value;
        if (!LoadValue(identifier, value))
        {
            return defaultValue;
        }
        if (const auto* typed = std::get_if<Stored<T>>(&value))
        {
            return static_cast<T>(*typed);
        }
        ReportTypeMismatch(identifier, value, TypeName<T>());
        return defaultValue;
    }

    static bool Exists(std::string_view identifier);
    static void Delete(std::string_view identifier);
    static void DeleteAll();
    // DeleteAll, and every later save of this world is dropped: a game reset before it quits stays
    // empty whatever its last frames and its quit still pay or record (coins in the air, a map's
    // shown state).
    static void DeleteAllUntilQuit();
    // Waits until everything issued so far has reached the store (used before quitting).
    static void Flush();
    // Folds the store's journal into its file (focus loss), and also refreshes its backup copy (the
    // end of a battle). Both return at once.
    static void Checkpoint();
    static void BackUp();

private:
    template <class T>
    static constexpr bool IsSaveType =
        std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::int32_t> ||
        std::is_same_v<T, float> || std::is_same_v<T, double>;
    template <class T> using Stored = std::conditional_t<std::is_same_v<T, int>, std::int32_t, T>;
    template <class T> static constexpr const char* TypeName()
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return "bool";
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            return "float";
        }
        else if constexpr (std::is_same_v<T, double>)
        {
            return "double";
        }
        else
        {
            return "int";
        }
    }

    static void SaveValue(std::string_view identifier, const engine::SaveValue& value);
    static bool LoadValue(std::string_view identifier, engine::SaveValue& value);
    static void ReportTypeMismatch(std::string_view identifier, const engine::SaveValue& stored,
                                   const char* wanted);
};

} // namespace game
