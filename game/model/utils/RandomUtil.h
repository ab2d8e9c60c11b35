#pragma once

#include "framework/utils/EnumMembers.h"

#include <random>
#include <vector>

namespace Utils {

// Random helpers over two generators of their own, `random` and `rd`, each seeded from the engine's random
// source (Engine::Random) when first used, so a run with a fixed seed repeats. Main thread only.
class RandomUtil {
public:
    // True when `random` gives 1 of {0, 1}.
    static bool RandomBoolean();
    // A value of `rd` in [minValue, maxValue); minValue when the range is empty.
    static int GetRandomValueInRange(int minValue, int maxValue);
    // A value in [minValue, maxValue) that is not in `exclude`, each such value equally likely.
    // ArgumentException when every value of the range is excluded.
    static int GetRandomValueExceptValues(const std::vector<int>& exclude, int minValue, int maxValue);
    static int GetRandomValueExcept(int value, int minValue, int maxValue);
    // `size` values of GetRandomValueInRange.
    static std::vector<int> AddRandomValueToArray(int size, int minValue, int maxValue);
    // The indices of the entries equal to `value`, ascending.
    static std::vector<int> GetIndexesOfValueFromArray(const std::vector<int>& arr, int value);
    // Walks the array and, wherever three consecutive entries are equal, replaces the third with another value
    // of [minValue, maxValue), so no value repeats three times in a row.
    static void AllocateMemberInArray(std::vector<int>& array, int minValue, int maxValue);
    // An entry at a random index, or 0 for an empty list.
    static int GetRandomValueInList(const std::vector<int>& list);

    // A random member of a named enumeration (see framework/utils/EnumMembers.h), each equally likely.
    template <Kelvane::Scripts::Utilities::Utils::NamedEnum E> static E RandomEnum()
    {
        const auto members = Kelvane::Scripts::Utilities::Utils::MembersOfEnum<E>();
        std::uniform_int_distribution<size_t> pick(0, members.size() - 1);
        return members[pick(Random())].value;
    }

private:
    static std::mt19937& Random();
    static std::mt19937& Rd();
};

} // namespace Utils
