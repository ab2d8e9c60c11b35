#pragma once

#include <algorithm>
#include <vector>

namespace GameData {

// Membership and appends on the player's item id lists (unlocked, locked, owned). An append through Add never
// puts an id in a list twice, so a list that already holds an id (stored ones may) keeps its order and length.
struct ItemIdList {
    static bool Contains(const std::vector<int>& list, int id)
    {
        return std::find(list.begin(), list.end(), id) != list.end();
    }

    // Appends `id` unless the list holds it; true when it was appended.
    static bool Add(std::vector<int>& list, int id)
    {
        if (Contains(list, id)) {
            return false;
        }
        list.push_back(id);
        return true;
    }
};

} // namespace GameData
