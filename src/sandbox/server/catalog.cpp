#include "sandbox/server/catalog.h"

#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/yaml.h"

namespace sandbox {

Catalog Catalog::Load() {
    const Files::Path file = Files::ContentFolder() / "sandbox/catalog.yaml";
    const std::optional<std::string> text = Files::Read(file);
    if (!text) throw ContentError(file.string() + ": cannot be read");
    return Yaml::Parse(*text, file.string()).As<Catalog>();
}

bool QuestEvent::IsRunning() const {
    const std::optional<DateTime> start = DateTime::Parse(START), end = DateTime::Parse(END);
    const DateTime now = DateTime::Now();
    return start && end && *start <= now && now <= *end;
}

Ref<QuestEvent> Catalog::RunningEvent(int id) const {
    return events.Find([id](const Ref<QuestEvent>& event) { return event->ID == id && event->IsRunning(); });
}

List<Ref<ShopBanner>> Catalog::Banners(BannerCategory category, const std::string& address) const {
    if (category == BannerCategory::EVENT) {
        List<Ref<ShopBanner>> banners = List<Ref<ShopBanner>>::Empty();
        for (const Ref<QuestEvent>& event : events) {
            if (!event->IsRunning()) continue;
            const auto attribute = MakeRef(ShopBanner::Attribute{BannerAttributeType::EVENT, event->ID});
            banners.Add(MakeRef(ShopBanner{event->IMG, "", {attribute}}));
        }
        return banners;
    }
    if (category == BannerCategory::WORLDMAP) return worldMapBanners;
    if (category != BannerCategory::HOME) return List<Ref<ShopBanner>>::Empty();
    return homeBanners.Map([&](const Ref<ShopBanner>& banner) {
        // A picture named by a path is on the sandbox's web pages, the others in the home's banner bundle.
        const std::string picture = banner->IMG;
        const std::string image = picture.starts_with('/') ? address + picture : picture;
        return MakeRef(ShopBanner{image, address + banner->URL, banner->ATTRS});
    });
}

}  // namespace sandbox
