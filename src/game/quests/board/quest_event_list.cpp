/*
 * Builds the page of event banners from the player's quest list and remembers which events were
 * opened. Quests are grouped by event, each group takes the place of its banner and its latest
 * limit, and one row is filled per group. A tap on a row goes up to the list, which saves the
 * event as read, plays the closing animation and then hands the event to the callback given to
 * Init. The read events live in one comma-separated preference string.
 */
#include "game/quests/board/quest_event_list.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/quest.h"
#include "game/ui/ui_banner.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestEventListItem, Component, FIELDS(m_txBanner, m_sLimit, m_goNewMark), METHODS(OnSelect))
COMPONENT(QuestEventList, UIListView, FIELDS(m_sAnim), METHODS(OnCloseEnd))

namespace {

// The place of the event's banner in the list; -1 when it has none. A banner without attributes matches nothing.
int BannerIndex(const Ref<BannerInfo>& banners, int eventId) {
    if (!banners) return -1;
    return banners->bannerList.FindIndex([eventId](const Ref<ShopBanner>& banner) {
        return banner && banner->ATTRS.Exists([eventId](const Ref<ShopBanner::Attribute>& attribute) {
            return attribute && attribute->TYPE == BannerAttributeType::EVENT && attribute->ID == eventId;
        });
    });
}

}  // namespace

std::string QuestEventListItem::LimitText(DateTime limit, DateTime now) {
    if (limit <= now) return "";
    return fmt::format("{}年{:2}月{:2}日 {:02}:{:02}まで", limit.Year(), limit.Month(), limit.Day(), limit.Hour(),
                       limit.Minute());
}

void QuestEventListItem::Init(int id, std::string texturePath, DateTime limit, bool newMark) {
    m_iEventID = id;
    // An address is loaded as a remote banner; otherwise the picture is found by the event's ID.
    if (Util::IsUrl(texturePath))
        UIBanner::Regist(texturePath, m_txBanner, true, true);
    else
        UIAssetBundleTexture::Regist(UIDefine::GetEventBanner(id), m_txBanner);
    m_goNewMark->SetActive(newMark);
    // Against the server's clock, as every deadline of the quests is.
    m_sLimit->text = LimitText(limit, GameStateManager::Instance()->sServerTime());
}

void QuestEventListItem::OnSelect() {
    if (const Handle<QuestEventList> list = GetInParents<QuestEventList>()) list->OnSelect(m_iEventID);
}

std::vector<QuestEventList::EventList> QuestEventList::Events(const List<Ref<QuestDetail>>& quests,
                                                              const Ref<BannerInfo>& banners) {
    std::vector<EventList> events;
    for (const Ref<QuestDetail>& quest : quests) {
        // An empty entry, a missing table or an unknown quest leaves no master row, and the quest
        // is passed over.
        const Ref<MasterQuestInfo> master = quest && MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        if (!master || master->GROUP != EQuestGroup::Event) continue;
        auto event =
            std::find_if(events.begin(), events.end(), [&](const EventList& e) { return e.iID == master->EVENT; });
        if (event == events.end()) {
            int order = BannerIndex(banners, master->EVENT);
            if (order < 0) {
                order = kNoBannerOrder;
                Log::Warning("banner data not found. eventId: {}", master->EVENT);
            }
            events.push_back({master->EVENT, DateTime{}, order});
            // The push can move the vector's storage, so the iterator is taken again.
            event = events.end() - 1;
        }
        // A limit that does not read as a date is no limit.
        if (quest->TL.empty()) continue;
        // With limits of 10 May and 12 May in one event, its row shows 12 May.
        if (const std::optional<DateTime> limit = DateTime::Parse(quest->TL); limit && *limit > event->sLimit)
            event->sLimit = *limit;
    }
    // Events without a banner share one order value; the stable sort keeps them in the order in
    // which their quests came.
    std::stable_sort(events.begin(), events.end(),
                     [](const EventList& a, const EventList& b) { return a.dispOrder < b.dispOrder; });
    return events;
}

void QuestEventList::Init(Ref<BannerInfo> bannerInfo, Callback<int> onCloseEvent) {
    // A null banner list keeps the one from the previous call.
    if (bannerInfo) m_bannerInfo = std::move(bannerInfo);
    const std::vector<EventList> events = Events(GameStateManager::Instance()->sQuestStatusList, m_bannerInfo);
    const List<int> read = GetAlreadyRead();
    Clear();
    for (const EventList& event : events) {
        const int index = BannerIndex(m_bannerInfo, event.iID);
        const std::string path = index >= 0 ? std::string(m_bannerInfo->bannerList[index]->IMG) : "";
        const Handle<QuestEventListItem> item = GetObject();
        item->Init(event.iID, path, event.sLimit, !read.Contains(event.iID));
        item->Object()->SetName(fmt::format("{:05}", event.iID));
    }
    Reposition();
    if (m_sAnim) {
        // An earlier close may have left OnCloseEnd hooked to this animation; without the reset
        // the opening would run it at its end.
        m_sAnim->ResetOnFinish();
        m_sAnim->ResetTweenForward();
    }
    m_sSelectEvent = std::move(onCloseEvent);
}

void QuestEventList::OnSelect(int select) {
    m_iSelect = select;
    SaveRead(select);
    // Without an animation the close ends at once; the event has been saved by then in both cases.
    if (!m_sAnim) return OnCloseEnd();
    m_sAnim->SetOnFinish({this, &QuestEventList::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
}

void QuestEventList::OnCloseEnd() {
    if (m_sAnim) m_sAnim->ResetOnFinish();
    if (m_sSelectEvent) m_sSelectEvent(m_iSelect);
}

// Pieces that are not numbers are passed over.
List<int> QuestEventList::GetAlreadyRead() {
    List<int> read = List<int>::Empty();
    const std::string value = Preferences::GetString(sKEY_EVENT_NEW);
    size_t start = 0;
    // The bound lets in the empty piece after a trailing comma, which is then skipped. The text
    // "12,x,7," gives the pieces 12, x, 7 and an empty one, and the result is 12 and 7.
    while (start <= value.size()) {
        const size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view piece = std::string_view(value).substr(start, comma - start);
        int id = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The whole piece must be a number: 12a is dropped, since the reading stops before the a.
        if (!piece.empty() && error == std::errc{} && end == piece.data() + piece.size()) read.Add(id);
        start = comma + 1;
    }
    return read;
}

void QuestEventList::SaveRead(int id) {
    // Reading first means that pieces that are not numbers are gone after the save. With 12 and 7
    // stored, adding 9 writes "12,7,9,".
    List<int> read = GetAlreadyRead();
    if (!read.Contains(id)) read.Add(id);
    std::string value;
    for (const int each : read) value += fmt::format("{},", each);
    Preferences::SetString(sKEY_EVENT_NEW, value);
    Preferences::Save();
}
