#include "engine/sdk/SdkStandInSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads the members of one object of the settings; `where` names it in messages ("adMediation.rewarded").
class Reader {
public:
    // The object and the source name are kept by reference, so both must outlive the Reader.
    Reader(const Json& object, std::string where, const std::string& sourceName)
        : object(object), where(std::move(where)), sourceName(sourceName)
    {
        if (!object.is_object()) {
            Fail("", "expected an object");
        }
    }

    Reader Child(const char* name) const
    {
        // Static because the child keeps a reference to it. A missing or null section reads as an
        // object without members, so all its settings keep their built-in values.
        static const Json empty = Json::object();
        auto it = object.find(name);
        return Reader(it == object.end() || it->is_null() ? empty : *it, Path(name), sourceName);
    }
    // Both limits are allowed values. When the member is absent, `out` keeps what it held, which
    // is how the built-in values survive; the other readers below do the same.
    void Number(const char* name, double& out, double min, double max) const
    {
        if (const Json* value = Find(name)) {
            if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < min ||
                value->get<double>() > max) {
                Fail(name, "expected a number from " + Text(min) + " to " + Text(max));
            }
            out = value->get<double>();
        }
    }
    void Integer(const char* name, int& out, int min) const
    {
        if (const Json* value = Find(name)) {
            // The type test refuses 1.0 as well as 1.5. The range is compared in 64 bits before
            // narrowing to int, so 3000000000 is refused rather than wrapped.
            if (!value->is_number_integer() || value->get<int64_t>() < min || value->get<int64_t>() > INT32_MAX) {
                Fail(name, "expected a whole number of at least " + std::to_string(min));
            }
            out = value->get<int>();
        }
    }
    void Seed(const char* name, uint64_t& out) const
    {
        if (const Json* value = Find(name)) {
            // The parser stores a whole number without a minus sign as unsigned, so this one test
            // refuses -1 and 5.0 and accepts the full 64-bit range.
            if (!value->is_number_unsigned()) {
                Fail(name, "expected a whole number of at least 0");
            }
            out = value->get<uint64_t>();
        }
    }
    void String(const char* name, std::string& out) const
    {
        if (const Json* value = Find(name)) {
            if (!value->is_string()) {
                Fail(name, "expected a text");
            }
            out = value->get<std::string>();
        }
    }
    void Bool(const char* name, bool& out) const
    {
        if (const Json* value = Find(name)) {
            if (!value->is_boolean()) {
                Fail(name, "expected true or false");
            }
            out = value->get<bool>();
        }
    }
    // An empty name blames the object itself, otherwise the member inside it. Being noreturn, it
    // lets ParseOutcome end without a return value.
    [[noreturn]] void Fail(const std::string& name, const std::string& problem) const
    {
        throw FormatException(sourceName + ": " + (name.empty() ? where : Path(name.c_str())) + ": " + problem);
    }

private:
    // Null is treated like a missing member, so writing null in the file keeps the built-in value.
    const Json* Find(const char* name) const
    {
        auto it = object.find(name);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }
    // At the root `where` is empty and the name stands alone; deeper down it gives
    // "adMediation.rewarded.countdown".
    std::string Path(const char* name) const { return where.empty() ? name : where + "." + name; }
    static std::string Text(double value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    const Json& object;
    std::string where;
    const std::string& sourceName;
};

// The upper limit of every delay read here, in seconds: 24 hours.
constexpr double LongestDelay = 86400;

void ReadFormat(const Reader& r, AdFormatSettings& f, bool rewarded)
{
    r.Number("fillRate", f.fillRate, 0, 1);
    r.Number("loadDelay", f.loadDelay, 0, LongestDelay);
    r.String("failureMessage", f.failureMessage);
    r.String("networkName", f.networkName);
    r.Number("revenue", f.revenue, 0, 1000);
    r.String("placement", f.placement);
    // For the other formats these three members are not looked at, so even a wrong type there
    // raises no error.
    if (rewarded) {
        r.Number("countdown", f.countdown, 0, 600);
        r.String("rewardLabel", f.rewardLabel);
        r.Integer("rewardAmount", f.rewardAmount, 0);
    }
}

RemoteFetchOutcome ParseOutcome(const Reader& r, const std::string& text)
{
    static const std::pair<const char*, RemoteFetchOutcome> names[] = {
        {"success", RemoteFetchOutcome::Success},
        {"failure", RemoteFetchOutcome::Failure},
        {"pending", RemoteFetchOutcome::Pending},
        {"canceled", RemoteFetchOutcome::Canceled},
        {"unknownStatus", RemoteFetchOutcome::UnknownStatus},
    };
    // The match is exact, including case: "Success" is refused.
    for (const auto& [name, outcome] : names) {
        if (text == name) {
            return outcome;
        }
    }
    r.Fail("fetchOutcome", "expected \"success\", \"failure\", \"pending\", \"canceled\" or \"unknownStatus\"");
}

// An empty name stays empty instead of turning into the folder. Normalising works on the text
// alone, so the file need not exist: "../data/v.json" beside "/game/settings" gives
// "/game/data/v.json".
std::string Beside(const std::string& baseFolder, const std::string& file)
{
    if (file.empty() || std::filesystem::path(file).is_absolute() || baseFolder.empty()) {
        return file;
    }
    return (std::filesystem::path(baseFolder) / file).lexically_normal().string();
}

} // namespace

std::string SdkStandInSettings::SettingsFilePath()
{
    if (const char* path = std::getenv(SettingsEnvironment); path != nullptr && *path != '\0') {
        return path;
    }
    return Paths::AssetsFolder() + "/settings/SdkStandIn.json";
}

SdkStandInSettings SdkStandInSettings::FromJson(std::string_view jsonText, const std::string& sourceName,
                                                const std::string& baseFolder)
{
    Json json = Json::parse(jsonText, nullptr, false);
    if (json.is_discarded()) {
        throw FormatException(sourceName + ": not valid JSON");
    }
    Reader root(json, "", sourceName);
    // Filled member by member and returned only at the end, so a throw hands out no half-read
    // settings. Names that are not asked for below are ignored.
    SdkStandInSettings settings;

    Reader ads = root.Child("adMediation");
    AdMediationSettings& m = settings.adMediation;
    ads.Number("initDelay", m.initDelay, 0, LongestDelay);
    ads.Bool("rewardAfterHidden", m.rewardAfterHidden);
    ads.Seed("seed", m.seed);
    ReadFormat(ads.Child("banner"), m.banner, false);
    ReadFormat(ads.Child("interstitial"), m.interstitial, false);
    ReadFormat(ads.Child("rewarded"), m.rewarded, true);
    ReadFormat(ads.Child("appOpen"), m.appOpen, false);

    Reader second = root.Child("appOpenSdk");
    AppOpenSdkSettings& a = settings.appOpenSdk;
    second.Number("initDelay", a.initDelay, 0, LongestDelay);
    second.Number("fillRate", a.fillRate, 0, 1);
    second.Number("loadDelay", a.loadDelay, 0, LongestDelay);
    second.String("failureMessage", a.failureMessage);
    second.String("presentFailureMessage", a.presentFailureMessage);

    Reader remote = root.Child("remoteConfig");
    RemoteConfigSettings& r = settings.remoteConfig;
    remote.String("valuesFile", r.valuesFile);
    r.valuesFile = Beside(baseFolder, r.valuesFile);
    std::string outcome;
    remote.String("fetchOutcome", outcome);
    // An empty text, given or left over from a missing member, keeps the built-in outcome.
    if (!outcome.empty()) {
        r.fetchOutcome = ParseOutcome(remote, outcome);
    }
    remote.Number("fetchDelay", r.fetchDelay, 0, LongestDelay);
    return settings;
}

SdkStandInSettings SdkStandInSettings::Load()
{
    return Load(SettingsFilePath());
}

SdkStandInSettings SdkStandInSettings::Load(const std::string& path)
{
    SdkStandInSettings settings;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("[Sdk] The stand-in settings file " + path +
                     " is missing; the stand-ins use their built-in "
                     "settings");
    } else {
        std::ostringstream text;
        text << file.rdbuf();
        try {
            // The settings file's own folder is the base for a relative values file.
            settings = FromJson(text.str(), path, std::filesystem::path(path).parent_path().string());
        } catch (const FormatException& e) {
            Log::Warning(std::string("[Sdk] ") + e.what() + "; the stand-ins use their built-in settings");
            // One bad member gives up the whole file, including the members that were valid.
            settings = {};
        }
    }
    // This path is taken as given, without being placed beside the settings file.
    if (const char* values = std::getenv(ValuesFileEnvironment); values != nullptr && *values != '\0') {
        settings.remoteConfig.valuesFile = values;
    }
    return settings;
}

} // namespace Engine
