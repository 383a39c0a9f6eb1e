/*
 * Gives each character of the text a cloned label and turns it about the object's origin. The
 * labels are pooled: a longer text adds clones, and a shorter one hides the surplus.
 */
#include "game/ui/widgets/ui_curve_label.h"

#include "engine/base/unicode.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/core/util/util.h"

COMPONENT(UICurveLabel, Component, FIELDS(m_sOrgFont, m_fAngle, m_fDistance, m_sText, m_vsLabel))

void UICurveLabel::SetText(std::string_view text) {
    m_sText = text;
    Calc();
}

void UICurveLabel::Calc() {
    const std::u32string characters = Unicode::Decode(m_sText);
    const int count = static_cast<int>(characters.size());
    // Drops empty handles, which the loop below would dereference.
    m_vsLabel.RemoveAll([](const Handle<Label>& label) { return !label; });
    m_sOrgFont->Object()->SetActive(false);
    while (m_vsLabel.Count() < count) m_vsLabel.Add(Util::InstantiateInChildren<Label>(m_sOrgFont->Object(), Object()));

    for (int i = 0; i < m_vsLabel.Count(); ++i) {
        Label& label = *m_vsLabel[i];
        SceneObject& object = *label.Object();
        object.SetActive(i < count);
        if (i >= count) continue;
        // Centres the arch on the object: three characters at 20 degrees get turns of 20, 0 and
        // -20.
        const Quat turn = Math::AngleAxis(m_fAngle * ((count - 1) / 2.0f - i), Math::kForward);
        object.SetLocalPosition(turn * Vec3(0, m_fDistance, 0));
        object.SetRotation(turn);
        label.text = Unicode::Encode(characters.substr(i, 1));
        object.SetName(label.text);
    }
}
