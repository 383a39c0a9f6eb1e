// The tables that are mostly words: tips, chat phrases, shop categories, treasure lines and NPC talk.
#pragma once

#include <map>

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/hud/chat_info.h"
#include "game/scripts/npc_talk_info.h"

struct MasterTips {
    int iID = 0;
    Text sContent;
    Text sTitle;
    FIELDS(iID, sContent, sTitle)
};

struct MasterTipsList : Asset {
    Rows<MasterTips> LOADING_LIST;
    Rows<MasterTips> BATTLE_LIST;
    FIELDS(LOADING_LIST, BATTLE_LIST)

    // One at random; null when there are none.
    Ref<MasterTips> GetLoading() const;
    Ref<MasterTips> GetBattle() const;
};

struct MasterChat : MasterPlainList<ChatInfo> {
    Ref<ChatInfo> Find(int iId) const { return FindBy(&ChatInfo::iId, iId); }
    const Rows<ChatInfo>& FindList(eChatTab tab);

private:
    std::map<eChatTab, Rows<ChatInfo>> Dic;
};

struct MasterShopCategory : Asset {
    struct Data {
        int iID = 0;
        Text sName;
        int iPrio = 0;
        FIELDS(iID, sName, iPrio)
    };

    Rows<Data> m_vList = Rows<Data>::Empty();
    FIELDS(m_vList)

    Ref<Data> Find(int id) const;
};

struct MasterTreasureMessage {
    int iCharaID = 0;     // 0: for those without lines of their own
    List<Text> vContent;  // one line for each kind of message
    FIELDS(iCharaID, vContent)
};

struct MasterTreasure : Asset {
    Rows<MasterTreasureMessage> m_vList;
    FIELDS(m_vList)

    // Empty when there is no such line.
    Text GetContent(int charaID, int kind) const;
};

struct MasterNPCTalk : MasterPlainList<NPCTalkInfo> {};
