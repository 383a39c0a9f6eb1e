// QuestEventList: the board's page of running events, one banner for each event that has quests in the player's
// list, with its end and a mark for events not opened yet; a tap hands the event back to the board once the page has
// slid away. The opened events are kept on the device.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/date_time.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class Picture;
class UITweenReset;
struct BannerInfo;
struct QuestDetail;

class QuestEventListItem : public Component {
public:
    void Init(int id, std::string texturePath, DateTime limit, bool newMark);
    int EventID() const { return m_iEventID; }
    void OnSelect();

    // "2019年 5月10日 18:05まで" while the limit lies ahead of `now`, else empty.
    static std::string LimitText(DateTime limit, DateTime now);

private:
    Handle<Picture> m_txBanner;
    Handle<Label> m_sLimit;
    Handle<SceneObject> m_goNewMark;
    int m_iEventID = 0;
};

class QuestEventList : public UIListViewBase<QuestEventListItem> {
public:
    static constexpr const char* sKEY_EVENT_NEW = "EVENT_NEW";
    // Where an event without a banner is listed.
    static constexpr int kNoBannerOrder = 99;

    struct EventList {
        int iID = 0;
        DateTime sLimit;
        int dispOrder = 0;
    };

    void Init(Ref<BannerInfo> bannerInfo, Callback<int> onCloseEvent);
    void OnSelect(int select);
    void OnCloseEnd();

    static List<int> GetAlreadyRead();
    static void SaveRead(int id);
    // The events of these quests, by the order of their banners, each with its latest time limit.
    static std::vector<EventList> Events(const List<Ref<QuestDetail>>& quests, const Ref<BannerInfo>& banners);

private:
    Handle<UITweenReset> m_sAnim;
    Callback<int> m_sSelectEvent;
    int m_iSelect = 0;
    Ref<BannerInfo> m_bannerInfo;
};
