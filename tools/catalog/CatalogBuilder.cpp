#include "tools/catalog/CatalogBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace CatalogTool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

Json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    try {
        return Json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

const Json& Member(const Json& j, const char* key, const std::string& where)
{
    if (!j.is_object() || !j.contains(key)) {
        throw std::runtime_error(where + ": missing \"" + key + "\"");
    }
    return j.at(key);
}

// A value on one line, with a space after ':' and ','.
std::string Compact(const Json& value)
{
    if (value.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [k, v] : value.items()) {
            s += (first ? "" : ", ") + Json(k).dump() + ": " + Compact(v);
            first = false;
        }
        return s + "}";
    }
    if (value.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < value.size(); ++i) {
            s += (i == 0 ? "" : ", ") + Compact(value[i]);
        }
        return s + "]";
    }
    return value.dump();
}

} // namespace

CatalogBuilder::CatalogBuilder(std::string assetsFolder) : assetsFolder(std::move(assetsFolder)) {}

Json CatalogBuilder::Generate(const Json& handKept) const
{
    Json generated = Json::object();
    auto add = [&](const std::string& key, Json entry, const std::string& source) {
        if (handKept.is_object() && handKept.contains(key)) {
            throw std::runtime_error("the key \"" + key + "\" of " + source +
                                     " is also a hand-kept entry of catalog.json: rename one of them");
        }
        if (generated.contains(key)) {
            throw std::runtime_error("the key \"" + key + "\" comes twice (" + source + ")");
        }
        generated[key] = std::move(entry);
    };

    fs::path root(assetsFolder);
    Json art = ReadJson(root / "art/index.json");
    std::vector<std::string> themeAtlases;
    if (art.contains("themes")) {
        for (const Json& theme : art.at("themes")) {
            themeAtlases.push_back(Member(theme, "atlas", "art/index.json themes").get<std::string>());
        }
    }
    for (auto& [key, file] : Member(art, "atlases", "art/index.json").items()) {
        Json labels = Json::array({"atlas"});
        if (std::find(themeAtlases.begin(), themeAtlases.end(), key) != themeAtlases.end()) {
            labels.push_back("theme");
        }
        add(key, {{"type", "atlas"}, {"path", "art/" + file.get<std::string>()}, {"labels", labels}},
            "art/index.json atlases");
    }
    if (art.contains("images")) {
        // The backgrounds are drawn at the atlases' scale: 128 pixels a world unit.
        for (auto& [key, file] : art.at("images").items()) {
            add(key,
                {{"type", "sprite"},
                 {"path", "art/" + file.get<std::string>()},
                 {"pixelsPerUnit", 128},
                 {"labels", Json::array({"image"})}},
                "art/index.json images");
        }
    }
    if (art.contains("sprites")) {
        for (auto& [key, ref] : art.at("sprites").items()) {
            add(key,
                {{"type", "sprite"},
                 {"atlas", Member(ref, "atlas", "art/index.json sprites." + key)},
                 {"sprite", Member(ref, "sprite", "art/index.json sprites." + key)},
                 {"labels", Json::array({"sprite"})}},
                "art/index.json sprites");
        }
    }

    Json audio = ReadJson(root / "audio/index.json");
    std::vector<std::string> loops;
    if (audio.contains("loops")) {
        loops = audio.at("loops").get<std::vector<std::string>>();
    }
    for (auto& [key, file] : Member(audio, "clips", "audio/index.json").items()) {
        bool music = std::find(loops.begin(), loops.end(), key) != loops.end();
        add(key,
            {{"type", "audio"},
             {"path", "audio/" + file.get<std::string>()},
             {"labels", Json::array({"audio", music ? "music" : "sound"})}},
            "audio/index.json clips");
    }

    // Built-in resources: "BlueprintData/MiscParam" for Resources/BlueprintData/MiscParam.csv.
    fs::path resources = root / "Resources";
    if (fs::is_directory(resources)) {
        std::vector<fs::path> files;
        for (const auto& item : fs::recursive_directory_iterator(resources)) {
            if (item.is_regular_file() && item.path().filename().string().front() != '.') {
                files.push_back(fs::relative(item.path(), resources));
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string key = (file.parent_path() / file.stem()).generic_string();
            Json labels = Json::array();
            if (file.has_parent_path()) {
                labels.push_back(file.begin()->string());
            }
            add(key, {{"type", "text"}, {"path", "Resources/" + file.generic_string()}, {"labels", labels}},
                "Resources/" + file.generic_string());
        }
    }
    return generated;
}

std::string CatalogBuilder::Format(const Json& catalog)
{
    std::ostringstream out;
    out << "{\n";
    bool firstSection = true;
    for (const char* section : {"note", "assets", "generated"}) {
        if (!catalog.contains(section)) {
            continue;
        }
        out << (firstSection ? "" : ",\n") << "  " << Json(section).dump() << ": ";
        firstSection = false;
        const Json& value = catalog.at(section);
        if (!value.is_object()) {
            out << Compact(value);
            continue;
        }
        if (value.empty()) {
            out << "{}";
            continue;
        }
        out << "{\n";
        bool first = true;
        for (auto& [key, entry] : value.items()) {
            out << (first ? "" : ",\n") << "    " << Json(key).dump() << ": " << Compact(entry);
            first = false;
        }
        out << "\n  }";
    }
    out << "\n}\n";
    return out.str();
}

std::string CatalogBuilder::Build() const
{
    Json current = Json::object();
    if (fs::exists(CatalogPath())) {
        current = ReadJson(CatalogPath());
    }
    Json catalog = Json::object();
    catalog["note"] = current.value(
        "note",
        std::string(
            "The asset catalog: every key the game loads. \"assets\" is kept by hand; \"generated\" is written by "
            "tools/catalog/update.sh from art/index.json, audio/index.json and Resources/ (do not edit it)."));
    catalog["assets"] = current.contains("assets") ? current.at("assets") : Json::object();
    catalog["generated"] = Generate(catalog["assets"]);
    return Format(catalog);
}

} // namespace CatalogTool
