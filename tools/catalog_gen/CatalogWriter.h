#pragma once
// CatalogWriter: the C++ text of a resource catalogue, a header and a source file.
//
// The header declares, in namespace game, one struct per folder nested like the folders, each with
// one static const descriptor per asset and the folder operations; record classes are only
// forward-declared. The source defines the descriptors (constant-initialised, so they are usable
// from any static initialiser) and the folder lists. Every name is written fully qualified so that
// a folder named like a record class or a standard name cannot change what the code means.

#include "tools/catalog_gen/CatalogTree.h"

#include <string>

namespace catalog_gen
{

struct CatalogSources
{
    std::string header;
    std::string source;
};

// `headerFileName` is how the source includes the header (it sits next to it).
CatalogSources WriteCatalog(const CatalogFolder& root, const std::string& headerFileName);

} // namespace catalog_gen
