/*
 * Picks random tips, and looks up chat phrases, shop categories and treasure lines by scanning
 * their tables.
 */
#include "game/assets/master/master_texts.h"

#include "engine/base/random.h"
#include "game/core/util/ui_define.h"

namespace {

Ref<MasterTips> Draw(const Rows<MasterTips>& tips) {
    return tips.At(Random::Range(0, tips.Count()));
}

}  // namespace

Ref<MasterTips> MasterTipsList::GetLoading() const {
    return Draw(LOADING_LIST);
}

Ref<MasterTips> MasterTipsList::GetBattle() const {
    return Draw(BATTLE_LIST);
}

const Rows<ChatInfo>& MasterChat::FindList(eChatTab tab) {
    Rows<ChatInfo>& phrases = Dic[tab];
    // A null list marks a tab whose rows are not gathered yet. They are kept in Dic, a map, so the
    // returned reference stays valid as other tabs are added.
    if (phrases.IsNull()) phrases = List.FindAll([&](const Ref<ChatInfo>& row) { return row->eTab == tab; });
    return phrases;
}

Ref<MasterShopCategory::Data> MasterShopCategory::Find(int id) const {
    return m_vList.Find([&](const Ref<Data>& row) { return row->iID == id; });
}

Text MasterTreasure::GetContent(int charaID, int kind) const {
    for (const int id : {UIDefine::GetCharaID(charaID), 0}) {
        const auto message = m_vList.Find([&](const Ref<MasterTreasureMessage>& row) { return row->iCharaID == id; });
        // The first row found ends the search: a character with a row of its own gets an empty
        // text for a missing kind, not the line of row 0.
        if (message) return message->vContent.At(kind, "");
    }
    return "";
}
