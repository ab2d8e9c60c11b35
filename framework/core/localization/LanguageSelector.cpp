/*
 * Builds one term table per language from a JSON document and looks terms up in the applied one.
 * The constructor fills `languages`; SetLanguage only records a name, and ApplyLanguage points
 * `table` at that language's entry, which Translate then reads.
 */
#include "framework/core/localization/LanguageSelector.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Kelvane::Scripts::Localization {

LanguageSelector::LanguageSelector(const nlohmann::json& tables, const std::string& sourceName)
{
    if (!tables.is_object()) {
        throw Engine::FormatException(sourceName + ": expected an object of languages");
    }
    for (const auto& [language, terms] : tables.items()) {
        // Skipped ahead of the shape check, so "note" may hold any JSON value and never becomes a
        // language.
        if (language == "note") {
            continue;
        }
        if (!terms.is_object()) {
            throw Engine::FormatException(sourceName + ": " + language + ": expected an object of terms");
        }
        auto& table = languages[language];
        for (const auto& [term, text] : terms.items()) {
            if (!text.is_string()) {
                throw Engine::FormatException(sourceName + ": " + language + "." + term + ": expected a text");
            }
            table.emplace(term, text.get<std::string>());
        }
    }
}

void LanguageSelector::ApplyLanguage()
{
    applied = selected;
    auto it = languages.find(applied);
    if (it == languages.end()) {
        Engine::Log::Warning("[Localization] No translation table for the language '" + applied + "'");
        table = nullptr;
        return;
    }
    // Points into the map itself. No method adds or removes a language after construction, so the
    // pointer stays good until the next ApplyLanguage.
    table = &it->second;
}

std::optional<std::string> LanguageSelector::Translate(std::string_view term) const
{
    if (table == nullptr) {
        return std::nullopt;
    }
    auto it = table->find(term);
    if (it == table->end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace Kelvane::Scripts::Localization
