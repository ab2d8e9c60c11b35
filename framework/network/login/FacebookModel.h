/*
 * Maps the Graph answer about the player to plain structs. Each struct lists its JSON names next
 * to its fields in JsonMembers, and the nesting of the structs follows that of the JSON, so the
 * picture's address is found at picture, data, url.
 */
#pragma once

#include <string>

namespace Kelvane::Scripts::Network::Login {

// The Graph "me" answer, as far as the login reads it.
struct FacebookModel {
    struct PictureData {
        int Height = 0;
        bool IsSilhouette = false;
        std::string Url;
        int Width = 0;

        template <class M> static void JsonMembers(M& m)
        {
            m.Member("height", &PictureData::Height)
                .Member("is_silhouette", &PictureData::IsSilhouette)
                .Member("url", &PictureData::Url)
                .Member("width", &PictureData::Width);
        }
    };
    // Needed only because the answer wraps the picture's fields in an object called "data".
    struct PictureModel {
        PictureData Data;

        template <class M> static void JsonMembers(M& m) { m.Member("data", &PictureModel::Data); }
    };

    std::string Id;
    std::string FirstName;
    std::string LastName;
    PictureModel Picture;

    // The names must match the answer's keys exactly; a new field needs an entry here to be read.
    template <class M> static void JsonMembers(M& m)
    {
        m.Member("id", &FacebookModel::Id)
            .Member("first_name", &FacebookModel::FirstName)
            .Member("last_name", &FacebookModel::LastName)
            .Member("picture", &FacebookModel::Picture);
    }
};

} // namespace Kelvane::Scripts::Network::Login
