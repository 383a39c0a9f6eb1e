// The chat's speech balloons: Game_UI_Chat_Baloon_Base holds the labels and sprites of anything drawn as a balloon
// (the balloons over speakers and the log's entries), with the sizes that a text or a stamp gives it;
// Game_UI_Chat_Chara_Baloon is the balloon over a speaker, with its arrow towards them and its name tag.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "game/ui/ngui_wrapper_tween.h"

class Label;
class Sprite;
namespace SyncData_MultiPlay {
struct ChatLine;
}
using MultiPlay_ChatData = SyncData_MultiPlay::ChatLine;

class Game_UI_Chat_Baloon_Base : public Component {
public:
    virtual int c_iBaloonWidth_Char_PerEm() const { return 1; }
    virtual int c_iBaloonWidth_Char_PerHalf() const { return 1; }
    virtual int c_iBaloonWidth_Char_Origin() const { return 1; }
    virtual int c_iBaloonHeight_Char() const { return 1; }
    virtual int c_iBaloonWidth_Stamp() const { return 1; }
    virtual int c_iBaloonHeight_Stamp() const { return 1; }
    virtual int c_iBaloonWidthOffset() const { return 1; }
    virtual int c_iBaloonHeightOffset() const { return 1; }

    void SetLabelText(int index, const std::string& text);
    void SetLabelActive(int index, bool active);
    bool IsExistLabel(int index) const;
    void SetSprite(int index, const std::string& name, bool bStamp);
    void SetSpriteSize_Phrase(int index, const std::string& phrase);
    void SetSpriteSize_Stamp(int index);
    void SetSpriteSize(int index, float width, float height);
    void SetSpriteColor(int index, Color color);
    static void SetSpriteColor(Handle<Sprite> sprite, Color color);
    void SetSpriteActive(int index, bool active);
    Vec2 GetSpriteSize(int index) const;
    bool IsExistSprite(int index) const;
    Handle<Label> GetLabel(int index) const { return IsExistLabel(index) ? m_scrLabelArray[index] : nullptr; }
    // Sizes a sprite around a label: the text's box plus the margins.
    void FitSpriteToLabel(int sprite, int label);

    List<Handle<Label>> m_scrLabelArray = List<Handle<Label>>::Empty();
    List<Handle<Sprite>> m_scrSpriteArray = List<Handle<Sprite>>::Empty();
};

class Game_UI_Chat_Chara_Baloon : public Game_UI_Chat_Baloon_Base {
public:
    enum class eLabel { Remark, Name };
    enum class eSprite { Stamp, BaloonSquare, BaloonArrow, RemarkerMark };
    // The tween group of each arrow's way in and out: Up, Down, Right, Left.
    static constexpr std::array<int, 4> kArrowGroups{1, 2, 4, 3};
    static constexpr int c_iBaloonArrowSize = 25;
    static constexpr int cs_iDispTextCount = 12;

    int c_iBaloonWidth_Char_PerEm() const override { return 23; }
    int c_iBaloonWidth_Char_PerHalf() const override { return 13; }
    int c_iBaloonWidth_Char_Origin() const override { return 68; }
    int c_iBaloonHeight_Char() const override { return 70; }
    int c_iBaloonWidth_Stamp() const override { return 145; }
    int c_iBaloonHeight_Stamp() const override { return 145; }
    int c_iBaloonWidthOffset() const override { return 68; }
    int c_iBaloonHeightOffset() const override { return 46; }

    // The first twelve characters, and "..." after a longer text.
    static std::string DispText(const std::string& text);

    void SetChatData(const MultiPlay_ChatData& data);
    // An arrow outside 0..3 hides them all.
    void SetArrow(int arrow, bool bStartTween);
    // Moves the body along the edge that the tail stands on, so that the tail still points at the speaker where the
    // body has to give way to the screen's edge.
    void SlideBody(Vec3 slide);
    void SetRemarkerUI(bool shown);
    Vec2 GetBaloonSize() const { return m_v2BaloonSize; }
    void Remove(bool bSoon);
    int Arrow() const { return m_eArrow; }
    int PlayerId() const { return m_iPlayerId; }

    List<Handle<Sprite>> m_scrBaloonArrowArray = List<Handle<Sprite>>::Empty();
    Handle<SceneObject> m_goOffsetObj;
    Handle<SceneObject> m_goTweenObj;
    Handle<SceneObject> m_goNameRoot;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void PlaceName(Vec3 body);
    Vec3 BodyBesideTheTail(int arrow) const;

    std::array<NGUI_Wrapper_Tween, 4> m_clsTweenWrapper;
    bool m_bDismissTween = false;
    int m_eArrow = 1;
    Vec2 m_v2BaloonSize{0};
    Vec3 m_v3Slide{0};
    int m_iPlayerId = -1;
    Vec3 m_v3NameAt{0};
};
