/*
 * Carries out the handle calls that need more than a forward to the shared operation, among them
 * turning a stored exception into text by rethrowing it.
 */
#include "engine/assets/AssetHandle.h"

namespace Engine {

std::string AnyAssetHandle::ExceptionMessage() const
{
    std::exception_ptr e = Exception();
    if (!e) {
        return "";
    }
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

const std::string& AnyAssetHandle::Key() const
{
    static const std::string none;
    return operation ? operation->Key() : none;
}

void AnyAssetHandle::OnCompleted(std::function<void(const AnyAssetHandle&)> callback) const
{
    RequireValid("OnCompleted");
    // The callback holds a copy of the handle, so the operation lives until it has ended and run
    // its callbacks, even if the caller drops its own handle at once.
    AnyAssetHandle self = *this;
    operation->AddCompletion([self, callback = std::move(callback)] { callback(self); });
}

void AnyAssetHandle::RequireValid(const char* what) const
{
    if (!operation) {
        throw InvalidOperationException(std::string(what) + " on an invalid asset handle");
    }
}

} // namespace Engine
