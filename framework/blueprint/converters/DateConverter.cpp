/*
 * Reads a cell into a DateTime only when its tick count lies inside a fixed range, and writes it
 * back in round-trip form.
 */
#include "framework/blueprint/converters/DateConverter.h"

#include "framework/blueprint/types/DateTime.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
// Days run from 0001-01-01: 1752 years of 365 days plus 425 leap days make 639'905.
constexpr int64_t EarliestTicks = 639'905 * DateTime::TicksPerDay; // 1753-01-01 00:00:00
constexpr int64_t LatestTicks =
    3'652'058 * DateTime::TicksPerDay + 86'399 * DateTime::TicksPerSecond; // 9999-12-31 23:59:59
} // namespace

std::any DateConverter::ConvertFromString(std::string_view text, const Type&) const
{
    auto value = DateTime::ParseRoundTrip(text);
    // The upper limit is a whole second, so 9999-12-31 23:59:59.5 is refused.
    if (!value || value->Ticks() < EarliestTicks || value->Ticks() > LatestTicks) {
        return {};
    }
    return std::any(*value);
}

std::string DateConverter::ConvertToString(const std::any& value, const Type&) const
{
    const auto* date = std::any_cast<DateTime>(&value);
    return date ? date->ToRoundTripString() : std::string();
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
