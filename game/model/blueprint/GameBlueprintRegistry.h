#pragma once

namespace BlueprintLocal {

// Enters the game's ten table classes in the readers' table registry and in the family of table classes
// (TypeFamily<IGenericBlueprintReader>), so the table installer binds them and the table load reads them.
class GameBlueprintRegistry {
public:
    GameBlueprintRegistry() = delete;

    // Registers every game table (again is harmless), in this order: classic levels, bonus levels,
    // decorations, themes, pencil colours, theme referents, modes, daily rewards, line renders and the
    // parameter sheet.
    static void RegisterAll();
};

} // namespace BlueprintLocal
