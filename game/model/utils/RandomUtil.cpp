/*
 * Draws random numbers from two separate generators: RandomBoolean uses one, and the random
 * integer helpers all end in GetRandomValueInRange, which uses the other. Draws from one therefore
 * do not shift the sequence of the other. Only the seeding links them: each takes one value from
 * the engine's source at first use, so the order of first use decides which gets which seed.
 */
#include "game/model/utils/RandomUtil.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace Utils {

namespace {

std::mt19937 SeededFromEngine()
{
    return std::mt19937(static_cast<std::mt19937::result_type>(Engine::Random::Generator()()));
}

} // namespace

std::mt19937& RandomUtil::Random()
{
    static std::mt19937 random = SeededFromEngine();
    return random;
}

std::mt19937& RandomUtil::Rd()
{
    static std::mt19937 rd = SeededFromEngine();
    return rd;
}

bool RandomUtil::RandomBoolean()
{
    return std::uniform_int_distribution<int>(0, 1)(Random()) == 1;
}

int RandomUtil::GetRandomValueInRange(int minValue, int maxValue)
{
    if (maxValue <= minValue) {
        return minValue;
    }
    // The distribution includes both ends, hence the minus 1: (0, 3) gives 0, 1 or 2. The guard
    // above keeps its bounds in order.
    return std::uniform_int_distribution<int>(minValue, maxValue - 1)(Rd());
}

int RandomUtil::GetRandomValueExceptValues(const std::vector<int>& exclude, int minValue, int maxValue)
{
    std::vector<int> candidates;
    for (long long v = minValue; v < maxValue; ++v) {
        if (std::find(exclude.begin(), exclude.end(), static_cast<int>(v)) == exclude.end()) {
            candidates.push_back(static_cast<int>(v));
        }
    }
    // An empty range, such as (4, 4), also ends here.
    if (candidates.empty()) {
        throw Engine::ArgumentException("every value of [" + std::to_string(minValue) + ", " +
                                        std::to_string(maxValue) + ") is excluded");
    }
    return candidates[GetRandomValueInRange(0, static_cast<int>(candidates.size()))];
}

int RandomUtil::GetRandomValueExcept(int value, int minValue, int maxValue)
{
    return GetRandomValueExceptValues({value}, minValue, maxValue);
}

std::vector<int> RandomUtil::AddRandomValueToArray(int size, int minValue, int maxValue)
{
    std::vector<int> values;
    for (int i = 0; i < size; ++i) {
        values.push_back(GetRandomValueInRange(minValue, maxValue));
    }
    return values;
}

std::vector<int> RandomUtil::GetIndexesOfValueFromArray(const std::vector<int>& arr, int value)
{
    std::vector<int> indexes;
    for (size_t i = 0; i < arr.size(); ++i) {
        if (arr[i] == value) {
            indexes.push_back(static_cast<int>(i));
        }
    }
    return indexes;
}

void RandomUtil::AllocateMemberInArray(std::vector<int>& array, int minValue, int maxValue)
{
    for (size_t i = 2; i < array.size(); ++i) {
        // Going left to right also catches runs that a replacement creates: in {5, 5, 5, 3, 3} a 3
        // put at index 2 makes 3, 3, 3, and index 4 is then replaced. A range holding only the
        // repeated value makes the call throw.
        if (array[i - 2] == array[i - 1] && array[i - 1] == array[i]) {
            array[i] = GetRandomValueExcept(array[i], minValue, maxValue);
        }
    }
}

int RandomUtil::GetRandomValueInList(const std::vector<int>& list)
{
    if (list.empty()) {
        return 0;
    }
    return list[GetRandomValueInRange(0, static_cast<int>(list.size()))];
}

} // namespace Utils
