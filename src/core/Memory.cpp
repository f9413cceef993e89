#include "core/Memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pitfold {

void Memory::ReturnFreed() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace pitfold
