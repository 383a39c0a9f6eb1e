// The modes of the party screen.
#pragma once

#include "engine/base/callback.h"

// As a request, eNONE means the previous mode.
enum class EPartyMode { eNONE, eEDIT, eITEM_SET, eTRAINING, eEQUIPMENT };

// How a page that closes asks for the next mode, and names the character that it works on.
using PartyEditRequest = Callback<EPartyMode, int>;
