#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace CatalogTool {

// Builds the "generated" section of assets/catalog.json from what the art and sound generator wrote
// (art/index.json, audio/index.json) and from the built-in resources (every file under Resources/), and writes
// the catalog back with its hand-kept "assets" section as it was.
class CatalogBuilder {
public:
    explicit CatalogBuilder(std::string assetsFolder);

    // The generated entries, in index order (resources sorted by path). Throws std::runtime_error on a
    // malformed index or a generated key that the hand-kept section already has.
    nlohmann::ordered_json Generate(const nlohmann::ordered_json& handKept) const;
    // The catalog file's text with the given sections: one entry a line, sections in the order note, assets,
    // generated.
    static std::string Format(const nlohmann::ordered_json& catalog);
    // The catalog as it should be: the current file's "note" and "assets", and fresh generated entries.
    std::string Build() const;
    std::string CatalogPath() const { return assetsFolder + "/catalog.json"; }

private:
    std::string assetsFolder;
};

} // namespace CatalogTool
