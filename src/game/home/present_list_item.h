// PresentListItem: one row of the present box.
#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "engine/base/text.h"
#include "engine/scene/component.h"

class Label;
class Picture;
class Sprite;
struct PresentInfo;

class PresentListItem : public Component {
public:
    void Init(Ref<PresentInfo> info);

    int64_t ID() const;
    const Text& ReceiveDate() const;
    bool Select() const { return m_bSelect; }
    void SetSelect(bool select);

private:
    void ShowDates();
    void ShowIcon();

    Handle<Label> m_sName;
    Handle<Label> m_sNum;
    Handle<Picture> m_txIcon;
    // Over the icon of a currency that belongs to one character.
    Handle<Picture> m_txFaceIcon;
    Handle<Picture> m_txCharaIcon;
    Handle<Label> m_sMessage;
    Handle<Label> m_sReceiveDate;
    Handle<Label> m_sTimeLimit;
    Handle<Sprite> m_sSelectMark;

    Ref<PresentInfo> m_sInfo;
    bool m_bSelect = false;
};
