#pragma once

#include "engine/scene/ObjectTemplate.h"

#include <memory>
#include <string>

namespace Installers {

// The object template `key` of the asset catalog, loaded at once, for an installer's "from a template" binding.
// InvalidOperationException naming `installer` when there is no asset system or the template does not load: the
// container cannot be built without it.
std::shared_ptr<const Engine::ObjectTemplate> RequireTemplate(const std::string& installer, const std::string& key);

} // namespace Installers
