/*
 * Counts up one atomic number, so the first given is 1.
 */
#include "engine/render/Revision.h"

#include <atomic>

namespace pitfold {

uint64_t NextRevision() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

} // namespace pitfold
