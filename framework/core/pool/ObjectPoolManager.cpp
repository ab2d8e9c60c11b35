/*
 * Maps templates to pools and records the copies it gives out, so that a copy can be recycled
 * without naming its pool. Spawn finds or makes the pool, takes a copy from it and enters it in
 * `spawnedOrder`, a list in spawn order, and in `spawnedToPool`, its index by object id; recycling
 * undoes both entries, and the two must change together. Calls by key load the template first and
 * then take the same path. A pool that goes away has its entries removed by PoolDestroyed or
 * ForgetPool.
 */
#include "framework/core/pool/ObjectPoolManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/core/utils/ExtensionMethod.h"

namespace Kelvane::Scripts::Utilities::ObjectPool {

namespace {
ObjectPoolManager* instance = nullptr;

// A parent that is destroyed, or whose object is, counts as no parent.
bool IsPresent(const Engine::Transform* parent)
{
    return parent != nullptr && !parent->IsDestroyed() && !parent->gameObject().IsDestroyed();
}
} // namespace

ObjectPoolManager::ObjectPoolManager(std::shared_ptr<Assets::IGameAssets> assets) : gameAssets(std::move(assets))
{
    instance = this;
}

ObjectPoolManager::~ObjectPoolManager()
{
    // Leaves the pointer alone when a later manager has replaced this one.
    if (instance == this) {
        instance = nullptr;
    }
}

ObjectPoolManager* ObjectPoolManager::Instance()
{
    return instance;
}

ObjectPool* ObjectPoolManager::GetPool(const Template& prefab) const
{
    if (!prefab) {
        return nullptr;
    }
    // An entry can outlast its pool. The weak handle then gives null, which callers treat like a
    // template that never had a pool.
    auto it = templateToPool.find(prefab);
    return it == templateToPool.end() ? nullptr : it->second.Get();
}

ObjectPoolManager::Template ObjectPoolManager::LoadedTemplate(const std::string& key) const
{
    auto it = loadedTemplateByKey.find(key);
    return it == loadedTemplateByKey.end() ? nullptr : it->second;
}

ObjectPool* ObjectPoolManager::CreatePool(const Template& prefab, int initialPoolSize)
{
    if (!prefab) {
        return nullptr;
    }
    if (ObjectPool* existing = GetPool(prefab)) {
        return existing;
    }
    // Made on first use, and made again if the earlier root has been destroyed.
    if (!currentRoot) {
        currentRoot = Engine::Handle<Engine::GameObject>(Engine::GameObject::Create("ObjectPoolManager"));
    }
    Engine::GameObject& poolObject = Engine::GameObject::Create("[Pool] " + prefab->Name());
    poolObject.transform().SetParent(&currentRoot->transform(), false);
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
    pool.Setup(prefab, *this);
    // Assigned and not emplaced: a dead handle of an earlier pool may still stand under this
    // template, and emplace would keep it.
    templateToPool[prefab] = Engine::Handle<ObjectPool>(pool);
    // These copies go straight to the idle list and are not recorded as spawned. With size 3 the
    // pool starts with PooledCount 3 and SpawnedCount 0; zero or a negative size makes none.
    for (int i = 0; i < initialPoolSize; ++i) {
        Engine::GameObject& copy = Engine::Instantiate(*prefab);
        copy.SetActive(false);
        pool.pooledObjects.emplace_back(copy);
    }
    return &pool;
}

Engine::Task<ObjectPoolManager::Template> ObjectPoolManager::LoadTemplate(std::string key)
{
    Engine::AssetHandle<Engine::ObjectTemplate> handle =
        gameAssets->LoadAssetAsync<Engine::ObjectTemplate>(key, false, "");
    Template prefab = co_await handle;
    // Checked after the wait, since two loads of one key can overlap. The first to finish
    // registers its template, and a later one leaves both tables as they are, which keeps them
    // mirror images of each other.
    if (!loadedTemplateByKey.contains(key)) {
        loadedTemplateByKey.emplace(key, prefab);
        keyByTemplate.emplace(prefab, key);
    }
    co_return prefab;
}

Engine::Task<Engine::Handle<ObjectPool>> ObjectPoolManager::CreatePool(std::string key, int initialPoolSize)
{
    return CreatePoolByKey(std::move(key), initialPoolSize, lifetime.Token());
}

Engine::Task<Engine::Handle<ObjectPool>> ObjectPoolManager::CreatePoolByKey(std::string key, int initialPoolSize,
                                                                            Engine::LifetimeToken)
{
    Template prefab = co_await LoadTemplate(std::move(key));
    // CreatePool looks for an existing pool again, so one made for the template during the load is
    // returned unchanged.
    co_return Engine::Handle<ObjectPool>(CreatePool(prefab, initialPoolSize));
}

Engine::GameObject* ObjectPoolManager::Spawn(const Template& prefab, Engine::Transform* parent,
                                             Engine::Vector3 position, Engine::Quaternion rotation)
{
    if (!prefab) {
        return nullptr;
    }
    ObjectPool* pool = GetPool(prefab);
    if (pool == nullptr) {
        // The single copy made here is the one the pool hands out just below, so a first spawn
        // instantiates once.
        pool = CreatePool(prefab, 1);
    }
    Engine::GameObject& copy = pool->Spawn();
    Engine::Transform& t = copy.transform();
    if (IsPresent(parent)) {
        // Comes before the local values are written: they must be relative to the final parent,
        // and a change of parent that keeps the world position alters them.
        t.SetParent(parent, true);
    }
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    // Restores the template's scale, whatever the copy's previous use did to it.
    t.SetLocalScale(prefab->LocalScale());
    // A copy returned through ObjectPool::Recycle directly is still recorded here. Its old entry
    // is dropped, so each id has one node, placed by its latest spawn.
    if (auto known = spawnedToPool.find(copy.Id()); known != spawnedToPool.end()) {
        spawnedOrder.erase(known->second);
        spawnedToPool.erase(known);
    }
    spawnedOrder.push_back({Engine::Handle<Engine::GameObject>(copy), Engine::Handle<ObjectPool>(pool)});
    spawnedToPool.emplace(copy.Id(), std::prev(spawnedOrder.end()));
    return &copy;
}

Engine::Task<Engine::Handle<Engine::GameObject>> ObjectPoolManager::Spawn(std::string key, Engine::Transform* parent,
                                                                          Engine::Vector3 position,
                                                                          Engine::Quaternion rotation)
{
    // The parent pointer becomes a weak handle before the load is awaited, because the parent may
    // be destroyed in the meantime.
    return SpawnByKey(std::move(key), Engine::Handle<Engine::Transform>(parent), parent != nullptr, position, rotation,
                      lifetime.Token());
}

Engine::Task<Engine::Handle<Engine::GameObject>>
ObjectPoolManager::SpawnByKey(std::string key, Engine::Handle<Engine::Transform> parent, bool hasParent,
                              Engine::Vector3 position, Engine::Quaternion rotation, Engine::LifetimeToken)
{
    Template prefab = co_await LoadTemplate(std::move(key));
    // A parent that went away while the template loaded counts as no parent.
    Engine::Transform* under = hasParent ? parent.Get() : nullptr;
    co_return Engine::Handle<Engine::GameObject>(Spawn(prefab, under, position, rotation));
}

// Takes the id apart from the object: a copy that was destroyed elsewhere has a null `object`, yet
// its id still finds the entries to remove.
void ObjectPoolManager::RecycleEntry(Engine::ObjectId id, Engine::GameObject* object, Engine::Transform* parent)
{
    auto found = spawnedToPool.find(id);
    // A copy recycled twice also ends here. The second call finds no entry and destroys it, and
    // the pool later skips its dead handle.
    if (found == spawnedToPool.end()) {
        if (Engine::IsAlive(object)) {
            Engine::Log::Warning("Can't recycle object " + Extension::ExtensionMethod::Path(*object));
            Engine::Destroy(object);
        }
        return;
    }
    // Copied out first, because erasing the list node destroys the entry it is read from.
    Engine::Handle<ObjectPool> pool = found->second->pool;
    spawnedOrder.erase(found->second);
    spawnedToPool.erase(found);
    if (ObjectPool* live = pool.Get()) {
        // ObjectPool::Recycle returns at once for a dead object, so the pool's own entry is
        // removed by id here.
        live->RemoveSpawned(id);
        live->Recycle(object);
    } else if (Engine::IsAlive(object)) {
        // Its pool is being destroyed: the copy waits there, switched off, for the pool's clean-up.
        object->SetActive(false);
    }
    // Runs after the pool has put the copy under its own object, so the caller's parent wins.
    if (Engine::IsAlive(object) && IsPresent(parent)) {
        object->transform().SetParent(parent, true);
    }
}

void ObjectPoolManager::Recycle(Engine::GameObject* object, Engine::Transform* parent)
{
    if (object == nullptr) {
        return;
    }
    RecycleEntry(object->Id(), object, parent);
}

Engine::Task<void> ObjectPoolManager::Recycle(Engine::GameObject* object, float delay)
{
    return RecycleLater(Engine::Handle<Engine::GameObject>(object), delay, lifetime.Token());
}

Engine::Task<void> ObjectPoolManager::RecycleLater(Engine::Handle<Engine::GameObject> object, double delay,
                                                   Engine::LifetimeToken)
{
    co_await Engine::Delay(delay);
    // A copy destroyed during the delay gives null and nothing is done.
    if (Engine::GameObject* live = object.Get()) {
        Recycle(live);
    }
}

void ObjectPoolManager::RecycleAll(const Template& prefab)
{
    ObjectPool* pool = GetPool(prefab);
    if (pool == nullptr || pool->spawnedObjects.empty()) {
        return;
    }
    // Works on a snapshot, since RecycleEntry erases from `spawnedObjects` and would invalidate an
    // iterator over it.
    tempList.assign(pool->spawnedObjects.begin(), pool->spawnedObjects.end());
    for (const auto& copy : tempList) {
        RecycleEntry(copy.Id(), copy.Get(), nullptr);
    }
    tempList.clear();
}

void ObjectPoolManager::RecycleAll()
{
    tempList.clear();
    // Reads the manager's own record and not the pools, so copies whose pool is already gone are
    // included, in spawn order.
    for (const SpawnedEntry& entry : spawnedOrder) {
        tempList.push_back(entry.object);
    }
    for (const auto& copy : tempList) {
        RecycleEntry(copy.Id(), copy.Get(), nullptr);
    }
    tempList.clear();
}

int ObjectPoolManager::CountPooled(const Template& prefab) const
{
    const ObjectPool* pool = GetPool(prefab);
    return pool != nullptr ? pool->PooledCount() : 0;
}

int ObjectPoolManager::CountSpawned(const Template& prefab) const
{
    const ObjectPool* pool = GetPool(prefab);
    return pool != nullptr ? pool->SpawnedCount() : 0;
}

int ObjectPoolManager::CountAllPooled() const
{
    int count = 0;
    for (const auto& [prefab, pool] : templateToPool) {
        // Pools that are gone but still have an entry add nothing.
        if (const ObjectPool* live = pool.Get()) {
            count += live->PooledCount();
        }
    }
    return count;
}

std::vector<Engine::GameObject*>& ObjectPoolManager::CopyFromPool(const Template& prefab,
                                                                  std::vector<Engine::GameObject*>& list,
                                                                  bool appendList, PoolList which) const
{
    if (!appendList) {
        list.clear();
    }
    if (const ObjectPool* pool = GetPool(prefab)) {
        // `which` selects SpawnedObjects or PooledObjects. Either returns a new vector of live
        // copies, which lasts until the loop ends.
        for (Engine::GameObject* copy : (pool->*which)()) {
            list.push_back(copy);
        }
    }
    return list;
}

std::vector<Engine::GameObject*>&
ObjectPoolManager::GetSpawned(const Template& prefab, std::vector<Engine::GameObject*>& list, bool appendList) const
{
    return CopyFromPool(prefab, list, appendList, &ObjectPool::SpawnedObjects);
}

std::vector<Engine::GameObject*> ObjectPoolManager::GetSpawned(const Template& prefab) const
{
    std::vector<Engine::GameObject*> list;
    GetSpawned(prefab, list, false);
    return list;
}

std::vector<Engine::GameObject*>&
ObjectPoolManager::GetPooled(const Template& prefab, std::vector<Engine::GameObject*>& list, bool appendList) const
{
    return CopyFromPool(prefab, list, appendList, &ObjectPool::PooledObjects);
}

std::vector<Engine::GameObject*> ObjectPoolManager::GetPooled(const Template& prefab) const
{
    std::vector<Engine::GameObject*> list;
    GetPooled(prefab, list, false);
    return list;
}

// The pool stays registered and usable; with its idle list empty, the next spawn instantiates a
// copy.
void ObjectPoolManager::CleanUpPooled(const Template& prefab)
{
    ObjectPool* pool = GetPool(prefab);
    if (pool == nullptr) {
        return;
    }
    for (const auto& copy : pool->pooledObjects) {
        Engine::Destroy(copy.Get());
    }
    pool->pooledObjects.clear();
}

void ObjectPoolManager::ReleaseTemplateKey(const Template& prefab)
{
    auto it = keyByTemplate.find(prefab);
    // A template passed in directly, not loaded by key, has no entry and so no asset to release.
    if (it == keyByTemplate.end()) {
        return;
    }
    // Copied, because erasing the entry destroys the string that the next two calls need.
    const std::string key = it->second;
    keyByTemplate.erase(it);
    gameAssets->ReleaseAsset(key);
    loadedTemplateByKey.erase(key);
}

void ObjectPoolManager::CleanUpAll(const Template& prefab)
{
    if (!prefab) {
        return;
    }
    // Recycling first moves the copies given out to the idle list, which the next call destroys:
    // with 2 idle and 3 out, all 5 go. The pool's entry is erased last because both calls find the
    // pool through it.
    RecycleAll(prefab);
    CleanUpPooled(prefab);
    ReleaseTemplateKey(prefab);
    templateToPool.erase(prefab);
}

void ObjectPoolManager::DestroyPool(const Template& prefab)
{
    if (ObjectPool* pool = GetPool(prefab)) {
        // Only the object is destroyed here; the tables are cleared when the pool's OnDestroy
        // calls PoolDestroyed.
        Engine::Destroy(pool->gameObject());
    }
}

void ObjectPoolManager::PoolDestroyed(ObjectPool& pool)
{
    // Recycle every copy out: those destroyed with the pool's scene are gone already and only leave the table;
    // survivors are switched off where they are and destroyed with the idle copies.
    tempList.assign(pool.spawnedObjects.begin(), pool.spawnedObjects.end());
    for (const auto& copy : tempList) {
        // The manager's entries go first; pool.Recycle then switches a live copy off and adds it
        // to the idle list destroyed below.
        if (auto found = spawnedToPool.find(copy.Id()); found != spawnedToPool.end()) {
            spawnedOrder.erase(found->second);
            spawnedToPool.erase(found);
        }
        pool.Recycle(copy.Get());
    }
    tempList.clear();
    // Recycle ignores dead copies, so their handles are still listed until this call.
    pool.ClearSpawned();
    for (const auto& copy : pool.pooledObjects) {
        Engine::Destroy(copy.Get());
    }
    pool.pooledObjects.clear();
    // Copies that were recycled while the pool waited for its destruction.
    for (auto it = spawnedOrder.begin(); it != spawnedOrder.end();) {
        // Compared by id, which needs no live pool behind the handle.
        if (it->pool.Id() == pool.Id()) {
            // The index entry is erased while the list node that holds the id still exists.
            spawnedToPool.erase(it->object.Id());
            it = spawnedOrder.erase(it);
        } else {
            ++it;
        }
    }
    // A pool already forgotten (CleanUpAll) or replaced leaves the template's current pool alone.
    auto registered = templateToPool.find(pool.Prefab());
    if (registered != templateToPool.end() && registered->second.Id() == pool.Id()) {
        ReleaseTemplateKey(pool.Prefab());
        templateToPool.erase(registered);
    }
}

// Called from the pool's destructor. Unlike PoolDestroyed it only removes table entries: it
// touches no copies and releases no asset.
void ObjectPoolManager::ForgetPool(ObjectPool& pool)
{
    for (auto it = spawnedOrder.begin(); it != spawnedOrder.end();) {
        if (it->pool.Id() == pool.Id()) {
            spawnedToPool.erase(it->object.Id());
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch.
            it = spawnedOrder.erase(it);
        } else {
            ++it;
        }
    }
    auto registered = templateToPool.find(pool.Prefab());
    // The template may have a newer pool by now, whose entry must stay.
    if (registered != templateToPool.end() && registered->second.Id() == pool.Id()) {
        templateToPool.erase(registered);
    }
}

} // namespace Kelvane::Scripts::Utilities::ObjectPool
