// Game_UI_MA_PlayerInfo: the plate over another player's avatar: the name in the player's room colour and the
// ailments of its party.
#pragma once

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

class AbnormalStateIconList;
class Label;
class MultiPlay_CharaData;

class Game_UI_MA_PlayerInfo : public Component {
public:
    enum class eLabel { Name, EnumMax };
    // What a peer calls itself is cut to this many characters.
    static constexpr int kNameLength = 12;

    virtual void SetLabelText(eLabel kind, std::string_view text);
    virtual void SetLabelColor(eLabel kind, Color color);
    virtual bool IsExistLabel(eLabel kind) const;
    void SetPlayer(std::string_view name, Color color);
    // Each state of the party's members once, where it first occurs.
    void SetAbnormalState(const MultiPlay_CharaData& chara);
    static List<int> AbnormalStatesOf(const MultiPlay_CharaData& chara);

    List<Handle<Label>> m_scrLabelArray;
    Handle<AbnormalStateIconList> m_scrAbnormalIcon;

private:
    // The plate's box is what it shows, the name as written and the row of ailments when there is one, so that the
    // plate of a player beside it keeps clear of the name and not of the name's whole field.
    void FitToWhatItShows();
};
