// The small displays of a combatant's details: the card of elements and states that a long press on its gauge or
// target shows, and the icon of an enemy's weak element.
#pragma once

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/ui/ui_base.h"

class LongTapButton;
class MultiPlay_BattleMemberData;
class Sprite;
class UITweenReset;
enum class EElement;

class BattleCharaInfo : public UIBase {
public:
    static constexpr const char* kTemplate = "Game/UI/BattleArea/BA_Chara_Info_Wid_Tween";
    static constexpr int kStateRows = 8;
    static constexpr Color kMinusColor = Color::FromRgb(0xFF4949);
    static constexpr Color kPlusColor = Color::FromRgb(0x6FFFDB);

    void Init(Ref<MultiPlay_BattleMemberData> memberData, Handle<LongTapButton> longButton);
    void OnLongTapStart();
    void GetElementText();
    void GetState();
    void OnLongTapFinished();
    void OnOutFinished();
    void SetDraw(bool enableFlag);
    void Delete();
    Handle<SceneObject> Card() const { return m_longTapObj; }

private:
    Ref<MultiPlay_BattleMemberData> m_memberData;
    Handle<LongTapButton> m_longButton;
    Handle<SceneObject> m_longTapObj;
    Handle<UITweenReset> m_longTapOuttweens;
    List<Handle<SceneObject>> m_ElementObjList = List<Handle<SceneObject>>::Empty();
    List<Handle<SceneObject>> m_StateObjList = List<Handle<SceneObject>>::Empty();
    Handle<SceneObject> m_ElementTempObj;
    Handle<SceneObject> m_StateTempObj;
};

class WeakIcon : public Component {
public:
    Handle<SceneObject> m_goRoot;
    Handle<Sprite> m_sIcon;

    // The element's icon; none hides it.
    void Init(EElement weak);
    // The weak element of the enemy's row; hidden for an enemy without one.
    void Init(int iEnemyId);
    void SetActive(bool active);
};
