// The currency table. A row's DF is its EWealthKind.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"

struct MasterWealth : MasterRecordDFBase {
    Text NAME;
    Text DESC;
    int ICON = 0;
    int CHARA = 0;
    int SORT = 0;
    int CATEG = 0;
    DERIVED_FIELDS(MasterRecordDFBase, NAME, DESC, ICON, CHARA, SORT, CATEG)
};

struct MasterWealthList : MasterListBase<MasterWealth> {};
