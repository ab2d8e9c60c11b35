/*
 * Keeps callbacks under increasing ids in a state that the list owns and its connections only
 * watch through weak pointers. A connection can therefore outlive the list, and its Reset then
 * finds nothing to remove. Invoke walks a copy of the entries and checks each id against the live
 * ones, which lets callbacks subscribe or disconnect while it runs.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks (an engine event). Subscribe returns a Connection that removes the
// callback when it is destroyed or reset. Callbacks run in subscription order; a callback
// added during Invoke runs from the next Invoke, one removed during Invoke is skipped.
template <class... Args> class CallbackList {
    struct State {
        std::vector<std::pair<uint64_t, std::shared_ptr<std::function<void(Args...)>>>> entries;
        // Starts at 1 because 0 marks a connection that holds nothing.
        uint64_t nextId = 1;
    };

public:
    class Connection {
    public:
        Connection() = default;
        // The moved-from connection ends up with id 0 and an empty pointer, so its destructor
        // removes nothing.
        Connection(Connection&& o) noexcept : state(std::move(o.state)), id(o.id) { o.id = 0; }
        Connection& operator=(Connection&& o) noexcept
        {
            if (this != &o) {
                Reset();
                state = std::move(o.state);
                id = o.id;
                o.id = 0;
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Reset(); }
        void Reset()
        {
            if (auto s = state.lock()) {
                std::erase_if(s->entries, [this](const auto& e) { return e.first == id; });
            }
            state.reset();
            id = 0;
        }
        bool IsConnected() const { return id != 0 && !state.expired(); }

    private:
        friend class CallbackList;
        Connection(std::weak_ptr<State> s, uint64_t id) : state(std::move(s)), id(id) {}
        std::weak_ptr<State> state;
        uint64_t id = 0;
    };

    [[nodiscard]] Connection Subscribe(std::function<void(Args...)> callback)
    {
        uint64_t id = state->nextId++;
        state->entries.emplace_back(id, std::make_shared<std::function<void(Args...)>>(std::move(callback)));
        return Connection(state, id);
    }

    void Invoke(Args... args) const
    {
        // The copy shares ownership of the functions, so one that disconnects itself stays alive
        // until its call returns.
        auto snapshot = state->entries;
        for (auto& [id, fn] : snapshot) {
            bool present = false;
            for (auto& e : state->entries) {
                if (e.first == id) {
                    present = true;
                    break;
                }
            }
            // The arguments are passed on without being moved, since later callbacks need them
            // too.
            if (present) {
                (*fn)(args...);
            }
        }
    }

    size_t Count() const { return state->entries.size(); }

private:
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace Engine
