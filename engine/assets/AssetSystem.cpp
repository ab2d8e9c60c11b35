/*
 * Turns asset keys into shared loads and finished assets. A typed request goes through Start,
 * which reuses what the cache still has alive or checks the key and type against the catalog;
 * Begin then registers a new operation and a loader splits it into a thread-pool stage and
 * main-thread stages. The cache holds weak pointers, so assets live as long as their users, while
 * the running list owns the loads in flight. Scenes and label groups get an operation of their own
 * per call and stay out of the cache. Sprite references met while templates and scenes are built
 * come back in through ResolveSprite, which waits for its load. The shared maps and lists have no
 * lock and belong to the main thread.
 */
#include "engine/assets/AssetSystem.h"

#include "engine/assets/AssetFiles.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/SceneInstance.h"
#include "engine/assets/TemplateIncludes.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/MainThread.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteResolver.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

namespace Engine {

using Operation = Detail::AssetOperation;
using OperationPtr = std::shared_ptr<Operation>;

namespace {

// The system constructed last, until its destructor runs.
AssetSystem* current = nullptr;

// DescribeTag searches this table, so a type absent from it is described as "another type" in
// error messages.
constexpr AssetType LoadableTypes[] = {AssetType::Template, AssetType::Sprite, AssetType::Atlas, AssetType::Audio,
                                       AssetType::Text,     AssetType::Font,   AssetType::Json,  AssetType::Scene};

// Links a catalog type to the C++ type its load gives. Start compares these tags by address before
// a result is cast, so a case here must agree with what LoadEntry passes to Succeed. A value that
// matches no case gives nullptr.
const void* TagOf(AssetType type)
{
    switch (type) {
    case AssetType::Template:
        return Detail::ResultTag<ObjectTemplate>();
    case AssetType::Scene:
        return Detail::ResultTag<SceneInstance>();
    case AssetType::Sprite:
        return Detail::ResultTag<Sprite>();
    case AssetType::Atlas:
        return Detail::ResultTag<SpriteAtlas>();
    case AssetType::Audio:
        return Detail::ResultTag<AudioClip>();
    case AssetType::Text:
        return Detail::ResultTag<TextAsset>();
    case AssetType::Font:
        return Detail::ResultTag<FontAsset>();
    case AssetType::Json:
        return Detail::ResultTag<nlohmann::json>();
    }
    return nullptr;
}

// The inverse of TagOf, found by trying the table's types in turn. A group is tested apart because
// it has a result tag but no catalog type.
std::string DescribeTag(const void* tag)
{
    for (AssetType t : LoadableTypes) {
        if (TagOf(t) == tag) {
            return DescribeAssetType(t);
        }
    }
    return tag == Detail::ResultTag<AssetGroup>() ? "a label's group" : "another type";
}

// An exception_ptr can't be read directly, so it is rethrown and caught here. `e` must not be
// null: rethrowing a null pointer is undefined.
std::string MessageOf(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

// Lets Track tell a canceled load from a real failure. It has the same non-null precondition as
// MessageOf.
bool IsCancellation(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A font file by name in the system's font folders (XDG data, ~/.local, /usr/local, /usr). Any thread.
std::string FindSystemFont(const std::string& name)
{
    namespace fs = std::filesystem;
    // The order is the search order: the user's folders come before the system's, and the first
    // match wins.
    std::vector<fs::path> roots;
    // A relative value is ignored; it would otherwise be resolved against the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        roots.emplace_back(fs::path(xdg) / "fonts");
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        roots.emplace_back(fs::path(home) / ".local/share/fonts");
    }
    roots.emplace_back("/usr/local/share/fonts");
    roots.emplace_back("/usr/share/fonts");
    std::string searched;
    for (const fs::path& root : roots) {
        // The folder is noted before it is tested, so the error at the end also names folders that
        // don't exist.
        searched += (searched.empty() ? "" : ", ") + root.string();
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            continue;
        }
        // A name with a slash is a path below the root, not a name to search for: "truetype/a.ttf"
        // is tried as /usr/share/fonts/truetype/a.ttf, and subfolders are not walked.
        if (name.find('/') != std::string::npos) {
            if (fs::is_regular_file(root / name, ec)) {
                return (root / name).string();
            }
            continue;
        }
        // The error_code overloads keep an unreadable folder from throwing: an error ends the walk
        // of this root and the search goes on with the next. The file name must match exactly,
        // extension and case included.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == name && it->is_regular_file(ec)) {
                return it->path().string();
            }
        }
    }
    // This runs inside LoadFont's worker stage, where an exception becomes the failure of the
    // font's load.
    throw IOException("No system font file is named \"" + name + "\" (looked in " + searched + ")");
}

// A template with what its sprites come from: while anyone holds the template, its atlases stay shared.
struct TemplateWithDependencies {
    std::shared_ptr<const ObjectTemplate> value;
    // Held for their lifetime alone, which is why the type can be erased.
    std::vector<std::shared_ptr<void>> dependencies;
};

} // namespace

// The state behind AssetSystem and the loaders that work on it. Worker stages capture copies and
// shared pointers, not `this`, so they don't touch these members from another thread. Main-thread
// stages capture `this` or a plain reference to the operation, which relies on Track keeping the
// operation alive until it ends.
struct AssetSystem::Impl {
    // What is remembered of a key's latest load. Two weak pointers are needed because either side
    // can outlive the other: a handle keeps the operation, while code that kept the asset and
    // dropped its handle keeps just the asset.
    struct Slot {
        std::weak_ptr<Operation> operation;
        std::weak_ptr<void> asset;
        // The result type the key was loaded as; a request for another type must not be given this
        // slot's pointers.
        const void* tag = nullptr;
    };

    std::string assetsFolder;
    // Shared and const, so worker stages can hold and read it on their own.
    std::shared_ptr<const AssetCatalog> catalog;
    // Slots whose pointers have expired stay until the key is loaded again or UnloadUnusedAssets
    // removes them.
    std::unordered_map<std::string, Slot> cache;
    // Loads in flight, held until they end (their handles may all be gone).
    std::vector<OperationPtr> running;
    // Scene loads that build their scene on load, in the order they were asked for, while they run. File reads
    // end in any order; a scene load waits for the ones before it, or a single load asked for first could
    // replace the scene of one asked for after it.
    std::vector<std::weak_ptr<Operation>> activatingScenes;

    // Drops ended loads from the list and returns the rest as owning pointers. With A ended and B
    // and C running, the list shrinks to B and C and both are returned. Call it before adding the
    // new load to the list, or that load would wait for itself.
    std::vector<OperationPtr> ActivatingScenesBefore()
    {
        std::vector<OperationPtr> earlier;
        std::erase_if(activatingScenes, [&](const std::weak_ptr<Operation>& weak) {
            auto op = weak.lock();
            if (!op || op->IsDone()) {
                return true;
            }
            earlier.push_back(std::move(op));
            return false;
        });
        return earlier;
    }

    std::string PathOf(const CatalogEntry& entry) const { return assetsFolder + "/" + entry.path; }

    // A load that runs; it writes its failure to the log and leaves `running` when it ends.
    OperationPtr Track(OperationPtr op)
    {
        // The operation is owned here from the start, as a caller may drop its handle at once. The
        // callback gets a weak pointer because the operation stores its callbacks, and a strong
        // one would make it own itself.
        running.push_back(op);
        std::weak_ptr<Operation> weak = op;
        op->AddCompletion([this, weak] {
            auto done = weak.lock();
            if (!done) {
                return;
            }
            // `done` keeps the operation alive past this erase, which may drop the last other
            // owner before its status is read below.
            running.erase(std::remove(running.begin(), running.end(), done), running.end());
            if (done->Status() == AssetLoadStatus::Failed && !IsCancellation(done->Exception())) {
                Log::Error("[Assets] Could not load '" + done->Key() + "': " + MessageOf(done->Exception()));
            }
        });
        return op;
    }

    // An operation that has already ended in failure, so that callers learn of errors through the
    // handle and not by an exception. It gets no cache slot, so a later request for the key is
    // checked afresh. Track comes before Fail so that the failure is logged.
    OperationPtr Failed(const std::string& key, const void* tag, std::exception_ptr error)
    {
        auto op = std::make_shared<Operation>(key, tag);
        Track(op);
        op->Fail(std::move(error));
        return op;
    }

    template <class E> OperationPtr Failed(const std::string& key, const void* tag, const std::string& message)
    {
        return Failed(key, tag, std::make_exception_ptr(E(message)));
    }

    // A shared load of `key` giving `tag`'s type.
    OperationPtr Start(const std::string& key, const void* tag)
    {
        // A live operation is returned whatever its state: a running load is joined, and a failed
        // one is shared for as long as someone holds it. Once it is gone, the next request loads
        // again.
        auto slotIt = cache.find(key);
        if (slotIt != cache.end()) {
            Slot& slot = slotIt->second;
            // With a different tag the request falls through to the catalog checks, which refuse
            // it, so a slot never changes its type.
            if (slot.tag == tag) {
                if (auto op = slot.operation.lock()) {
                    return op;
                }
                // The asset is still in use but its handles are gone. A new operation that
                // succeeds at once wraps the same object, so nothing is read twice. It needs no
                // Track because it has nothing left to run.
                if (auto asset = slot.asset.lock()) {
                    auto op = std::make_shared<Operation>(key, tag);
                    op->Succeed(std::move(asset));
                    slot.operation = op;
                    return op;
                }
            }
        }
        // Catalog entries come first. Only when no entry has the whole key is it split: "ui/coin"
        // then means the sprite "coin" of the atlas "ui", and the load is cached under "ui/coin".
        const CatalogEntry* entry = catalog->Find(key);
        if (entry == nullptr) {
            if (tag == Detail::ResultTag<Sprite>()) {
                auto parts = SpriteResolver::Split(key);
                std::string atlasKey = parts.first;
                std::string spriteName = parts.second;
                const CatalogEntry* atlas = catalog->Find(atlasKey);
                if (!atlasKey.empty() && atlas != nullptr && atlas->type == AssetType::Atlas) {
                    return Begin(key, tag, [&](Operation& op) { LoadAtlasSprite(op, atlasKey, spriteName); });
                }
            }
            return Failed<KeyNotFoundException>(
                key, tag, "No asset has the key '" + key + "' in the catalog (" + catalog->SourceName() + ")");
        }
        if (entry->type == AssetType::Scene && tag != Detail::ResultTag<SceneInstance>()) {
            return Failed<InvalidOperationException>(key, tag, "'" + key + "' is a scene: load it with LoadSceneAsync");
        }
        // The tag must match before a load starts, because results are stored as shared_ptr<void>
        // and cast back without a check.
        if (TagOf(entry->type) != tag) {
            return Failed<InvalidOperationException>(
                key, tag, "The asset '" + key + "' is " + DescribeAssetType(entry->type) + ", not " + DescribeTag(tag));
        }
        const CatalogEntry copy = *entry;
        // Capturing by reference is fine here because Begin calls the lambda before it returns;
        // the loaders copy what their later stages need.
        return Begin(key, tag, [&](Operation& op) { LoadEntry(op, copy); });
    }

    // Registers a new load in the cache, then lets `load` queue its stages. The slot is filled
    // first, so a request for the same key made during the load joins it. The old asset pointer is
    // cleared, so a load that fails leaves none behind.
    template <class Loader> OperationPtr Begin(const std::string& key, const void* tag, Loader load)
    {
        auto op = std::make_shared<Operation>(key, tag);
        Slot& slot = cache[key];
        slot.operation = op;
        slot.asset.reset();
        slot.tag = tag;
        Track(op);
        std::weak_ptr<Operation> weak = op;
        op->AddCompletion([this, weak, key] {
            auto done = weak.lock();
            auto it = cache.find(key);
            // The slot may have been erased or taken by a newer load of the key, so the result is
            // recorded only if the slot still points to this operation.
            if (done && done->Status() == AssetLoadStatus::Succeeded && it != cache.end() &&
                it->second.operation.lock() == done) {
                it->second.asset = done->Result();
            }
        });
        // Loaders may throw while they set up their stages; the exception ends the load and
        // doesn't reach the caller.
        try {
            load(*op);
        } catch (...) {
            op->Fail(std::current_exception());
        }
        return op;
    }

    void LoadEntry(Operation& op, const CatalogEntry& entry)
    {
        switch (entry.type) {
        case AssetType::Text:
            LoadText(op, entry);
            return;
        case AssetType::Json:
            LoadJson(op, entry);
            return;
        case AssetType::Font:
            LoadFont(op, entry);
            return;
        case AssetType::Atlas: {
            std::string path = PathOf(entry);
            // Both stages are copied into std::function objects, so they share one heap cell: the
            // worker fills it and the main-thread stage moves the atlas out.
            auto atlas = std::make_shared<std::shared_ptr<SpriteAtlas>>();
            op.RunOnWorker([path, atlas] { *atlas = SpriteAtlas::LoadFile(path); },
                           [&op, atlas] { op.Succeed(std::move(*atlas)); });
            return;
        }
        case AssetType::Sprite:
            // An entry that names an atlas gives a sprite cut from it and shares the atlas's load;
            // otherwise the entry's own image file becomes the sprite.
            if (!entry.atlas.empty()) {
                LoadAtlasSprite(op, entry.atlas, entry.sprite);
            } else {
                std::string path = PathOf(entry);
                float ppu = entry.pixelsPerUnit;
                auto sprite = std::make_shared<std::shared_ptr<Sprite>>();
                op.RunOnWorker([path, ppu, sprite] { *sprite = Sprite::FromTexture(Texture::FromFile(path), ppu); },
                               [&op, sprite] { op.Succeed(std::move(*sprite)); });
            }
            return;
        case AssetType::Audio: {
            std::string path = PathOf(entry);
            std::string key = entry.key;
            auto bytes = std::make_shared<std::vector<uint8_t>>();
            op.RunOnWorker([path, bytes] { *bytes = Detail::ReadBinaryFile(path); },
                           [&op, key, bytes] {
                               // The mixer is the main thread's.
                               op.Succeed(AudioClip::FromBytes(key, std::span<const uint8_t>(*bytes)));
                           });
            return;
        }
        case AssetType::Template:
            LoadTemplate(op, entry);
            return;
        // Reached when a scene's key is passed to LoadAssetAsync: its tag matches the entry, so
        // Start lets it through, and the throw below becomes a failed handle by way of Begin.
        case AssetType::Scene:
            break;
        }
        throw InvalidOperationException("'" + entry.key + "' is a scene: load it with LoadSceneAsync");
    }

    void LoadText(Operation& op, const CatalogEntry& entry)
    {
        // The asset is made here, but its text is written by the worker alone and read after that
        // stage has ended, so it needs no lock.
        auto asset = std::make_shared<TextAsset>();
        asset->name = entry.key;
        std::string path = PathOf(entry);
        op.RunOnWorker([path, asset] { asset->text = Detail::ReadTextFile(path); },
                       [&op, asset] { op.Succeed(asset); });
    }

    void LoadJson(Operation& op, const CatalogEntry& entry)
    {
        auto document = std::make_shared<nlohmann::json>();
        std::string path = PathOf(entry);
        std::string source = entry.path;
        op.RunOnWorker([path, source, document] { *document = Detail::ParseJson(Detail::ReadTextFile(path), source); },
                       [&op, document] { op.Succeed(document); });
    }

    void LoadFont(Operation& op, const CatalogEntry& entry)
    {
        auto asset = std::make_shared<FontAsset>();
        asset->name = entry.key;
        // An empty path means the font is named by `systemFont`. That search can walk whole folder
        // trees, so it is left to the worker.
        std::string path = entry.path.empty() ? std::string() : PathOf(entry);
        std::string system = entry.systemFont;
        op.RunOnWorker(
            [path, system, asset] {
                asset->sourcePath = path.empty() ? FindSystemFont(system) : path;
                asset->bytes = Detail::ReadBinaryFile(asset->sourcePath);
            },
            [&op, asset] { op.Succeed(asset); });
    }

    // Gets the atlas through Start, so sprites of one atlas share a single load of its file, then
    // picks the sprite by name.
    void LoadAtlasSprite(Operation& op, const std::string& atlasKey, const std::string& spriteName)
    {
        OperationPtr atlasLoad = Start(atlasKey, Detail::ResultTag<SpriteAtlas>());
        op.AfterAll({atlasLoad}, [&op, atlasLoad, atlasKey, spriteName] {
            // AfterAll continues even when the atlas failed, so the status is checked before the
            // result is used. Rethrowing gives the sprite's load the atlas's own exception.
            if (atlasLoad->Status() != AssetLoadStatus::Succeeded) {
                std::rethrow_exception(atlasLoad->Exception());
            }
            auto atlas = std::static_pointer_cast<SpriteAtlas>(atlasLoad->Result());
            std::shared_ptr<Sprite> sprite = atlas->GetSprite(spriteName);
            if (!sprite) {
                throw KeyNotFoundException("The sprite atlas '" + atlasKey + "' has no sprite '" + spriteName + "'");
            }
            // Shares the atlas's ownership: the atlas stays while its sprite is used.
            op.Succeed(std::shared_ptr<Sprite>(atlas, sprite.get()));
        });
    }

    // Starts the loads of the sprites and atlases a template or scene names, then runs `build`.
    void AfterSpriteDependencies(Operation& op, const std::vector<std::string>& keys,
                                 std::function<void(std::vector<std::shared_ptr<void>>)> build)
    {
        std::vector<OperationPtr> loads;
        // Each key must be in the catalog, since its entry's type picks the tag. A repeated key
        // joins the load started for it before.
        for (const std::string& key : keys) {
            const CatalogEntry* e = catalog->Find(key);
            loads.push_back(Start(key, TagOf(e->type)));
        }
        // Capturing `loads` keeps the operations, and so their cache slots, alive while `build`
        // runs. The sprite resolver then finds finished loads and has nothing to wait for.
        op.AfterAll(loads, [loads, build] {
            std::vector<std::shared_ptr<void>> results;
            for (const auto& load : loads) {
                if (load->Status() == AssetLoadStatus::Succeeded) {
                    results.push_back(load->Result());
                }
            }
            // A failed one fails the file's read, naming the field, through the sprite resolver.
            build(std::move(results));
        });
    }

    // Runs in three steps: the worker reads the file with its includes and lists the sprite keys,
    // the main thread loads those sprites, and then the template is built from the document. The
    // sprites come before the build because the build resolves its references synchronously.
    void LoadTemplate(Operation& op, const CatalogEntry& entry)
    {
        auto document = std::make_shared<nlohmann::json>();
        auto dependencies = std::make_shared<std::vector<std::string>>();
        auto includes = std::make_shared<Detail::TemplateIncludes>(catalog, assetsFolder);
        std::shared_ptr<const AssetCatalog> cat = catalog;
        op.RunOnWorker(
            [entry, document, dependencies, includes, cat] {
                *document = includes->LoadTemplate(entry);
                *dependencies = Detail::TemplateIncludes::SpriteDependencies(*document, *cat);
            },
            [this, &op, entry, document, dependencies] {
                AfterSpriteDependencies(op, *dependencies, [&op, entry, document](auto results) {
                    auto holder = std::make_shared<TemplateWithDependencies>();
                    holder->value = ObjectTemplate::FromJson(*document, entry.path);
                    holder->dependencies = std::move(results);
                    const ObjectTemplate* value = holder->value.get();
                    // The aliasing constructor points at the template but owns the holder, so
                    // whoever keeps the template also keeps its atlases. The const_cast is needed
                    // because a shared_ptr<void> can't point to a const object.
                    op.Succeed(std::shared_ptr<void>(holder, const_cast<ObjectTemplate*>(value)));
                });
            });
    }

    // `earlier`: the scene loads asked for before this one that build their scene on load; this one builds its
    // scene after they have ended, so that scenes replace each other in the order they were asked for.
    void LoadScene(Operation& op, const CatalogEntry& entry, LoadSceneMode mode, bool activate,
                   std::vector<OperationPtr> earlier)
    {
        auto document = std::make_shared<nlohmann::json>();
        auto dependencies = std::make_shared<std::vector<std::string>>();
        auto includes = std::make_shared<Detail::TemplateIncludes>(catalog, assetsFolder);
        std::shared_ptr<const AssetCatalog> cat = catalog;
        op.RunOnWorker(
            [entry, document, dependencies, includes, cat] {
                *document = includes->LoadScene(entry);
                // Only a JSON object can take the member; a document of another kind goes on
                // unchanged to SceneData::FromJson.
                if (document->is_object()) {
                    // The scene is known by its key (the scene director's current scene name).
                    (*document)["name"] = entry.key;
                }
                *dependencies = Detail::TemplateIncludes::SpriteDependencies(*document, *cat);
            },
            [this, &op, entry, document, dependencies, mode, activate, earlier] {
                AfterSpriteDependencies(
                    op, *dependencies, [&op, entry, document, mode, activate, earlier](auto results) {
                        auto instance = std::make_shared<SceneInstance>(
                            entry.key, SceneData::FromJson(*document, entry.path), mode, std::move(results));
                        // A scene that isn't activated replaces nothing, so it doesn't wait for
                        // the earlier loads.
                        if (!activate) {
                            op.Succeed(std::move(instance));
                            return;
                        }
                        // The wait comes last, so file reads and sprite loads still overlap and
                        // just the activations are put in order. If A is asked for before B and
                        // B's file is ready first, B stops here until A has ended, even if A
                        // failed. Activate precedes Succeed so that completion callbacks find the
                        // scene built.
                        op.AfterAll(earlier, [&op, instance] {
                            instance->Activate();
                            op.Succeed(instance);
                        });
                    });
            });
    }

    // The render module's sprite references: a sprite entry's key, or "atlasKey/spriteName".
    std::shared_ptr<Sprite> ResolveSprite(const std::string& reference)
    {
        const CatalogEntry* entry = catalog->Find(reference);
        if (entry != nullptr && entry->type == AssetType::Sprite) {
            OperationPtr load = Start(reference, Detail::ResultTag<Sprite>());
            load->WaitForCompletion();
            if (load->Status() != AssetLoadStatus::Succeeded) {
                std::rethrow_exception(load->Exception());
            }
            return std::static_pointer_cast<Sprite>(load->Result());
        }
        // The same split as in Start, but an unknown atlas gives nullptr here and not a failed,
        // logged operation.
        auto [atlasKey, spriteName] = SpriteResolver::Split(reference);
        const CatalogEntry* atlasEntry = catalog->Find(atlasKey);
        if (atlasKey.empty() || atlasEntry == nullptr || atlasEntry->type != AssetType::Atlas) {
            return nullptr;
        }
        OperationPtr load = Start(atlasKey, Detail::ResultTag<SpriteAtlas>());
        load->WaitForCompletion();
        if (load->Status() != AssetLoadStatus::Succeeded) {
            std::rethrow_exception(load->Exception());
        }
        auto atlas = std::static_pointer_cast<SpriteAtlas>(load->Result());
        std::shared_ptr<Sprite> sprite = atlas->GetSprite(spriteName);
        // Points at the sprite but owns the atlas, as in LoadAtlasSprite.
        return sprite ? std::shared_ptr<Sprite>(atlas, sprite.get()) : nullptr;
    }
};

// `assetsFolder` is copied and not moved: the order in which the two arguments are evaluated is
// unspecified, so a move could empty it before the catalog's path is built.
AssetSystem::AssetSystem(std::string assetsFolder)
    : AssetSystem(assetsFolder, AssetCatalog::LoadFile(assetsFolder + "/" + CatalogFileName))
{
}

AssetSystem::AssetSystem(std::string assetsFolder, AssetCatalog catalog) : impl(std::make_unique<Impl>())
{
    impl->assetsFolder = std::move(assetsFolder);
    impl->catalog = std::make_shared<const AssetCatalog>(std::move(catalog));
    // The resolver captures the Impl, whose address stays the same for the life of the system.
    Impl* state = impl.get();
    SpriteResolver::Set([state](const std::string& reference) { return state->ResolveSprite(reference); });
    current = this;
}

AssetSystem::~AssetSystem()
{
    // If a system constructed later has taken over, its resolver must stay in place.
    if (current == this) {
        current = nullptr;
        SpriteResolver::Clear();
    }
    // A copy, because canceling a load runs Track's callback, which erases from impl->running and
    // would invalidate a loop over it. Canceling has to happen here, while the Impl that those
    // callbacks use still exists.
    auto running = impl->running;
    for (auto& op : running) {
        op->Cancel();
    }
}

AssetSystem* AssetSystem::Current()
{
    return current;
}

const AssetCatalog& AssetSystem::Catalog() const
{
    return *impl->catalog;
}

const std::string& AssetSystem::AssetsFolder() const
{
    return impl->assetsFolder;
}

std::string AssetSystem::StreamingAssetsPath()
{
    return Paths::StreamingAssetsPath();
}

std::string AssetSystem::PersistentDataPath()
{
    return Paths::PersistentDataPath();
}

std::shared_ptr<Detail::AssetOperation> AssetSystem::StartLoad(const std::string& key, const void* resultTag)
{
    return impl->Start(key, resultTag);
}

// The catalog decides the type, so the key must be an entry's own: the "atlasKey/spriteName" form
// that Start accepts for sprites is reported as not found here.
AnyAssetHandle AssetSystem::LoadAssetAsync(const std::string& key)
{
    const CatalogEntry* entry = impl->catalog->Find(key);
    if (entry == nullptr) {
        return AnyAssetHandle(impl->Failed<KeyNotFoundException>(
            key, nullptr, "No asset has the key '" + key + "' in the catalog (" + impl->catalog->SourceName() + ")"));
    }
    return AnyAssetHandle(impl->Start(key, TagOf(entry->type)));
}

std::vector<ResourceLocation> AssetSystem::LoadResourceLocations(const std::string& label) const
{
    return impl->catalog->LocationsWithLabel(label);
}

AssetHandle<AssetGroup> AssetSystem::LoadAssetsByLabelAsync(const std::string& label)
{
    std::vector<AnyAssetHandle> handles;
    std::vector<OperationPtr> loads;
    for (const std::string& key : impl->catalog->KeysWithLabel(label)) {
        const CatalogEntry* entry = impl->catalog->Find(key);
        // Scenes are left out because they need a mode and can be loaded only through
        // LoadSceneAsync.
        if (entry->type == AssetType::Scene) {
            continue;
        }
        handles.emplace_back(impl->Start(key, TagOf(entry->type)));
        loads.push_back(handles.back().Operation());
    }
    // The group's operation is new for each call, while the loads of its members are shared
    // through the cache.
    auto op = impl->Track(std::make_shared<Operation>(label, Detail::ResultTag<AssetGroup>()));
    Operation* self = op.get();
    // The group succeeds even when members failed; each handle in it carries its own status. The
    // captured handles keep the members alive until the group takes them. `self` is a plain
    // pointer, so the operation doesn't own itself through its own stage.
    op->AfterAll(loads, [self, handles] { self->Succeed(std::make_shared<AssetGroup>(handles)); });
    return AssetHandle<AssetGroup>(op);
}

AssetHandle<SceneInstance> AssetSystem::LoadSceneAsync(const std::string& key, LoadSceneMode mode, bool activateOnLoad)
{
    const void* tag = Detail::ResultTag<SceneInstance>();
    const CatalogEntry* entry = impl->catalog->Find(key);
    if (entry == nullptr) {
        return AssetHandle<SceneInstance>(impl->Failed<KeyNotFoundException>(
            key, tag, "No scene has the key '" + key + "' in the catalog (" + impl->catalog->SourceName() + ")"));
    }
    if (entry->type != AssetType::Scene) {
        return AssetHandle<SceneInstance>(impl->Failed<InvalidOperationException>(
            key, tag, "The asset '" + key + "' is " + DescribeAssetType(entry->type) + ", not a scene"));
    }
    // Made without Begin and so not cached: two loads of one scene key give two instances.
    auto op = impl->Track(std::make_shared<Operation>(key, tag));
    std::vector<OperationPtr> earlier;
    if (activateOnLoad) {
        // The earlier loads are collected before this one joins the list, so it can't be among
        // those it waits for.
        earlier = impl->ActivatingScenesBefore();
        impl->activatingScenes.push_back(op);
    }
    try {
        impl->LoadScene(*op, *entry, mode, activateOnLoad, std::move(earlier));
    } catch (...) {
        op->Fail(std::current_exception());
    }
    return AssetHandle<SceneInstance>(op);
}

AssetHandle<SceneInstance> AssetSystem::UnloadSceneAsync(const AssetHandle<SceneInstance>& scene)
{
    const void* tag = Detail::ResultTag<SceneInstance>();
    if (!scene.IsValid()) {
        return AssetHandle<SceneInstance>(
            impl->Failed<InvalidOperationException>("", tag, "UnloadSceneAsync was given an invalid scene handle"));
    }
    auto op = impl->Track(std::make_shared<Operation>(scene.Key(), tag));
    Operation* self = op.get();
    OperationPtr load = scene.Operation();
    // Waiting for the load first means a scene can be unloaded while it is still loading: it
    // finishes, then goes.
    op->AfterAll({load}, [self, load] {
        if (load->Status() != AssetLoadStatus::Succeeded) {
            throw InvalidOperationException("The scene '" + load->Key() +
                                            "' did not load: " + MessageOf(load->Exception()));
        }
        auto instance = std::static_pointer_cast<SceneInstance>(load->Result());
        // With no scene to unload, the operation still succeeds with the instance.
        if (Scene* s = instance->GetScene()) {
            SceneManager::UnloadScene(*s);
        }
        self->Succeed(instance);
    });
    return AssetHandle<SceneInstance>(op);
}

// Frees no asset itself, as the slots own none. It drops slots with neither a live operation nor a
// live asset, along with the memory their weak pointers still hold. The work is done before the
// call returns, so the task is already complete.
Task<void> AssetSystem::UnloadUnusedAssets()
{
    for (auto it = impl->cache.begin(); it != impl->cache.end();) {
        if (it->second.operation.expired() && it->second.asset.expired()) {
            it = impl->cache.erase(it);
        } else {
            ++it;
        }
    }
    return CompletedTask();
}

// Keys whose slot still has a live operation or asset, which includes failed loads that someone
// holds. Scenes and groups don't appear because they have no slot.
std::vector<std::string> AssetSystem::LiveKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, slot] : impl->cache) {
        if (!slot.operation.expired() || !slot.asset.expired()) {
            keys.push_back(key);
        }
    }
    // An unordered_map has no fixed order, so sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace Engine
