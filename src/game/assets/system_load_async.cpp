/*
 * Starts a coroutine for each request, which yields after every picture so that a long list is
 * spread over many frames.
 */
#include "game/assets/system_load_async.h"

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"

void System_LoadAsync::LoadRequest_Texture(std::string filePath, List<std::string> fileNameList) {
    StartRoutine(LoadTextures(std::move(filePath), std::move(fileNameList)));
}

// Taken by value because the coroutine outlives the call that started it.
Routine System_LoadAsync::LoadTextures(std::string filePath, List<std::string> names) {
    for (const std::string& name : names) {
        if (name.empty()) continue;
        Resources::Load<Texture>(filePath + name);
        co_await NextFrame{};
    }
    Destroy(Object());
}

COMPONENT(System_LoadAsync, Component)
