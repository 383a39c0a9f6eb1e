// System_LoadAsync: reads built-in pictures one a frame, without keeping them, and then removes its own object.
#pragma once

#include <string>

#include "engine/scene/component.h"

class System_LoadAsync : public Component {
public:
    // Each picture is `filePath` followed by a name.
    void LoadRequest_Texture(std::string filePath, List<std::string> fileNameList);

private:
    Routine LoadTextures(std::string filePath, List<std::string> names);
};
