/*
 * Fills one row with a present's title, message, count, dates and pictures. Init stores the record
 * first, because ID, ReceiveDate and the Show methods read it. Selection is a separate step: Init
 * leaves the mark alone, so whoever reuses a row for another present must call SetSelect as well.
 */
#include "game/home/present_list_item.h"

#include "engine/base/date_time.h"
#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/reward.h"

COMPONENT(PresentListItem, Component,
          FIELDS(m_sName, m_sNum, m_txIcon, m_txFaceIcon, m_txCharaIcon, m_sMessage, m_sReceiveDate, m_sTimeLimit,
                 m_sSelectMark))

namespace {

// The currency picture of a wrapped gift.
constexpr int kGiftIcon = 8;

const Color kSelected{4 / 255.f, 1, 192 / 255.f, 1};
const Color kNotSelected{161 / 255.f, 114 / 255.f, 107 / 255.f, 1};

// Only the last trait is named.
std::string TitleOf(const PresentInfo& present) {
    // Overwritten by each item whose skill is found: items with skills A and then B give the title
    // followed by "(B)". A TRT below 1 is not looked up.
    std::string trait;
    for (const Ref<PresentItemInfo>& item : present.ITEM) {
        if (const Ref<ActiveSkill> skill = item->TRT >= 1 ? FindSkill(item->TRT) : nullptr)
            trait = "(" + skill->name + ")";
    }
    return present.TTL + trait;
}

// Characters win: with any in the present, their number is shown and other contents are not
// counted. Otherwise the counts of items and currencies are added up, so items of 2 and 3 give
// "×5". A present with none of the three gets an empty text.
std::string CountOf(const PresentInfo& present) {
    if (!present.CHR.empty()) return fmt::format("×{}", present.CHR.Count());
    int64_t sum = 0;
    for (const Ref<PresentItemInfo>& item : present.ITEM) sum += item->CNT;
    for (const Ref<PresentWealthInfo>& wealth : present.WTH) sum += wealth->CNT;
    if (!present.WTH.empty()) return "×" + Format::Number(sum, "N0");
    return present.ITEM.empty() ? "" : fmt::format("×{}", sum);
}

void Show(Handle<Picture> picture, std::string path) {
    picture->Object()->SetActive(true);
    UIAssetBundleTexture::Regist(std::move(path), picture);
}

}  // namespace

void PresentListItem::Init(Ref<PresentInfo> info) {
    m_sInfo = std::move(info);
    m_sName->text = TitleOf(*m_sInfo);
    m_sMessage->text = m_sInfo->MSG;
    m_sNum->text = CountOf(*m_sInfo);
    ShowDates();
    ShowIcon();
}

int64_t PresentListItem::ID() const {
    return m_sInfo->ID;
}

// Refers into the stored record, so the reference is valid only while this row keeps that record.
const Text& PresentListItem::ReceiveDate() const {
    return m_sInfo->SND;
}

void PresentListItem::SetSelect(bool select) {
    m_bSelect = select;
    m_sSelectMark->color = select ? kSelected : kNotSelected;
}

void PresentListItem::ShowDates() {
    // A date that does not parse leaves its label blank instead of keeping the text of the row's
    // former present.
    const std::optional<DateTime> sent = DateTime::Parse(ReceiveDate());
    m_sReceiveDate->text = sent ? sent->ToString("yyyy年M月d日") : "";
    const std::optional<DateTime> expiry = DateTime::Parse(m_sInfo->EPR);
    // The time left is measured against the server's clock, so a wrong clock on the device does
    // not change it.
    const DateTime now = GameStateManager::Instance()->sServerTime();
    m_sTimeLimit->text = expiry ? "あと" + Util::GetTimeSpanString(*expiry - now) : "";
}

void PresentListItem::ShowIcon() {
    // All three are hidden first, since a reused row may still show pictures that its new present
    // lacks.
    for (const Handle<Picture>& picture : {m_txIcon, m_txFaceIcon, m_txCharaIcon}) picture->Object()->SetActive(false);
    // With several characters the first one stands for all, and no currency picture is shown.
    if (!m_sInfo->CHR.empty()) return Show(m_txCharaIcon, UIDefine::GetFaceIconPath(m_sInfo->CHR[0]->CHARA_DF));

    // ICON 0 and an id without a master record both end in a null wealth, which selects the gift
    // picture below.
    const Ref<MasterWealth> wealth = m_sInfo->ICON != 0 ? MasterData::Wealth->Find(m_sInfo->ICON) : nullptr;
    Show(m_txIcon, UIDefine::GetWealthIconPath(wealth ? wealth->ICON : kGiftIcon));
    if (wealth && wealth->CHARA >= 1) Show(m_txFaceIcon, UIDefine::GetFaceIconPath(wealth->CHARA));
}
