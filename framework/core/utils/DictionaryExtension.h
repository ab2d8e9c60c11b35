#pragma once

#include "framework/core/utils/TextForm.h"

#include <string>

namespace Kelvane::Scripts::Utilities::Extension {

// Debug texts of dictionaries.
class DictionaryExtension {
public:
    DictionaryExtension() = delete;

    // "{" + the entries joined by "," + "}", each as key "=" value in text form (TextForm; an absent key
    // or value is empty), in the dictionary's enumeration order: "{1=a,2=b}".
    template <class TMap> static std::string ToDebugString(const TMap& dictionary)
    {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : dictionary) {
            if (!first) {
                text += ",";
            }
            first = false;
            text += TextForm::Of(key);
            text += "=";
            text += TextForm::Of(value);
        }
        text += "}";
        return text;
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
