/*
 * Puts the platform layer's process-wide state back to its defaults around each test and gives the
 * test its own temporary folder, with a scope guard for environment variables. The reset runs both
 * before and after the test, because the engine classes hold static state that would otherwise
 * leak from one test to the next.
 */
#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

// Every platform test starts from the defaults, in a private temporary folder.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        // mkdtemp writes the generated name into its argument, so this must be a local array, not
        // a pointer to a literal.
        char pattern[] = "/tmp/lf-platform-XXXXXX";
        temp = ::mkdtemp(pattern);
    }
    void TearDown() override
    {
        Reset();
        std::filesystem::remove_all(temp);
    }
    static void Reset()
    {
        Engine::Application::RemoveSignalHandlers();
        Engine::Application::ResetForTests();
        Engine::Device::ResetForTests();
        Engine::Paths::ResetForTests();
        Engine::Reachability::SetOverride(std::nullopt);
        Engine::Reachability::SetSchedule({});
        Engine::UrlOpener::SetSpawner({});
    }

    std::filesystem::path temp;
};

// Sets an environment variable for one scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied at once, because a later setenv or unsetenv can invalidate the pointer getenv
            // returned.
            previous = old;
        }
        // A null value removes the variable for the scope.
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name;
    // Empty when the variable was unset, which differs from being set to empty text.
    std::optional<std::string> previous;
};
