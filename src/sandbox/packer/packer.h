// The packer: turns content/bundles into the files that the asset host serves. content/README.md has the rules.
#pragma once

#include "engine/base/files.h"

namespace sandbox {

struct PackReport {
    int bundles = 0;
    int written = 0;  // files whose bytes changed, version files included
    int removed = 0;
};

// The same content always gives the same bytes. Faulty content throws ContentError before anything is written; a
// failed write throws std::runtime_error.
PackReport Pack(const Files::Path& bundlesFolder, const Files::Path& outFolder);

}  // namespace sandbox
