#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace pitfold {
namespace detail {
struct FolderWritesShared {
    std::mutex mutex;
    uint64_t deletions = 0;
};
} // namespace detail

/// Orders the writes that a file handler hands to worker threads against the deletion of its folder: a deletion waits
/// for the write that is under way, and a write that began before it is dropped, so that no file of a deleted save
/// comes back afterwards.
class FolderWrites {
public:
    /// Taken on the main thread when a write is handed to a worker, and carried to it.
    class Ticket {
    public:
        /// On the worker: runs `write`, unless the folder has been deleted since the ticket was taken. Gives whether
        /// it ran.
        template <class Write>
        bool Run(Write&& write) const {
            const std::lock_guard lock(_shared->mutex);
            if (_shared->deletions != _deletions) return false;
            write();
            return true;
        }

    private:
        friend class FolderWrites;
        using Shared = detail::FolderWritesShared;
        Ticket(std::shared_ptr<Shared> shared, uint64_t deletions)
            : _shared(std::move(shared)), _deletions(deletions) {}

        std::shared_ptr<Shared> _shared;
        uint64_t _deletions;
    };

    Ticket Begin() const {
        const std::lock_guard lock(_shared->mutex);
        return Ticket(_shared, _shared->deletions);
    }

    /// On the main thread: runs `deletion` once no write is under way, and drops the writes that are still to come.
    template <class Deletion>
    void Delete(Deletion&& deletion) {
        const std::lock_guard lock(_shared->mutex);
        ++_shared->deletions;
        deletion();
    }

private:
    std::shared_ptr<detail::FolderWritesShared> _shared = std::make_shared<detail::FolderWritesShared>();
};

} // namespace pitfold
