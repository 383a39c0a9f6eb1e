// CharaInfoBarManager: the list of the room's players at the side of the field, the own player first and the others
// by number. The room object refreshes it every frame; a tap on a bar opens that player's profile, and for another
// player the equipment comes from that player's client through the room.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class CharaInfoBar;
class ChildLayout;
class MultiPlay_CharaData;
class PlayerDetailManager;
struct FriendDetail;

class CharaInfoBarManager : public Component {
public:
    enum class eMode { CharaInfo, DungeonInfo, EnumMax };
    // How long each view stays before the bars in a dungeon switch to the other.
    static constexpr std::array<float, 2> sr_fModeDispTime{2.5f, 1.5f};
    // How long another player's client may take to send its equipment.
    static constexpr float kProfileWait = 7.0f;

    static Handle<CharaInfoBarManager> Instance() { return s_Instance; }

    void UpdateList(const OrderedMap<int, Ref<MultiPlay_CharaData>>& charaList);
    void DispDetail(int playerId, int64_t userId);
    // The bar's button, where the field allows it.
    void OnBarDetail(int playerId, int64_t userId);
    // Opens the co-op synthesis that that player hosts.
    void JoinAlchemy(const Ref<MultiPlay_CharaData>& chara);

    int BarCount() const { return static_cast<int>(m_scrBarDic.size()); }
    Handle<CharaInfoBar> Bar(int playerId) const;
    bool IsProfileRequest() const { return static_cast<bool>(m_profileRequest) || m_bOwnProfileRequest; }

    Handle<ChildLayout> m_scrTable;
    Handle<SceneObject> m_goBarPrefab;

protected:
    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Routine RequestOthersProfile(int playerId, int64_t userId, bool saveMoveFlag);
    void RestoreMove(bool saveMoveFlag);
    Handle<SceneObject> WindowRoot() const;

    static inline Handle<CharaInfoBarManager> s_Instance;

    std::map<int, Handle<CharaInfoBar>> m_scrBarDic;
    bool m_bInited = false;
    float m_fWaitTime = 0;
    int m_iModeNow = 0;
    Handle<PlayerDetailManager> m_scrDetailWindow;
    RoutineHandle m_profileRequest;
    bool m_bOwnProfileRequest = false;
};
