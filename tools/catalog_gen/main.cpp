// catalog_gen: writes the resource catalogue (a C++ header and source) from the resource tree.
// The build runs it whenever an asset file is added, removed, renamed or edited, so the catalogue
// never drifts from the files.
//
//   catalog_gen --root <resource tree> --header <out .h> --source <out .cpp> [--class <name>] [--quiet]
//
// Exit status 0 on success (warnings allowed), 1 on a name clash or unreadable tree (nothing is
// written then), 2 on bad arguments. Outputs are rewritten only when their text changes, so editing
// a value in an asset does not recompile the code that includes the catalogue.

#include "tools/catalog_gen/CatalogTree.h"
#include "tools/catalog_gen/CatalogWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace
{

namespace fs = std::filesystem;

struct Options
{
    fs::path root;
    fs::path header;
    fs::path source;
    std::string className = "ResourceCatalog";
    bool quiet = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string_view argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--quiet")
        {
            options.quiet = true;
        }
        else if (argument == "--root" && hasValue)
        {
            options.root = argv[++i];
        }
        else if (argument == "--header" && hasValue)
        {
            options.header = argv[++i];
        }
        else if (argument == "--source" && hasValue)
        {
            options.source = argv[++i];
        }
        else if (argument == "--class" && hasValue)
        {
            options.className = argv[++i];
        }
        else
        {
            std::cerr << "catalog_gen: unknown or incomplete argument \"" << argument << "\"\n";
            return false;
        }
    }
    if (options.root.empty() || options.header.empty() || options.source.empty())
    {
        std::cerr << "usage: catalog_gen --root <resource tree> --header <out .h> --source <out .cpp>"
                     " [--class <name>] [--quiet]\n";
        return false;
    }
    return true;
}

// Writes `text` to `file` unless it already holds exactly that text.
bool WriteIfChanged(const fs::path& file, const std::string& text)
{
    {
        std::ifstream existing(file, std::ios::binary);
        if (existing)
        {
            std::ostringstream current;
            current << existing.rdbuf();
            if (current.str() == text)
            {
                return true;
            }
        }
    }
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // Written beside the target and renamed over it, so an interrupted build never leaves half a file.
    fs::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
        {
            std::cerr << temporary.string() << ": error: cannot write the catalogue\n";
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error)
    {
        std::cerr << file.string() << ": error: cannot write the catalogue: " << error.message() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        return 2;
    }
    catalog_gen::CatalogScan scan = catalog_gen::ScanCatalog(options.root, options.className);
    if (!options.quiet)
    {
        for (const std::string& warning : scan.warnings)
        {
            std::cerr << warning << "\n";
        }
    }
    for (const std::string& error : scan.errors)
    {
        std::cerr << error << "\n";
    }
    if (!scan.errors.empty())
    {
        return 1;
    }
    catalog_gen::CatalogSources sources =
        catalog_gen::WriteCatalog(scan.root, options.header.filename().string());
    bool written =
        WriteIfChanged(options.header, sources.header) && WriteIfChanged(options.source, sources.source);
    return written ? 0 : 1;
}
