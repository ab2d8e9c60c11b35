/*
 * Builds and trims the text of web addresses with plain string work and no shared state.
 * FormEncode relies on EscapeDataString to keep '&' and '=' inside the data apart from its own
 * separators, while ForLog cuts an address down by position without decoding it.
 */
#include "engine/net/HttpUrl.h"

namespace Engine {

std::string HttpUrl::EscapeDataString(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // As a signed char, a byte such as 0xE9 would be negative and give a bad index into Hex;
        // unsigned, it splits into 14 and 9 and becomes "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(Hex[byte >> 4]);
            escaped.push_back(Hex[byte & 0x0F]);
        }
    }
    return escaped;
}

std::string HttpUrl::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least its '=', so the body is empty only before the first pair, even
        // when names are empty.
        if (!body.empty()) {
            body.push_back('&');
        }
        body += EscapeDataString(name);
        body.push_back('=');
        body += EscapeDataString(value);
    }
    return body;
}

std::string HttpUrl::ForLog(std::string_view url)
{
    std::string_view rest = url;
    std::string scheme;
    if (size_t colon = rest.find("://"); colon != std::string_view::npos) {
        scheme = std::string(rest.substr(0, colon + 3));
        rest.remove_prefix(colon + 3);
    }
    // The query and fragment go first, so that a '/' or '@' inside them cannot shift the search
    // for the path or the user part.
    rest = rest.substr(0, rest.find_first_of("?#"));
    size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string text = scheme + std::string(authority) + std::string(path);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters, line breaks among them, are replaced so that an address stays on one
        // log line.
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return text;
}

} // namespace Engine
