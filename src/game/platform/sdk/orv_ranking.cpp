#include "game/platform/sdk/orv_ranking.h"

#include "game/platform/bridge/message_reader.h"
#include "game/platform/sdk/orv_log.h"

List<ORVRanking::Period> ORVRanking::GetPeriods() const {
    return MessageReader(OrvNativeBridge::RankingGet<Text>(2, Index())).Read<List<Period>>();
}

void ORVRanking::QueryScoresByScope(ORVRankingScope scope, Period period, int index, int count,
                                    ORVQueryScoresByScopeCB cb) const {
    if (scope == ORVRankingScope::ORV_RANKINGSCOPE_FRIEND)
        ORVLog::Warn("If you use ORVAmigo, can't load friend scores.");
    Call(4, cb, Index(), scope, period, index, count);
}
