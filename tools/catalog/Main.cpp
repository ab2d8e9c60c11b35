// lanternfall_catalog ASSETS_FOLDER [--check]
// Rewrites ASSETS_FOLDER/catalog.json with fresh generated entries; with --check only reports (exit 1) when the
// file is not what it would write.
#include "tools/catalog/CatalogBuilder.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    bool check = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (folder.empty()) {
            folder = argv[i];
        } else {
            // A second folder is an error: clearing the first one sends control to the usage
            // message and exit code 2.
            folder.clear();
            break;
        }
    }
    if (folder.empty()) {
        std::cerr << "usage: lanternfall_catalog ASSETS_FOLDER [--check]\n";
        return 2;
    }
    try {
        CatalogTool::CatalogBuilder builder(folder);
        // Build() reads the note and the hand-kept assets from the file on disk, so it has to
        // finish before the truncating write below.
        std::string wanted = builder.Build();
        // Binary mode keeps the comparison byte for byte. A missing file leaves the text empty,
        // which never equals the wanted text, so it counts as out of date.
        std::ifstream in(builder.CatalogPath(), std::ios::binary);
        std::stringstream current;
        current << in.rdbuf();
        if (check) {
            if (current.str() != wanted) {
                std::cerr << builder.CatalogPath()
                          << " is out of date with the art, audio and resource indexes: run tools/catalog/update.sh\n";
                return 1;
            }
            return 0;
        }
        // An up-to-date file is not touched, so its modification time stays as it was.
        if (current.str() != wanted) {
            std::ofstream(builder.CatalogPath(), std::ios::binary | std::ios::trunc) << wanted;
            std::cout << "wrote " << builder.CatalogPath() << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lanternfall_catalog: " << e.what() << "\n";
        return 1;
    }
}
