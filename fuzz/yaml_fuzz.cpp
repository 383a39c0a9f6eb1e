// Any text as a content file from a bundle: a YAML document that parses or is refused, a record read from it, and a
// template, which loads or is refused as a load error that names the file and line, and whose copy can be made and
// removed.
#include <string>

#include "engine/animation/clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/yaml.h"
#include "engine/scene/content_source.h"
#include "engine/scene/scene_object.h"
#include "fuzz/fuzz_support.h"
#include "game/assets/version_data.h"
#include "game/scripts/cinema/master_cinema.h"

namespace {

// A refused template is told of as a fault that names its file; any other fault is one of the reader's own.
void ForgetLoadErrors() {
    for (const std::string& fault : Log::TakeFaults())
        if (!fault.starts_with("test.yaml:") && fault.find("test.yaml:") == std::string::npos) Log::Fault(fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const int which = input.Choose(3);
    const std::string text(input.Text());
    if (which == 0) {
        try {
            const Yaml document = Yaml::Parse(text, "test.yaml");
            document.As<VersionData>();
        } catch (const ContentError&) {
        }
    } else if (which == 1) {
        try {
            Yaml::Parse(text, "test.yaml").As<MasterCinema>();
        } catch (const ContentError&) {
        }
    } else {
        {
            MemorySource source(MemorySource::FileMap{{"test.yaml", text}});
            const Handle<SceneObject> loaded = source.LoadTemplate("test");
            if (loaded) DestroyImmediate(Instantiate(loaded));
        }
        ForgetLoadErrors();
    }
    return 0;
}
