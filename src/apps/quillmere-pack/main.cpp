// quillmere-pack CONTENT OUT: packs CONTENT/bundles into the folder that the asset host serves, and makes the films of
// CONTENT/films beside them.
#include <fmt/format.h>

#include <cstdio>
#include <exception>

#include "engine/base/log.h"
#include "sandbox/packer/film_maker.h"
#include "sandbox/packer/packer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: quillmere-pack CONTENT OUT\n");
        return 2;
    }
    Log::SetEnabled(false);
    const Files::Path bundles = Files::Path(argv[1]) / "bundles";
    try {
        const sandbox::PackReport report = sandbox::Pack(bundles, argv[2]);
        const int films = sandbox::MakeFilms(Files::Path(argv[1]) / "films", argv[2]);
        fmt::print("{} bundles; {} files written, {} removed; {} films written\n", report.bundles, report.written,
                   report.removed, films);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "Cannot pack {}:\n{}\n", bundles.string(), error.what());
        return 1;
    }
}
