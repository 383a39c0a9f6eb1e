/*
 * Shows granted rewards in a pop-up: Create makes the window, Init adds the rows and brings it in,
 * and OnDecide starts the base class's close, whose end destroys the object.
 */
#include "game/shop/gacha/dialog_gacha_benefits.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "game/items/row/item_bar.h"
#include "game/ui/system_sound.h"

COMPONENT(DialogGachaBenefits, UIWindowBase, FIELDS(m_trItemBarRootGrid), METHODS(OnDecide))

Handle<DialogGachaBenefits> DialogGachaBenefits::Create() {
    return Resources::Instantiate<DialogGachaBenefits>("UI/Dialog/Dialog_PurchaseBenefits");
}

// Rows are only added and none are removed, so a second call on the same dialog would list its
// rewards below the earlier ones.
void DialogGachaBenefits::Init(const List<Ref<PresentInfo>>& rewards) {
    for (const Ref<PresentInfo>& present : rewards) {
        if (!present) continue;
        for (const Ref<PresentItemInfo>& item : present->ITEM)
            if (item) ItemBar::Create(m_trItemBarRootGrid)->Init(item->DF, item->QTY, item->TRT, item->CNT);
        for (const Ref<PresentWealthInfo>& wealth : present->WTH)
            if (wealth) ItemBar::Create(m_trItemBarRootGrid)->Init(static_cast<EWealthKind>(wealth->DF), wealth->CNT);
        for (const Ref<PresentCharaInfo>& chara : present->CHR)
            if (chara) ItemBar::Create(m_trItemBarRootGrid)->InitChara(chara->CHARA_DF);
    }
    // Laid out once, after the last row exists; a root without a Grid is left as it is.
    if (const Handle<Grid> grid = m_trItemBarRootGrid->Get<Grid>()) grid->LayOut();
    Bringin();
}

void DialogGachaBenefits::OnDecide() {
    SystemSound::Play(SystemSound::kPress);
    UIWindowBase::OnClose();
}

void DialogGachaBenefits::OnCloseEnd() {
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}
