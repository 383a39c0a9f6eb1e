// The platform's score rankings; the game's own rankings are server actions. Each operation is one request; the number
// is its function key.
#pragma once

#include "engine/base/ref.h"
#include "game/platform/bridge/orv_base_disposable.h"
#include "game/platform/bridge/orv_native_bridge.h"
#include "game/platform/sdk/orv_result.h"

class ORVScore : public OrvIndexedObject {
public:
    using OrvIndexedObject::OrvIndexedObject;

    double GetScore() const { return OrvNativeBridge::RankingScoreGet<double>(0, Index()); }
    int GetGrade() const { return OrvNativeBridge::RankingScoreGet<int>(1, Index()); }
    int GetChangeGrade() const { return OrvNativeBridge::RankingScoreGet<int>(2, Index()); }
    int64_t GetMemberNo() const { return OrvNativeBridge::RankingScoreGet<int64_t>(3, Index()); }
    Text GetExtraData() const { return OrvNativeBridge::RankingScoreGet<Text>(4, Index()); }
};

class ORVRanking : public OrvIndexedObject {
public:
    enum class ORVRankingPeriod {
        ORV_RANKINGPERIOD_DAILY,
        ORV_RANKINGPERIOD_WEEKLY,
        ORV_RANKINGPERIOD_MONTHLY,
        ORV_RANKINGPERIOD_TOTAL,
    };
    enum class ORVRankingScope { ORV_RANKINGSCOPE_ALL, ORV_RANKINGSCOPE_FRIEND };
    using Period = ORVRankingPeriod;

    struct ORVRankingKey {
        int factor = 0;
        Period period{};

        static ORVRankingKey getRankingKey(int factor, Period period) { return {factor, period}; }
        int getFactor() const { return factor; }
        Period getPeriod() const { return period; }
    };

    ORV_CALLBACK(ORVLoadRankingsCB, List<Ref<ORVRanking>>, int /* repFactor */, Period /* repPeriod */, ORVResult);
    ORV_CALLBACK(ORVLoadRankingCB, Ref<ORVRanking>, ORVResult);
    ORV_CALLBACK(ORVQueryScoresCB, List<Ref<ORVScore>>, ORVResult);
    ORV_CALLBACK(ORVQueryScoresByScopeCB, Ref<ORVScore> /* myScore */, List<Ref<ORVScore>>, ORVResult);
    ORV_CALLBACK(ORVQueryScoresAroundMemberNoCB, List<Ref<ORVScore>>, ORVResult);
    ORV_CALLBACK(ORVReportRankingCB, ORVResult);

    using OrvIndexedObject::OrvIndexedObject;

    // The native half knows the game: gameNo is not sent.
    static void LoadRankings(int gameNo, ORVLoadRankingsCB cb) { Call(0, cb); }
    static void LoadRanking(int gameNo, int factor, ORVLoadRankingCB cb) { Call(1, cb, factor); }
    static void QueryScores(int64_t memberNo, int gameNo, const List<ORVRankingKey>& rankingKeys, ORVQueryScoresCB cb) {
        Call(2, cb, memberNo, rankingKeys.Map(&ORVRankingKey::factor), rankingKeys.Map(&ORVRankingKey::period));
    }
    static void ReportRankingScore(double score, int factor, const Text& extraData, ORVReportRankingCB cb) {
        Call(3, cb, score, factor, extraData);
    }

    int GetFactor() const { return OrvNativeBridge::RankingGet<int>(0, Index()); }
    Text GetName() const { return OrvNativeBridge::RankingGet<Text>(1, Index()); }
    List<Period> GetPeriods() const;
    Text GetUnit() const { return OrvNativeBridge::RankingGet<Text>(3, Index()); }
    DateTime GetResetDate(Period period) const {
        return NativePluginUtil::ParseDate(OrvNativeBridge::RankingGet<Text>(4, Index(), period));
    }

    void QueryScoresByScope(ORVRankingScope scope, Period period, int index, int count,
                            ORVQueryScoresByScopeCB cb) const;
    void QueryPreviousScoresByScope(ORVRankingScope scope, Period period, int index, int count,
                                    ORVQueryScoresByScopeCB cb) const {
        Call(5, cb, Index(), scope, period, index, count);
    }
    void QueryScoresAroundMemberNo(int64_t memberNo, Period period, int upCount, int downCount,
                                   ORVQueryScoresAroundMemberNoCB cb) const {
        Call(6, cb, Index(), memberNo, period, upCount, downCount);
    }
    void QueryPreviousScoresAroundMemberNo(int64_t memberNo, Period period, int upCount, int downCount,
                                           ORVQueryScoresAroundMemberNoCB cb) const {
        Call(7, cb, Index(), memberNo, period, upCount, downCount);
    }
    void QueryScoresByScopeInMembers(const List<int64_t>& memberNos, Period period, int index, int count,
                                     ORVQueryScoresByScopeCB cb) const {
        Call(8, cb, Index(), memberNos, period, index, count);
    }
    void QueryPreviousScoresByScopeInMembers(const List<int64_t>& memberNos, Period period, int index, int count,
                                             ORVQueryScoresByScopeCB cb) const {
        Call(9, cb, Index(), memberNos, period, index, count);
    }

private:
    static constexpr OrvNativeBridge::Call Call = OrvNativeBridge::RankingCall;
};
