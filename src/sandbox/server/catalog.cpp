#include "sandbox/server/catalog.h"

#include "engine/base/files.h"
#include "engine/base/yaml.h"

namespace sandbox {

Catalog Catalog::Load() {
    const Files::Path file = Files::ContentFolder() / "sandbox/catalog.yaml";
    const std::optional<std::string> text = Files::Read(file);
    if (!text) throw ContentError(file.string() + ": cannot be read");
    return Yaml::Parse(*text, file.string()).As<Catalog>();
}

List<Ref<ShopBanner>> Catalog::Banners(BannerCategory category, const std::string& address) const {
    if (category != BannerCategory::HOME) return List<Ref<ShopBanner>>::Empty();
    return homeBanners.Map([&](const Ref<ShopBanner>& banner) {
        return MakeRef(ShopBanner{banner->IMG, address + banner->URL, banner->ATTRS});
    });
}

}  // namespace sandbox
