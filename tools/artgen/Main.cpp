// artgen: draws every sprite atlas and full-screen picture of the game and synthesises its sounds.
//
//   artgen <assets folder> [--preview <folder>]
//
// writes <assets>/art/ (atlas PNG + JSON pairs, full-screen PNGs, index.json) and <assets>/audio/ (WAV clips,
// index.json); with --preview also review pictures (screen mock-ups, atlas sheets) that are not game assets. Output
// depends only on this program and the installed Cairo and DejaVu fonts, so a rerun on the same machine reproduces the
// files byte for byte.
#include "tools/artgen/Atlas.h"
#include "tools/artgen/Audio.h"
#include "tools/artgen/Characters.h"
#include "tools/artgen/Decor.h"
#include "tools/artgen/Elements.h"
#include "tools/artgen/Extras.h"
#include "tools/artgen/GamePopups.h"
#include "tools/artgen/GameResult.h"
#include "tools/artgen/Popups.h"
#include "tools/artgen/Preview.h"
#include "tools/artgen/Screens.h"
#include "tools/artgen/Targets.h"
#include "tools/artgen/Themes.h"
#include "tools/artgen/Ui.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

// Fontconfig keeps its configuration for the life of the process; in sanitizer builds that is not our leak.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks these two hooks up by name, which is why they need C linkage and can't
    // move into the namespace below.
    return "leak:libfontconfig\n";
}

extern "C" const char* __lsan_default_options()
{
    // Keeps the sanitizer from printing its list of matched suppressions at exit.
    return "print_suppressions=0";
}

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Removes earlier output so a renamed or dropped sprite leaves no stale file behind.
void ClearGenerated(const fs::path& folder, const std::set<std::string>& extensions)
{
    // A folder that doesn't exist yet is created along with its parents, and there is nothing to
    // clear in it.
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        return;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        // Extensions are compared with their dot and in exact case, and subfolders are not
        // entered. A file with a listed extension is removed whatever its origin, so nothing made
        // by hand can be kept in an output folder.
        if (e.is_regular_file() && extensions.count(e.path().extension().string()) > 0) {
            fs::remove(e.path());
        }
    }
}

void WriteJson(const fs::path& path, const Json& doc)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    // Also catches an open that failed, because writing to such a stream leaves it in the failed
    // state.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Clears the folder first and writes index.json last, so a run that throws while drawing leaves no
// index behind. Finished atlases and pictures are also moved into `art`, which WritePreviews needs
// later. Json is nlohmann's ordered variant, so keys come out in the order they are added here and
// reruns stay identical.
void BuildArt(const fs::path& folder, ArtGen::ArtSet& art)
{
    ClearGenerated(folder, {".png", ".json"});
    const std::string dir = folder.string();
    Json atlases = Json::object();
    Json sprites = Json::object();
    // Takes the atlas by value because it ends up owned by `art`. Writing and counting have to
    // come before the move, and the key is copied out first so that it doesn't depend on the
    // object being moved in the same call.
    auto write = [&](ArtGen::Atlas atlas) {
        atlases[atlas.Key()] = atlas.Write(dir);
        std::cout << "  " << atlas.Key() << ": " << atlas.Count() << " sprites\n";
        const std::string key = atlas.Key();
        art.atlases.emplace(key, std::move(atlas));
    };
    for (const ArtGen::Theme& theme : ArtGen::Themes()) {
        write(ArtGen::BuildTilemap(theme));
        const std::string id = std::to_string(theme.id);
        // Links a sprite name to the atlas that holds it: id 3 gives sprite theme_UI_3 in atlas
        // tilemap_3. The names are composed here, not read back from the atlas, so they must
        // follow the ones BuildTilemap uses.
        sprites["theme_UI_" + id] = Json{{"atlas", "tilemap_" + id}, {"sprite", "theme_UI_" + id}};
    }
    write(ArtGen::BuildDecor());
    for (const ArtGen::Decoration& d : ArtGen::Decorations()) {
        const std::string name = "target_" + std::to_string(d.id);
        sprites[name] = Json{{"atlas", "decor"}, {"sprite", name}};
    }
    sprites["DecorBG"] = Json{{"atlas", "decor"}, {"sprite", "DecorBG"}};
    write(ArtGen::BuildThemeUi());
    write(ArtGen::BuildTargets());
    write(ArtGen::BuildGameplay());
    write(ArtGen::BuildUi());
    write(ArtGen::BuildLoading());
    write(ArtGen::BuildPopups());
    write(ArtGen::BuildExtras());
    write(ArtGen::BuildGamePopups());
    write(ArtGen::BuildGameResult());

    Json images = Json::object();
    // The index stores the bare file name, relative to the folder of index.json, while the PNG is
    // written through the full path.
    auto image = [&](const std::string& key, ArtGen::Canvas canvas) {
        canvas.WritePng(dir + "/" + key + ".png");
        images[key] = key + ".png";
        art.images.emplace(key, std::move(canvas));
    };
    image("home_bg", ArtGen::PaintHomeBackground());
    image("loading_bg", ArtGen::PaintLoadingBackground());

    Json themes = Json::array();
    for (const ArtGen::Theme& t : ArtGen::Themes()) {
        // The atlas name has to be composed the same way as in the sprite table above, as both
        // refer to the same tilemap.
        themes.push_back(Json{{"id", t.id}, {"name", t.name}, {"atlas", "tilemap_" + std::to_string(t.id)}});
    }
    Json decorations = Json::array();
    for (const ArtGen::Decoration& d : ArtGen::Decorations()) {
        decorations.push_back(Json{{"id", d.id}, {"name", d.name}, {"lineColor", d.lineColor}});
    }
    Json characters = Json::array();
    for (const ArtGen::Skin& s : ArtGen::Skins()) {
        characters.push_back(s.id);
    }
    Json doc;
    doc["atlases"] = atlases;
    doc["images"] = images;
    doc["sprites"] = sprites;
    doc["themes"] = themes;
    doc["decorations"] = decorations;
    doc["characters"] = characters;
    // Every inner pair starts with a string, so the library reads the list as an object. These
    // numbers are written by hand and have to be kept in step with the character art.
    doc["characterAnimations"] = Json{{"Idle", 4}, {"Move", 6}, {"Win", 4}, {"Sad", 4}, {"Fall", 4}};
    doc["targets"] = ArtGen::TargetNames();
    WriteJson(folder / "index.json", doc);
}

void BuildSound(const fs::path& folder)
{
    ClearGenerated(folder, {".wav", ".json"});
    Json clips = Json::object();
    // Has to follow the clearing above, which would otherwise delete the new WAV files.
    for (const auto& [key, file] : ArtGen::BuildAudio(folder.string())) {
        clips[key] = file;
        std::cout << "  " << file << '\n';
    }
    Json doc;
    doc["clips"] = clips;
    doc["loops"] = Json::array({"music_background3", "gameplay1"});
    WriteJson(folder / "index.json", doc);
}

} // namespace

// Returns 0 on success, 1 when an exception ends the run and 2 for wrong arguments.
int main(int argc, char** argv)
{
    // Checking argc first guards the read of argv[2]. `--preview` without a folder gives argc 3
    // and ends in the usage message.
    const bool preview = argc == 4 && std::string(argv[2]) == "--preview";
    if (argc != 2 && !preview) {
        std::cerr << "usage: artgen <assets folder> [--preview <folder>]\n";
        return 2;
    }
    try {
        const fs::path assets = argv[1];
        ArtGen::ArtSet art;
        std::cout << "art -> " << (assets / "art").string() << '\n';
        BuildArt(assets / "art", art);
        std::cout << "audio -> " << (assets / "audio").string() << '\n';
        BuildSound(assets / "audio");
        if (preview) {
            const fs::path folder = argv[3];
            fs::create_directories(folder);
            // Runs after BuildArt because it takes the atlases and pictures collected in `art`.
            ArtGen::WritePreviews(art, (assets / "art").string(), folder.string());
            std::cout << "previews -> " << folder.string() << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << '\n';
        return 1;
    }
    // Cairo requires its objects to be gone before its static data is reset. `art` is declared
    // inside the try block, so it has been destroyed by this point.
    cairo_debug_reset_static_data();
    return 0;
}
