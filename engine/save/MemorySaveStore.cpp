#include "engine/save/SaveStore.h"

#include <functional>
#include <map>

namespace engine
{

namespace
{

class MemorySaveStore final : public SaveStore
{
public:
    void Save(std::string_view key, const SaveValue& value) override
    {
        auto found = values.find(key);
        if (found == values.end())
        {
            values.emplace(std::string(key), value);
        }
        else
        {
            found->second = value;
        }
    }

    std::optional<SaveValue> Load(std::string_view key) override
    {
        auto found = values.find(key);
        if (found == values.end())
        {
            return std::nullopt;
        }
        return found->second;
    }

    bool Exists(std::string_view key) override { return values.find(key) != values.end(); }

    void Delete(std::string_view key) override
    {
        auto found = values.find(key);
        if (found != values.end())
        {
            values.erase(found);
        }
    }

    void DeleteAll() override { values.clear(); }

    // Every request is applied when it is issued; there is nothing to wait for.
    void Flush() override {}

private:
    // std::less<> lets string_view keys look up without building a string.
    std::map<std::string, SaveValue, std::less<>> values;
};

} // namespace

std::unique_ptr<SaveStore> MakeMemorySaveStore()
{
    return std::make_unique<MemorySaveStore>();
}

} // namespace engine
