// CharaInfoBar: one player's bar in the room's list: a crown for the room's master, the room colour, level and name,
// the leader's HP and small bars for the other members, and for a player in a dungeon its name and floor, which the
// bar alternates with the character view. Tapping it opens the player's profile.
#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class Label;
class MultiPlay_CharaData;
class ProgressBar;
class Sprite;
struct DungeonInfo;

class CharaInfoBarSubHP : public Component {
public:
    void SetValue(float value);

    Handle<ProgressBar> m_scrHpSlider;
};

class CharaInfoBarSubHPList : public UIListViewBase<CharaInfoBarSubHP> {
public:
    void UpdateObject(const Ref<MultiPlay_CharaData>& chara);
};

class CharaInfoBar : public Component {
public:
    enum class eSprite { HostIcon, CharaMark, Base, EnumMax };
    enum class eLabel { Level, Name, DgnName, DgnFloor, EnumMax };
    enum class eButton { Alter, Detail, EnumMax };

    // The base's height by the number of members shown, 1 to 4.
    static constexpr std::array<int, 4> sr_iBaseHeightAry{70, 86, 103, 120};
    static constexpr int kNameLength = 12;

    int PlayerID() const;
    bool IsActive() const;
    bool IsRef() const { return m_bRef; }
    void SetRef(bool ref) { m_bRef = ref; }
    bool IsModeChange() const { return m_bModeChange; }
    const Ref<MultiPlay_CharaData>& Chara() const { return m_clsChara; }

    void UpdateData(const Ref<MultiPlay_CharaData>& chara, bool bForce, int display);
    void ChangeMode(int display, bool bForce);
    void SetLabel(const MultiPlay_CharaData& chara, const Ref<DungeonInfo>& dungeon);
    void SetLabelText(eLabel kind, std::string_view text);
    Handle<Sprite> GetSprite(eSprite kind) const;
    void SetSpriteName(eSprite kind, std::string_view name);
    void SetSpriteActive(eSprite kind, bool active);
    void SetSpriteColor(eSprite kind, Color color);
    void SetSpriteHeight(eSprite kind, int height);
    void SetButtonActive(eButton kind, bool active);
    void OnAlter();
    void OnDetail();

    List<Handle<Sprite>> m_scrSpriteAry;
    List<Handle<Label>> m_scrLabelAry;
    List<Handle<Button>> m_scrButtonAry;
    Handle<ProgressBar> m_scrHpSlider;
    Handle<CharaInfoBarSubHPList> m_scrHpBarList;
    List<Handle<SceneObject>> m_goDispAry;

protected:
    void OnWake() override;

private:
    Ref<MultiPlay_CharaData> m_clsChara;
    bool m_bRef = false;
    bool m_bModeChange = false;
};
