#pragma once

#include "engine/core/Exceptions.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Utils {

// JSON texts and files as objects of a type that nlohmann-json can read and write (from_json/to_json).
class JsonUtil {
public:
    // FormatException for a text that is not JSON or does not fit T.
    template <class T> static T Convert(const std::string& text)
    {
        try {
            return nlohmann::json::parse(text).get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw Engine::FormatException(std::string("JsonUtil: ") + e.what());
        }
    }

    // The file's object, or a new default T when there is no such file.
    template <class T> static T Load(const std::string& path)
    {
        if (!std::filesystem::exists(path)) {
            return T{};
        }
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) {
            throw Engine::IOException("JsonUtil: cannot read " + path);
        }
        std::ostringstream text;
        text << in.rdbuf();
        return Convert<T>(text.str());
    }

    // Writes the object's JSON to `path`, replacing the file whole (AtomicFile: a process killed meanwhile leaves
    // the old file). IOException when it cannot.
    template <class T> static void Save(const T& data, const std::string& path)
    {
        const std::string failure = Engine::AtomicFile::Write(path, nlohmann::json(data).dump());
        if (!failure.empty()) {
            throw Engine::IOException("JsonUtil: cannot write " + path + " (" + failure + ")");
        }
    }
};

} // namespace Utils
