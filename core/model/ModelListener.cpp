/*
 * Shares one do-nothing listener, created on the first call and kept.
 */
#include "model/ModelListener.h"

namespace velt {

ModelListener& NullModelListener() {
    static ModelListener none;
    return none;
}

}  // namespace velt
