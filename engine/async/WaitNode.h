#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::Detail {

class TaskPromiseBase;
class TaskStateBase;

// One waiting task's place in a scheduler queue: an intrusive, doubly linked node that lives inside the
// awaiter, hence inside the waiting coroutine's frame. Destroying the frame unlinks it, so a canceled or
// destroyed task can never be resumed from a queue. Main thread only.
class WaitNode {
public:
    WaitNode() = default;
    // A copied or moved node starts unlinked; awaiters are moved into place before they register.
    WaitNode(const WaitNode&) noexcept {}
    WaitNode(WaitNode&&) noexcept {}
    WaitNode& operator=(const WaitNode&) = delete;
    WaitNode& operator=(WaitNode&&) = delete;
    ~WaitNode() { Unlink(); }

    bool IsLinked() const { return next != nullptr; }
    void Unlink() noexcept
    {
        if (next != nullptr) {
            prev->next = next;
            next->prev = prev;
            prev = next = nullptr;
        }
    }

    TaskPromiseBase* promise = nullptr;
    // For a task awaiting another task's outcome: the awaited state.
    TaskStateBase* state = nullptr;
    // The frame loop's frame index when the node was queued.
    uint64_t frame = 0;

private:
    friend class WaitList;
    WaitNode* prev = nullptr;
    WaitNode* next = nullptr;
};

// A circular list of wait nodes around a sentinel; O(1) append, pop and self-removal.
class WaitList {
public:
    WaitList() { head.prev = head.next = &head; }
    ~WaitList()
    {
        while (!Empty()) {
            PopFront();
        }
        head.prev = head.next = nullptr;
    }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;

    bool Empty() const { return head.next == &head; }
    void PushBack(WaitNode& node) noexcept
    {
        node.Unlink();
        node.prev = head.prev;
        node.next = &head;
        head.prev->next = &node;
        head.prev = &node;
    }
    WaitNode* PopFront() noexcept
    {
        if (Empty()) {
            return nullptr;
        }
        WaitNode* node = head.next;
        node->Unlink();
        return node;
    }
    WaitNode* First() { return head.next == &head ? nullptr : head.next; }
    WaitNode* After(WaitNode* node) { return node->next == &head ? nullptr : node->next; }
    std::size_t Size() const
    {
        std::size_t n = 0;
        for (const WaitNode* node = head.next; node != &head; node = node->next) {
            ++n;
        }
        return n;
    }

private:
    WaitNode head;
};

} // namespace Engine::Detail
