// Game_UI_Chat_Manager: the online chat.
#pragma once

#include "engine/scene/component.h"

class Game_UI_Chat_Manager : public Component {
public:
    // Who may hide the chat.
    enum class eActiveOrder { Battle, ADV, UI, All };

    // It shows only while every order allows it.
    static void SetActive(bool sw, eActiveOrder order);
    // Whether the chat talks to a shared room.
    static void SetOnline(bool online);
};
