// upgrade_gen: writes every upgrade, price and value record (with their progressions) of the resource
// tree from the compact table tools/upgrade_gen/upgrades.table.json. Edit the table, then run
//
//   cmake --build --preset debug --target regenerate_upgrades
//
// or the program itself:
//
//   upgrade_gen --table <table.json> --out <resource tree> [--check]
//
// Every record of the generated folders is rewritten when its text changes, and a record of those
// folders that the table no longer makes is deleted. With --check nothing is written: the exit status
// tells whether the tree matches the table. Exit status 0 on success (or a matching tree), 1 on a
// table error (nothing is written then) or a tree that differs, 2 on bad arguments.

#include "tools/upgrade_gen/UpgradeTable.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace
{

namespace fs = std::filesystem;

struct Options
{
    fs::path table;
    fs::path out;
    bool check = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string_view argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--check")
        {
            options.check = true;
        }
        else if (argument == "--table" && hasValue)
        {
            options.table = argv[++i];
        }
        else if (argument == "--out" && hasValue)
        {
            options.out = argv[++i];
        }
        else
        {
            std::cerr << "upgrade_gen: unknown or incomplete argument \"" << argument << "\"\n";
            return false;
        }
    }
    if (options.table.empty() || options.out.empty())
    {
        std::cerr << "usage: upgrade_gen --table <table.json> --out <resource tree> [--check]\n";
        return false;
    }
    return true;
}

std::string ReadFile(const fs::path& file, bool& found)
{
    std::ifstream stream(file, std::ios::binary);
    found = static_cast<bool>(stream);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        return 2;
    }
    bool found = false;
    std::string tableText = ReadFile(options.table, found);
    if (!found)
    {
        std::cerr << options.table.string() << ": error: cannot be read\n";
        return 1;
    }
    nlohmann::json table = nlohmann::json::parse(tableText, nullptr, false);
    if (table.is_discarded())
    {
        std::cerr << options.table.string() << ": error: is not valid JSON\n";
        return 1;
    }
    upgrade_gen::GenerationResult result = upgrade_gen::Generate(table);
    for (const std::string& error : result.errors)
    {
        std::cerr << options.table.string() << ": error: " << error << "\n";
    }
    if (!result.errors.empty())
    {
        return 1;
    }

    int differences = 0;
    std::set<fs::path> made;
    for (const upgrade_gen::GeneratedRecord& record : result.records)
    {
        fs::path file = options.out / (record.path + ".json");
        made.insert(file);
        std::string text = upgrade_gen::RecordText(record.json);
        bool exists = false;
        if (ReadFile(file, exists) == text && exists)
        {
            continue;
        }
        ++differences;
        if (options.check)
        {
            std::cerr << file.string() << ": differs from the table\n";
            continue;
        }
        fs::create_directories(file.parent_path());
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << text;
        if (!stream)
        {
            std::cerr << file.string() << ": error: cannot be written\n";
            return 1;
        }
    }
    for (const std::string& folder : upgrade_gen::GeneratedFolders())
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(options.out / folder, error))
        {
            if (entry.is_regular_file() && entry.path().extension() == ".json" &&
                !made.contains(entry.path()))
            {
                ++differences;
                std::cerr << entry.path().string()
                          << (options.check ? ": is not made by the table\n" : ": removed\n");
                if (!options.check)
                {
                    fs::remove(entry.path());
                }
            }
        }
    }
    if (options.check)
    {
        return differences == 0 ? 0 : 1;
    }
    std::cout << "upgrade_gen: " << result.records.size() << " records, " << differences << " changed\n";
    return 0;
}
