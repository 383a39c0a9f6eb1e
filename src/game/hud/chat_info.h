// ChatInfo: a set phrase or a stamp of the chat table.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/text.h"

NAMED_ENUM(eChatTab, Useful, Communication, Field, Battle, Stamp, Log, EnumMax)

struct ChatInfo {
    int iId = 0;
    eChatTab eTab{};
    Text strMessage;
    int iStampId = 0;
    FIELDS(iId, eTab, strMessage, iStampId)
};
