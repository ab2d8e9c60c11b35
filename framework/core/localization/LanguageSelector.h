#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::Localization {

// The translation tables of the localization service and the language they are read in. The tables are a JSON
// asset of the catalog (key "Localization"), one object of terms per language:
//   { "English": { "Are you sure?": "Are you sure?", "!!FONT_SETTING": "DejaVuSans" } }
// A language chosen with SetLanguage takes effect with ApplyLanguage. Main thread only.
class LanguageSelector {
public:
    static constexpr const char* TablesKey = "Localization";

    // FormatException naming `sourceName` and the language when the document has another shape.
    LanguageSelector(const nlohmann::json& tables, const std::string& sourceName);

    // The language to apply next.
    void SetLanguage(std::string language) { selected = std::move(language); }
    const std::string& SelectedLanguage() const { return selected; }
    // Makes the selected language the one translations come from; a language without a table is a warning,
    // and then no term has a translation until another language is applied.
    void ApplyLanguage();
    const std::string& AppliedLanguage() const { return applied; }

    // The translation of `term` in the applied language (right-to-left scripts need no fixing in the tables
    // the game ships), or nullopt.
    std::optional<std::string> Translate(std::string_view term) const;

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> languages;
    std::string selected;
    std::string applied;
    const std::map<std::string, std::string, std::less<>>* table = nullptr;
};

} // namespace Kelvane::Scripts::Localization
