// Makes the films that the asset host serves beside the bundles, from a script of pictures and a note list: each
// shot shows one picture, moving from one framing to another, and fades in and out. The same script always gives the
// same bytes.
//
//   # content/films/opening.yaml, served as Common/opening.mp4
//   size: [568, 320]
//   music: opening.notes
//   shots:
//     - {picture: opening_lake.svg, seconds: 3, zoom: [1, 1.25], pan: [[0, 0], [0.1, 0]]}
#pragma once

#include "engine/base/files.h"

namespace sandbox {

// Every script in the folder becomes an MP4 file of its name in `outFolder`, written only when its bytes changed, and
// a film in `outFolder` whose script has gone is removed. Returns the number written. A faulty script throws
// ContentError; a failed write throws std::runtime_error.
int MakeFilms(const Files::Path& filmFolder, const Files::Path& outFolder);

}  // namespace sandbox
