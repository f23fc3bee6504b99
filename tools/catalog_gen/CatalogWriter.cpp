/*
 * Turns a scanned folder tree into the text of a C++ header and its matching source file. One
 * Writer walks the tree depth first and appends to two string streams side by side: a folder's
 * struct goes into the header while its descriptors go into the source, then its subfolders
 * follow, and last come its list arrays and function bodies. The map of qualified names is filled
 * as descriptors are written and read when the lists are, so that order matters. Identifiers and
 * type names are inserted as they stand; names and paths pass through Literal or CommentText.
 */
#include "tools/catalog_gen/CatalogWriter.h"

#include <map>
#include <set>
#include <sstream>

namespace catalog_gen
{

namespace
{

// A C++ string literal of `text`: quotes, backslashes and control bytes escaped (octal, so no
// following character can extend the escape); other bytes, UTF-8 included, as they are.
std::string Literal(std::string_view text)
{
    std::string literal = "\"";
    for (char c : text)
    {
        // Where char is signed, UTF-8 bytes are negative and would pass the < 0x20 test, so the
        // comparison needs the unsigned value.
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            literal += '\\';
            literal += c;
        }
        else if (byte < 0x20 || byte == 0x7F)
        {
            // Most significant digit first: a line feed (10) gives 0, 1, 2. Leading zeros are kept
            // because a shorter escape would take in a digit that follows it.
            const char* digits = "01234567";
            literal += '\\';
            literal += digits[(byte >> 6) & 7];
            literal += digits[(byte >> 3) & 7];
            literal += digits[byte & 7];
        }
        else
        {
            literal += c;
        }
    }
    return literal + "\"";
}

// Text safe inside a // comment: a trailing backslash would continue the comment onto the next line.
std::string CommentText(std::string_view text)
{
    std::string comment;
    for (char c : text)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        // A line break would end the comment and leave the rest of the name to be read as code.
        // Each replaced byte becomes one '?'.
        comment += (c == '\\' || byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
    return comment;
}

// Used for the declaration in the header and the definition in the source, so the two types cannot
// disagree. An untyped asset falls back to the base class, which names no record class and so
// needs no forward declaration.
std::string DescriptorType(const CatalogAsset& asset)
{
    return asset.typed ? "::game::ResourceDescriptor<::game::" + asset.typeName + ">"
                       : "::game::ResourceDescriptorBase";
}

// The set reduces a type shared by several assets to one forward declaration, and sorts the names
// so that their order does not depend on where the assets sit.
void CollectTypeNames(const CatalogFolder& folder, std::set<std::string>& typeNames)
{
    for (const CatalogAsset& asset : folder.assets)
    {
        if (asset.typed)
        {
            typeNames.insert(asset.typeName);
        }
    }
    for (const CatalogFolder& subfolder : folder.subfolders)
    {
        CollectTypeNames(subfolder, typeNames);
    }
}

// Holds the output of a single run. The streams, the counter and the name map are never reset, so
// a second Write on the same object would append to the first text.
class Writer
{
public:
    explicit Writer(const CatalogFolder& catalogRoot) : root(catalogRoot) {}

    CatalogSources Write(const std::string& headerFileName)
    {
        header
            << "#pragma once\n"
            << "// " << root.identifier
            << ": every asset of the resource tree as a descriptor, one nested struct per folder.\n"
            << "// Generated from the resource tree at build time by tools/catalog_gen; edit the assets, not"
               " this file.\n"
            << "// Names follow tools/catalog_gen/CatalogNames.h; descriptors are described in"
               " Generated/ResourceDescriptor.h.\n\n"
            << "#include \"Generated/ResourceDescriptor.h\"\n\n"
            << "#include <vector>\n\n"
            << "namespace game\n{\n\n";
        // The descriptors use the record classes as template arguments, so these names have to be
        // declared before the root struct begins.
        std::set<std::string> typeNames;
        CollectTypeNames(root, typeNames);
        for (const std::string& typeName : typeNames)
        {
            header << "class " << typeName << ";\n";
        }
        if (!typeNames.empty())
        {
            header << "\n";
        }

        source
            << "// Generated from the resource tree at build time by tools/catalog_gen; edit the assets, not"
               " this file.\n\n"
            << "#include " << Literal(headerFileName) << "\n\n"
            << "namespace game\n{\n\n";

        // The starting name has no "::game::" in front because the definitions are written inside
        // namespace game.
        WriteFolder(root, root.identifier, 0);

        header << "\n} // namespace game\n";
        source << "} // namespace game\n";
        return {header.str(), source.str()};
    }

private:
    // The recursion adds one name segment and one indent level per folder: a subfolder "Units" of
    // the root "ResourceCatalog" is written with qualifiedName "ResourceCatalog::Units", depth 1
    // and four spaces.
    void WriteFolder(const CatalogFolder& folder, const std::string& qualifiedName, int depth)
    {
        std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
        std::string memberIndent = indent + "    ";
        header << indent << "// " << (folder.path.empty() ? "The resource tree" : CommentText(folder.path))
               << "\n"
               << indent << "struct " << folder.identifier << "\n"
               << indent << "{\n";
        for (const CatalogAsset& asset : folder.assets)
        {
            header << memberIndent << "// " << CommentText(asset.path)
                   << (asset.typed ? "" : " (untyped: its file has no readable \"type\")") << "\n"
                   << memberIndent << "static const " << DescriptorType(asset) << " " << asset.identifier
                   << ";\n";
            // The key is the asset's address, so the tree must not be changed or copied between
            // this step and the lookup in WriteList.
            qualifiedNames[&asset] = "::game::" + qualifiedName + "::" + asset.identifier;
            source << "constinit const " << DescriptorType(asset) << " " << qualifiedName
                   << "::" << asset.identifier << "{\n    " << Literal(asset.name) << ", "
                   << Literal(asset.path) << ", " << Literal(asset.typeName) << "};\n";
        }
        if (!folder.assets.empty())
        {
            header << "\n";
            source << "\n";
        }
        for (const CatalogFolder& subfolder : folder.subfolders)
        {
            WriteFolder(subfolder, qualifiedName + "::" + subfolder.identifier, depth + 1);
            header << "\n";
        }
        WriteOperations(memberIndent);
        header << indent << "};\n";
        // Writes only to the source, so it can run after the struct has been closed in the header.
        WriteFolderLists(folder, qualifiedName);
    }

    // The templates have their bodies in the header because callers instantiate them. Inside them,
    // the plain GetContents() call picks the non-template overload: Record cannot be deduced from
    // an empty argument list, so the template does not call itself.
    void WriteOperations(const std::string& indent)
    {
        header << indent
               << "// The descriptors of this folder, and of this folder and all its subfolders, in"
                  " full-path order.\n"
               << indent << "static ::game::ResourceList GetContents();\n"
               << indent << "static ::game::ResourceList GetContentsRecursive();\n"
               << indent
               << "// The same, keeping the descriptors whose record type is Record or derives from it.\n"
               << indent
               << "template <class Record> static ::std::vector<::game::ResourceDescriptor<Record>>"
                  " GetContents()\n"
               << indent << "{\n"
               << indent << "    return ::game::ResourcesOfType<Record>(GetContents());\n"
               << indent << "}\n"
               << indent
               << "template <class Record> static ::std::vector<::game::ResourceDescriptor<Record>>"
                  " GetContentsRecursive()\n"
               << indent << "{\n"
               << indent << "    return ::game::ResourcesOfType<Record>(GetContentsRecursive());\n"
               << indent << "}\n"
               << indent
               << "// Drops the world's copies of the records of this folder (and of its subfolders).\n"
               << indent << "static void UnloadAll();\n"
               << indent << "static void UnloadAllRecursive();\n";
    }

    void WriteFolderLists(const CatalogFolder& folder, const std::string& qualifiedName)
    {
        std::vector<const CatalogAsset*> own;
        for (const CatalogAsset& asset : folder.assets)
        {
            own.push_back(&asset);
        }
        // Keeps the array names unique, since they all share namespace game. Numbers are given out
        // after the subfolders are done: a root with two leaf folders gets 2, and the leaves get 0
        // and 1.
        std::string listPrefix = "folder" + std::to_string(folderCount++);
        std::string contents = WriteList(own, listPrefix + "Contents");
        // WriteList prints its array straight into the source, so both calls must finish before
        // the text of the function bodies is started.
        std::string contentsRecursive =
            WriteList(CollectAssetsRecursive(folder), listPrefix + "ContentsRecursive");
        source << "::game::ResourceList " << qualifiedName << "::GetContents()\n{\n    return " << contents
               << ";\n}\n\n"
               << "::game::ResourceList " << qualifiedName << "::GetContentsRecursive()\n{\n    return "
               << contentsRecursive << ";\n}\n\n"
               << "void " << qualifiedName
               << "::UnloadAll()\n{\n    ::game::UnloadResources(GetContents());\n}\n\n"
               << "void " << qualifiedName
               << "::UnloadAllRecursive()\n{\n    ::game::UnloadResources(GetContentsRecursive());\n}\n\n";
    }

    // Writes a list of the descriptors of `assets` and returns how the folder operations refer to it.
    std::string WriteList(const std::vector<const CatalogAsset*>& assets, const std::string& name)
    {
        // C++ has no arrays of zero elements, so none is written and the operation's body becomes
        // "return {};".
        if (assets.empty())
        {
            return "{}";
        }
        source << "static constexpr const ::game::ResourceDescriptorBase* " << name << "[] = {\n";
        for (const CatalogAsset* asset : assets)
        {
            // at() throws for an asset that WriteFolder has not yet recorded, rather than writing
            // an empty name.
            source << "    &" << qualifiedNames.at(asset) << ",\n";
        }
        source << "};\n\n";
        return name;
    }

    // Not owned; the tree has to outlive the Writer.
    const CatalogFolder& root;
    std::ostringstream header;
    std::ostringstream source;
    int folderCount = 0;
    // Fully qualified name of every descriptor written so far; a folder's lists come after its subfolders.
    std::map<const CatalogAsset*, std::string> qualifiedNames;
};

} // namespace

// The Writer is a temporary that lives until Write has returned; the result holds its own strings.
CatalogSources WriteCatalog(const CatalogFolder& root, const std::string& headerFileName)
{
    return Writer(root).Write(headerFileName);
}

} // namespace catalog_gen
