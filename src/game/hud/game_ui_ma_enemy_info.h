// Game_UI_MA_EnemyInfo: the plate over a field enemy: its weak element, name, level and boss mark, tinted red when
// the enemy is stronger than the own party's leader.
#pragma once

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

enum class EElement;
class Label;
class Sprite;
class WeakIcon;

class Game_UI_MA_EnemyInfo : public Component {
public:
    enum class eLabel { Lv, Name, EnumMax };
    static constexpr const char* c_strLavelHead = "Lv";

    virtual void SetLabelText(eLabel kind, std::string_view text);
    virtual bool IsExistLabel(eLabel kind) const;
    void SetEnemy(std::string_view strName, int iLevel, bool boss, EElement weak);
    void ChangeColor(Color color);

    List<Handle<Label>> m_scrLabelArray;
    Handle<Sprite> m_sBossMark;
    Handle<WeakIcon> m_sWeak;
};
