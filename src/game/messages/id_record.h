// IdRecord: one 64-bit server id (an item instance, a present, a user), the element of most id lists on the wire.
#pragma once

#include "game/net/schema/record.h"

struct IdRecord {
    int64_t ID = 0;
    FIELDS(ID)

    static List<Ref<IdRecord>> ListOf(const List<int64_t>& ids) {
        return ids.Map([](int64_t id) { return MakeRef(IdRecord{id}); });
    }
};
