/*
 * Writes stat and element values into rows of labels and icons. The SetValue overloads differ by
 * argument count, and the shorter ones that take a bonus forward to the longer with a previous
 * value equal to the new total, which hides the comparison. Two helpers shared by both kinds of
 * row show the bonus and the difference, hiding either at zero.
 */
#include "game/equipment/equip_param_item.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/stats.h"

COMPONENT(EquipParamItem, Component, FIELDS(m_sTitle, m_sSubTitle, m_sKindIcon, m_sValue, m_sElementIcon))
COMPONENT(EquipmentParam, EquipParamItem,
          FIELDS(m_sUpColor, m_sDownColor, m_sVariation, m_sUpMark, m_sDownMark, m_sExtraValue))
COMPONENT(EquipmentElementParam, Component,
          FIELDS(m_sName, m_sElementIcon, m_sValue, m_sExValue, m_sDiffValue, m_sUpMark, m_sDownMark))

namespace {

void ShowBonus(Handle<Label> label, int extra) {
    if (!label) return;
    label->Object()->SetActive(extra != 0);
    // The format has parts for positive, negative and zero: 5 reads "+5", -3 reads "-3", and 0 is
    // blank.
    label->text = Format::Number(extra, "+#;-#;");
}

void ShowDifference(Handle<Label> label, int difference, Color color) {
    if (!label) return;
    label->Object()->SetActive(difference != 0);
    // The sign is dropped, as the mark and the colour tell the direction.
    label->text = Format::Number(std::abs(difference));
    label->color = color;
}

}  // namespace

void EquipParamItem::InitKind(EParamKind kind) {
    // The kind needs an entry in the table.
    const UIDefine::EquipParamInfo& info = UIDefine::cvPARAM_INFO.At(kind);
    if (m_sTitle) m_sTitle->text = info.sName;
    if (m_sSubTitle) m_sSubTitle->text = info.sSubName;
    if (m_sKindIcon) m_sKindIcon->sprite = UIDefine::GetStatusIconName(info.iIconID);
    // Clears the number and element that a reused row showed before.
    SetValue(0, 0);
}

void EquipParamItem::Init(EParamKind kind, int now, int element) {
    InitKind(kind);
    SetValue(now, element);
}

void EquipParamItem::SetValue(int now, int element) {
    if (m_sElementIcon) m_sElementIcon->sprite = UIDefine::GetElementIcon(static_cast<EElement>(element));
    if (m_sValue) m_sValue->text = Format::Number(now);
}

void EquipmentParam::SetValue(int now, int extra, int element) {
    SetValue(now + extra, now, extra, element);
}

void EquipmentParam::SetValue(int prev, int now, int extra, int element) {
    SetValue(now, element);
    ShowBonus(m_sExtraValue, extra);
    // For example, prev 130, now 100 and extra 20 give -10: the down mark shows, with "10" in the
    // down colour.
    const int difference = now + extra - prev;
    if (m_sUpMark) m_sUpMark->SetActive(difference > 0);
    if (m_sDownMark) m_sDownMark->SetActive(difference < 0);
    ShowDifference(m_sVariation, difference, difference < 0 ? m_sDownColor : m_sUpColor);
}

void EquipmentElementParam::SetValue(EElement element, int now, int extra) {
    SetValue(element, now + extra, now, extra);
}

void EquipmentElementParam::SetValue(EElement element, int prev, int now, int extra) {
    m_sName->text = UIDefine::GetElementName(element) + "属性";
    m_sElementIcon->sprite = UIDefine::GetElementIcon(element);
    m_sValue->text = Format::Number(now);
    ShowBonus(m_sExValue, extra);
    const int difference = now + extra - prev;
    if (m_sUpMark) m_sUpMark->Object()->SetActive(difference > 0);
    if (m_sDownMark) m_sDownMark->Object()->SetActive(difference < 0);
    const Handle<Sprite> mark = difference < 0 ? m_sDownMark : m_sUpMark;
    // Without a mark sprite the difference takes the colour of the value label.
    ShowDifference(m_sDiffValue, difference, mark ? mark->color : m_sValue->color);
    // Filling the row also shows it, so a caller that wants it hidden must switch it off
    // afterwards.
    Object()->SetActive(true);
}
