/*
 * Save copies the live values aside, and DiscardUnsaved copies them back over later changes.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace Engine {

void MemoryPreferenceStore::Save()
{
    ++saveCount;
    saved = Values();
    unsaved = false;
}

void MemoryPreferenceStore::DiscardUnsaved()
{
    MutableValues() = saved;
    unsaved = false;
}

} // namespace Engine
