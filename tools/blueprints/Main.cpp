// blueprint_pack <tables folder> <archive>: writes every "*.csv" of the folder, under its bare file name
// and in name order, into a new zip archive with fixed entry times, so the same tables give the same bytes.
#include "engine/platform/ZipArchive.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: blueprint_pack <tables folder> <archive.zip>\n";
        return 2;
    }
    try {
        std::vector<std::filesystem::path> tables;
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            if (entry.is_regular_file() && entry.path().extension() == ".csv") {
                tables.push_back(entry.path());
            }
        }
        std::sort(tables.begin(), tables.end());
        std::vector<Engine::ZipEntry> entries;
        for (const auto& table : tables) {
            std::ifstream in(table, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            entries.push_back({table.filename().string(), text.str()});
        }
        const std::string out = argv[2];
        const std::string part = out + ".part";
        Engine::ZipArchive::WriteFile(part, entries);
        std::filesystem::rename(part, out);
        std::cout << "blueprint_pack: wrote " << out << " with " << entries.size() << " tables\n";
    } catch (const std::exception& e) {
        std::cerr << "blueprint_pack: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
