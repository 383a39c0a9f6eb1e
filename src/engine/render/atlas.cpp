/*
 * Keeps a table of sprites for each folder and fills it on demand: a name goes to the resources at
 * its first lookup, and the result is kept, a failed one too.
 */
#include "engine/render/atlas.h"

#include "engine/base/log.h"
#include "engine/scene/resources.h"

Atlas& Atlas::Get(std::string_view folder) {
    static std::map<std::string, Atlas, std::less<>> atlases;
    auto found = atlases.find(folder);
    // Map entries stay put as others are added, so references given out earlier still hold.
    if (found == atlases.end()) found = atlases.emplace(folder, Atlas(folder)).first;
    return found->second;
}

bool Atlas::Has(std::string_view name) {
    return static_cast<bool>(Load(name));
}

Ref<Texture> Atlas::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (const Ref<Texture>& sprite = Load(name)) return sprite;
    Log::Problem(fmt::format("Missing sprite: {}/{}", m_folder, name));
    return Texture::Placeholder();
}

const Ref<Texture>& Atlas::Load(std::string_view name) {
    auto found = m_sprites.find(name);
    if (found == m_sprites.end()) {
        found = m_sprites.emplace(name, Resources::Load<Texture>(fmt::format("{}/{}", m_folder, name))).first;
    }
    return found->second;
}
