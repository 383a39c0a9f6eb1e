// DialogFavWarning: stands between the player and any action that would use up items locked as favourites.
//
//   DialogFavWarning::Guard(Object(), materials, {this, &Kiln::Fire});
#pragma once

#include "game/items/list/item_wrap_list.h"
#include "game/ui/button_kind.h"

class DialogFavWarning : public ItemWrapList {
public:
    // Runs `action` at once when none of the items is locked, and otherwise only if the player accepts the warning.
    static void Guard(Handle<SceneObject> root, const Items& consumed, Callback<> action);

    static Handle<DialogFavWarning> Create(Handle<SceneObject> root);
    // Lists whatever it is given.
    void Init(Items inv, Callback<EButtonKind> result);

    void OnOK();
    void OnNG();
    // Reports, once, and destroys the dialog.
    void Close();

private:
    Callback<EButtonKind> m_sResultEvent;
    EButtonKind m_eResult = EButtonKind::eNORMAL;
};
