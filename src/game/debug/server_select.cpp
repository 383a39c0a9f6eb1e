/*
 * Reads the server addresses from the settings on waking, and shows a button's address as its
 * text.
 */
#include "game/debug/server_select.h"

#include <fmt/format.h>

#include "engine/device/settings.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"

COMPONENT(ServerSelect, Component, FIELDS(m_trRoot, m_goPrefab))
COMPONENT(ServerSelectButton, Component, FIELDS(m_sButton, m_sURL))

void ServerSelect::OnWake() {
    // Settings count from 1: entry 0 reads debug_server_1_url.
    for (size_t i = 0; i < m_asURLList.size(); ++i)
        m_asURLList[i] = Settings::Get(fmt::format("debug_server_{}_url", i + 1));
}

void ServerSelectButton::Init(std::string url) {
    // Uses url before it is moved from.
    if (m_sButton) m_sButton->text = url;
    m_sURL = std::move(url);
}
