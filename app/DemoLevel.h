#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class AssetSystem;
class Transform;
} // namespace Engine

namespace Lanternfall::App {

// The demo's level, built from its level data (the catalog's "demo_level") the way a level builder does: a
// grid of walled cells from the cell template, each showing the walls its flags name, and the level's
// elements from their templates, all under `parent`.
//
//   {"columns": 6, "rows": 8, "cellTemplate": "demo_cell",
//    "cells": ["951393", ...],        // a row a string, top row first; a hex digit a cell: 1 top, 2 right,
//                                     // 4 bottom, 8 left wall
//    "elements": [{"template": "demo_boy", "cell": [0, 7]}, ...]}   // [column, row]
//
// Cells are one unit wide and centred on the parent. Templates are forced loads through the catalog; a
// malformed level or a missing template throws (FormatException, InvalidOperationException).
class DemoLevel {
public:
    static void Build(Engine::AssetSystem& assets, const nlohmann::json& level, Engine::Transform& parent);
};

} // namespace Lanternfall::App
