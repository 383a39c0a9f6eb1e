/*
 * Shows a card with a combatant's element values and states while its button is held, and an icon
 * for an enemy's weak element. Init builds the card from a template, hidden, and connects the
 * button. Holding the button refreshes the contents before the card appears; letting go plays a
 * closing tween whose end hides it. Element rows are made once and get new text at each opening,
 * while state rows are destroyed and rebuilt.
 */
#include "game/battle/presentation/battle_chara_info.h"

#include <array>

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/stats.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/long_tap_button.h"

COMPONENT(BattleCharaInfo, UIBase)
COMPONENT(WeakIcon, Component, FIELDS(m_goRoot, m_sIcon))

namespace {

// Ordered by element number, which starts at 1: element 1 reads entry 0.
constexpr std::array<const char*, 6> kElementNames = {"火属性", "水属性", "風属性", "土属性", "光属性", "闇属性"};
constexpr const char* kElementGrid = "01_Attribute/Attribute_Grid";
constexpr const char* kElementRow = "01_Attribute/Attribute_Grid/Attribute_01";
constexpr const char* kStateGrid = "02_StateAbnormal/StateAbnormal_Grid";
constexpr const char* kStateRow = "02_StateAbnormal/StateAbnormal_Grid/StateAbnormale_01";

// Rows are added at run time, so the grid has to be laid out again afterwards. Skipping inactive
// children keeps the hidden template row from taking up a place.
void LayOut(Handle<SceneObject> grid) {
    if (!grid) return;
    if (const Handle<ChildLayout> layout = grid->Get<ChildLayout>()) {
        layout->SetEnabled(true);
        layout->skipInactive = true;
        layout->LayOut();
    }
}

}  // namespace

// --- The card

void BattleCharaInfo::Init(Ref<MultiPlay_BattleMemberData> memberData, Handle<LongTapButton> longButton) {
    m_memberData = memberData;
    m_longButton = longButton;
    m_longTapObj = Resources::Instantiate(kTemplate, Object());
    // Without a card the button is left unconnected, and the other methods return early or pass
    // over the card.
    if (!m_longTapObj) return;
    if (memberData) {
        if (const Handle<Label> name = BattleHud::LabelOf(m_longTapObj, "Name_Lab")) {
            // Markup is turned off so that a name containing markup characters is shown as
            // written.
            name->markup = false;
            name->text = memberData->Name();
        }
    }
    m_ElementTempObj = m_longTapObj->FindChild(kElementRow);
    const Handle<SceneObject> elementGrid = m_longTapObj->FindChild(kElementGrid);
    if (m_ElementTempObj && elementGrid)
        for (int element = 1; element <= 6; ++element) {
            const Handle<SceneObject> row = Instantiate(m_ElementTempObj, elementGrid);
            // The template in the same grid is already "Attribute_01", so element 1 becomes
            // "Attribute_02" and element 6 "Attribute_07".
            row->SetName("Attribute_" + std::to_string(element + 1));
            row->SetActive(true);
            if (const Handle<SceneObject> icon = BattleHud::Find(row, "Icon_Attribute"))
                if (const Handle<Sprite> sprite = icon->Get<Sprite>())
                    sprite->sprite = UIDefine::GetElementIcon(static_cast<EElement>(element));
            BattleHud::SetText(row, "Attribute_Lab", kElementNames[element - 1]);
            const int value = memberData ? memberData->ElementValue(element) : 0;
            if (const Handle<Label> number = BattleHud::LabelOf(row, "Attribute_Num_Lab")) {
                number->text = std::to_string(value);
                // A value of 0 keeps the colour of the template.
                if (value < 0) number->color = kMinusColor;
                if (value > 0) number->color = kPlusColor;
            }
            m_ElementObjList.Add(row);
        }
    m_StateTempObj = m_longTapObj->FindChild(kStateRow);
    // The templates are hidden once the element rows are copied and before the layout runs.
    // GetState still copies the state template later, which is why it switches each copy on.
    if (m_StateTempObj) m_StateTempObj->SetActive(false);
    if (m_ElementTempObj) m_ElementTempObj->SetActive(false);
    LayOut(elementGrid);
    // Tweens of group 1 close the card. Each one found reports its end to OnOutFinished, and the
    // last one found is the one started on release.
    for (const Handle<UITweenReset>& tween : m_longTapObj->GetAllInChildren<UITweenReset>(Inactive::Include))
        if (tween->m_tweenGroup == 1) {
            tween->AddOnFinish({this, &BattleCharaInfo::OnOutFinished});
            m_longTapOuttweens = tween;
        }
    m_longTapObj->SetActive(false);
    if (m_longButton) {
        m_longButton->SetStartDelegate({this, &BattleCharaInfo::OnLongTapStart});
        m_longButton->SetEndDelegate({this, &BattleCharaInfo::OnLongTapFinished});
    }
}

void BattleCharaInfo::OnLongTapStart() {
    if (!m_memberData || !m_longTapObj) return;
    // Both refreshes come before the card is switched on, so it never appears with the values of
    // its previous opening.
    GetElementText();
    GetState();
    m_longTapObj->SetActive(true);
}

void BattleCharaInfo::GetElementText() {
    // Rows were added in element order, so row 0 shows element 1 and row 5 element 6.
    for (int i = 0; i < m_ElementObjList.Count(); ++i)
        BattleHud::SetText(m_ElementObjList[i], "Attribute_Num_Lab", std::to_string(m_memberData->ElementValue(i + 1)));
}

void BattleCharaInfo::GetState() {
    for (const Handle<SceneObject>& row : m_StateObjList)
        if (row) Destroy(row);
    m_StateObjList.Clear();
    // GetStateList refreshes the member's cached list and returns it by reference, so the rows
    // follow the states held at this moment.
    const List<Ref<AbnormalState>>& states = m_memberData->GetStateList();
    if (states.empty()) {
        BattleHud::SetActive(m_longTapObj, "02_StateAbnormal/None_Lab", true);
        return;
    }
    BattleHud::SetActive(m_longTapObj, "02_StateAbnormal/None_Lab", false);
    const Handle<SceneObject> grid = m_longTapObj->FindChild(kStateGrid);
    // At most kStateRows states get a row; one more than that and "Etc_Lab" is shown to mark the
    // rest.
    for (int i = 0; i < states.Count() && i < kStateRows && m_StateTempObj && grid; ++i) {
        const Handle<SceneObject> row = Instantiate(m_StateTempObj, grid);
        row->SetActive(true);
        if (const Handle<Sprite> sprite = row->GetInChildren<Sprite>(Inactive::Include))
            sprite->sprite = states[i]->icon;
        if (const Handle<Label> label = row->GetInChildren<Label>(Inactive::Include)) label->text = states[i]->name;
        m_StateObjList.Add(row);
    }
    if (states.Count() > kStateRows) BattleHud::SetActive(m_longTapObj, "02_StateAbnormal/Etc_Lab", true);
    LayOut(grid);
}

void BattleCharaInfo::OnLongTapFinished() {
    // A release without an open card does nothing, for example after SetDraw has already closed
    // it.
    if (!m_longTapObj || !m_longTapObj->IsActive()) return;
    // With a closing tween the card stays active until OnOutFinished; without one it is hidden
    // immediately.
    if (m_longTapOuttweens)
        m_longTapOuttweens->ResetTweenForward();
    else
        m_longTapObj->SetActive(false);
}

void BattleCharaInfo::OnOutFinished() {
    if (m_longTapObj) m_longTapObj->SetActive(false);
}

// Turning it off also closes an open card at once, without the tween. Turning it on only enables
// the button again.
void BattleCharaInfo::SetDraw(bool enableFlag) {
    if (m_longButton) m_longButton->SetEnabled(enableFlag);
    if (!enableFlag && m_longTapObj) m_longTapObj->SetActive(false);
}

void BattleCharaInfo::Delete() {
    if (m_longTapObj) Destroy(m_longTapObj);
    // The handlers test this handle, so a tap or tween that ends after the deletion finds nothing
    // to act on.
    m_longTapObj = nullptr;
}

// --- The weak element

void WeakIcon::Init(EElement weak) {
    // An enemy without a weak element shows no icon at all, and the sprite is left as it was.
    const bool show = weak != EElement::eNONE;
    SetActive(show);
    if (show && m_sIcon) m_sIcon->sprite = UIDefine::GetElementIcon(weak);
}

void WeakIcon::Init(int iEnemyId) {
    // If the enemy table isn't loaded or has no such id, the icon is hidden.
    const Ref<EnemyInfo> info = MasterData::Enemy ? MasterData::Enemy->Find(iEnemyId) : nullptr;
    if (!info) {
        SetActive(false);
        return;
    }
    Init(info->GetWeakElement());
}

void WeakIcon::SetActive(bool active) {
    (m_goRoot ? m_goRoot : Object())->SetActive(active);
}
