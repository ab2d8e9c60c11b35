#pragma once

// Engine-internal: file reading and JSON parsing for the asset system, with errors that name the file.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

// The whole file; IOException naming the path and the reason when it cannot be read. Any thread.
std::string ReadTextFile(const std::string& path);
std::vector<uint8_t> ReadBinaryFile(const std::string& path);

// "line L, column C" of the character at byte offset `byte` (1-based, as the JSON reader reports it).
std::string LineAndColumn(std::string_view text, size_t byte);
// The JSON reader's message without its "[json.exception...] " prefix.
std::string JsonErrorText(const std::exception& e);
// Parses JSON; FormatException "<source>: line L, column C: malformed JSON: ..." on a syntax error.
nlohmann::json ParseJson(std::string_view text, const std::string& sourceName);

} // namespace Engine::Detail
