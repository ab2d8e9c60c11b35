/*
 * Reads whole files into memory and turns JSON syntax errors into exceptions that give the source,
 * line and column. The text and binary readers share one template and differ only in the container
 * it fills.
 */
#include "engine/assets/AssetFiles.h"

#include "engine/core/Exceptions.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine::Detail {

namespace {
template <class Container> Container ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int error = errno;
        throw IOException("Cannot read " + path + ": " + (error != 0 ? std::strerror(error) : "cannot open"));
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw IOException("Cannot read " + path + ": read error");
    }
    return data;
}
} // namespace

std::string ReadTextFile(const std::string& path)
{
    return ReadAll<std::string>(path);
}

std::vector<uint8_t> ReadBinaryFile(const std::string& path)
{
    return ReadAll<std::vector<uint8_t>>(path);
}

std::string LineAndColumn(std::string_view text, size_t byte)
{
    // The reader reports the position one past the offending character.
    size_t end = byte > 0 ? byte - 1 : 0;
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonErrorText(const std::exception& e)
{
    std::string what = e.what();
    // Cuts only when the text begins with the library's prefix; other messages pass through whole.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
        what = what.substr(close + 2);
    }
    return what;
}

nlohmann::json ParseJson(std::string_view text, const std::string& sourceName)
{
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw FormatException(sourceName + ": " + LineAndColumn(text, e.byte) +
                              ": malformed JSON: " + JsonErrorText(e));
    }
}

} // namespace Engine::Detail
