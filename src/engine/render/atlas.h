// Sprites by name: the pictures of one folder of the built-in content.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

class Atlas {
public:
    // Atlases live as long as the process.
    static Atlas& Get(std::string_view folder);

    bool Has(std::string_view name);
    // Null for the empty name. An unknown name is reported once and gives the placeholder.
    Ref<Texture> Find(std::string_view name);

private:
    explicit Atlas(std::string_view folder) : m_folder(folder) {}
    const Ref<Texture>& Load(std::string_view name);

    std::string m_folder;
    std::map<std::string, Ref<Texture>, std::less<>> m_sprites;
};
