// The target selector: a button for each standing enemy, in a fixed order of the formation slots. A tap locks the
// local player's party onto that enemy (the lock is a field of the player's battle record), a second tap releases it,
// and a long press shows the enemy's card.
#pragma once

#include <map>

#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/ui/ui_base.h"

class MultiPlay_BattleData;
class MultiPlay_BattleCharaData;
class MultiPlay_BattleMemberData;
class MultiPlay_CharaData;

class BattleTargetItem : public UIBase {
public:
    static constexpr const char* kLockOnEffect = "Effect/Particle/Fx_battle_target00";

    void Init(Ref<MultiPlay_BattleMemberData> memberData, const List<Color>& colors);
    void SetDraw(bool enableFlag);
    void DidTap();
    void Delete();
    Routine LockOnSizeChange();
    Ref<MultiPlay_BattleMemberData> Member() const { return m_memberData; }
    Handle<SceneObject> LockOnEffect() const { return m_lockOnObj; }

protected:
    void OnUpdate() override;

private:
    Ref<MultiPlay_BattleData> m_battleData;
    Ref<MultiPlay_CharaData> m_charaData;
    Ref<MultiPlay_BattleCharaData> m_battleCharaData;
    Ref<MultiPlay_BattleMemberData> m_memberData;
    Handle<SceneObject> m_lockOnObj;
};

class BattleTargetManager : public UIBase {
public:
    static constexpr int kBaseWidth = 72;
    static constexpr int kButtonWidth = 53;

    // By formation slot: slots 0 to 4 are named 3, 5, 1, 4, 2, so that the grid shows them as 2, 4, 0, 3, 1.
    static constexpr int m_IconOrderList[5] = {3, 5, 1, 4, 2};

    void Init();
    void Add(Ref<MultiPlay_BattleMemberData> member);
    void SetDraw(bool enableFlag);
    void Delete();
    const OrderedMap<int, Handle<BattleTargetItem>>& Items() const { return cmp; }
    // The button of the standing enemy whose model lies under this point of the screen (render pixels), the nearest
    // one where models overlap.
    Handle<BattleTargetItem> PickAt(Vec2 pixel) const;

    List<Color> casCOLOR = List<Color>::Empty();

protected:
    void OnUpdate() override;

private:
    void MakeButton(const Ref<MultiPlay_BattleMemberData>& member);
    // A tap on an enemy's model does what a tap on its button does.
    void TapModels();

    Ref<MultiPlay_BattleData> m_battleData;
    Handle<SceneObject> m_button;
    OrderedMap<int, Handle<SceneObject>> trans;
    OrderedMap<int, Handle<BattleTargetItem>> cmp;
    std::map<int, Vec2> m_pressedAt;  // by finger, where a touch that may become a tap went down
};
