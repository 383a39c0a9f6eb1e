/*
 * Shows one row per age range, asks for confirmation of the tapped one, registers it with the
 * server and reports the outcome through the callback given to Init. The outcome is held in
 * m_eResult and m_iAgeClass until OnCloseEnd delivers it, so closing the window by any route that
 * ends there answers the caller.
 */
#include "game/shop/product_check_age.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/core/util/util.h"
#include "game/net/api/network_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(ProductCheckAgeItem, Component, FIELDS(m_sAge, m_sContent))
COMPONENT(ProductCheckAge, UIWindowBase, FIELDS(m_sNeverAgain, m_sAgeListGrid, m_vAgeList),
          METHODS(OnSelect, OnSwitchNeverAgain))

namespace {

// An upper age from this value on means an open-ended range, which also selects the unlimited
// purchase text.
constexpr int kNoUpperLimit = 999;

}  // namespace

// For example 0 to 15 gives 満15歳以下, 16 to 19 gives 満16～19歳, and 20 to 999 gives 満20歳以上.
std::string ProductCheckAgeItem::AgeTextOf(const AgeRange& info) {
    if (info.ageLowerLimit < 1) return "満" + std::to_string(info.ageUpperLimit) + "歳以下";
    if (info.ageUpperLimit < kNoUpperLimit)
        return "満" + std::to_string(info.ageLowerLimit) + "～" + std::to_string(info.ageUpperLimit) + "歳";
    return "満" + std::to_string(info.ageLowerLimit) + "歳以上";
}

std::string ProductCheckAgeItem::LimitTextOf(const AgeRange& info) {
    // Decided by the age range, not by purchaseLimit, which is ignored for the open-ended range.
    if (info.ageUpperLimit >= kNoUpperLimit) return "制限なし";
    return Format::Composite("月　{0}円まで", Format::Number(info.purchaseLimit, "N0"));
}

void ProductCheckAgeItem::Init(Ref<AgeRange> info) {
    m_sInfo = std::move(info);
    m_sAge->text = AgeTextOf(*m_sInfo);
    m_sContent->text = LimitTextOf(*m_sInfo);
}

std::string ProductCheckAgeItem::AgeText() const {
    return m_sAge->text;
}

void ProductCheckAge::Init(const List<Ref<ProductCheckAgeItem::AgeRange>>& ageRangeList,
                           Callback<EButtonKind, int> resultEvent) {
    Bringin();
    // Rows are reused between calls: all are hidden first, then as many as needed are shown. With
    // 3 rows and 5 ranges, two more are cloned from row 0, which therefore must exist.
    for (const Handle<ProductCheckAgeItem>& row : m_vAgeList) row->Object()->SetActive(false);
    for (int i = 0; i < ageRangeList.Count(); ++i) {
        if (!m_vAgeList.HasIndex(i))
            m_vAgeList.Add(Util::InstantiateInChildren<ProductCheckAgeItem>(m_vAgeList[0]->Object(), m_sAgeListGrid));
        m_vAgeList[i]->Object()->SetActive(true);
        m_vAgeList[i]->Object()->SetName(fmt::format("{:02}", i));
        m_vAgeList[i]->Init(ageRangeList[i]);
    }
    // Laid out last, once the set of visible rows is final.
    if (const Handle<Grid> grid = m_sAgeListGrid->Get<Grid>()) grid->LayOut();
    m_iAgeClass = 0;
    m_sResult = std::move(resultEvent);
    // Cancel is the answer unless a registration succeeds.
    m_eResult = EButtonKind::eCANCEL;
}

void ProductCheckAge::OnSelect(Handle<ProductCheckAgeItem> target) {
    SystemSound::Play(SystemSound::kPress);
    // Copied now, so the dialog's answer doesn't depend on the row still holding this range.
    const int ageClass = target->Info()->ageClass;
    DialogCommon::CreateYesNODialog(target->AgeText() + "\r\nこの年齢でよろしいですか？",
                                    {this, [this, ageClass](EButtonKind result) {
                                         if (result != EButtonKind::eDECIDE) return;
                                         m_iAgeClass = ageClass;
                                         // The toggle is read on confirmation, not when the row
                                         // was tapped.
                                         NetworkManager::RegisterAge(m_iAgeClass, m_sNeverAgain->Value(),
                                                                     {this, &ProductCheckAge::RegisterResponse});
                                     }});
}

void ProductCheckAge::RegisterResponse(Ref<ResponseDataCommon> res) {
    // A failed registration leaves the window open for another choice. Closing it then reports
    // eCANCEL along with the class last confirmed, so the class counts only with eDECIDE.
    if (res->ERR != 0) return;
    m_eResult = EButtonKind::eDECIDE;
    OnClose();
}

void ProductCheckAge::OnSwitchNeverAgain() {
    SystemSound::Play(SystemSound::kSwitch);
}

void ProductCheckAge::OnCloseEnd() {
    // The caller gets its answer before the base class finishes the closing.
    m_sResult(m_eResult, m_iAgeClass);
    UIWindowBase::OnCloseEnd();
}
