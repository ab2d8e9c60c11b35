#pragma once

namespace Kelvane::Scripts::Network {

// Every response record: read from the answer's JSON by its declared member names (JsonMembers), missing
// members keeping their defaults.
class IHttpResponseData {
public:
    virtual ~IHttpResponseData() = default;
};

} // namespace Kelvane::Scripts::Network
