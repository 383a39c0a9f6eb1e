// The modes of the party screen.
#pragma once

// As a request, eNONE means the previous mode.
enum class EPartyMode { eNONE, eEDIT, eITEM_SET, eTRAINING, eEQUIPMENT };
