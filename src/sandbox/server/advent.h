// Advent battles: the boss of an event that stands for a player who has taken its quest, the score of its battle,
// booked once as the season's best, the standings of each season with the catalog's rivals, and the rewards that a
// closed season sends to the present box, once.
#pragma once

#include <optional>

#include "engine/base/date_time.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/social/ranking.h"
#include "game/net/api/battle_api.h"
#include "sandbox/server/account.h"
#include "sandbox/server/catalog.h"

namespace sandbox {

struct Call;
struct EnemyPlace;

// One season of an event's advent ranking, from its first second to its last.
struct AdventSeason {
    Ref<QuestEvent> event;
    int cycle = 0;
    DateTime start;
    DateTime end;

    bool IsOpen() const;
    bool IsClosed() const;
};

// The event whose advent ranking the rankings show: of those that have started, the one that started last.
Ref<QuestEvent> AdventEvent(const Catalog& catalog);
// Null when the event has no such season: before its start, or beyond its end.
std::optional<AdventSeason> SeasonOf(const Catalog& catalog, int cycle);
// The newest season that has begun, running or, once the event is over, its last; 0 for none.
int NewestSeason(const Catalog& catalog);
Ref<RankingMngInfo> SeasonInfo(const AdventSeason& season);

// A row of the standings, and when its score was reached: rivals count as having reached theirs first.
struct AdventEntry {
    Ref<RankingUserData> row;
    Text at;
};
// Best first; equal scores share the better rank and keep the order in which they were reached, then of the ids.
List<Ref<RankingUserData>> Rank(std::vector<AdventEntry> entries);
// The band that holds a rank; null for none.
Ref<RankingRewardInfo> BandOf(const AdventRanking& ranking, int rank);

// Everyone who scored in the season, ranked.
List<Ref<RankingUserData>> AdventStandings(Call& call, const AdventSeason& season);

// Whether an enemy of the field shows for the player: an advent boss only while a season of its event runs and the
// player has taken a quest of that event against it.
bool StandsFor(const Call& call, int enemy);
// The battle of the met place when it holds an advent boss: that boss alone, in the running season; null for any
// other place. Refuses a boss that does not stand for the player.
Ref<OpenBattle> OpenAdventBattle(const Call& call, const EnemyPlace& place, int level, int bt, int dungeon);
// Books an advent battle's score as the season's best and says how it compares. Refuses a score that is missing, for
// another ranking, negative, or late: the season that the battle was started in has closed.
Ref<BattleFinish::HighScore> BookAdventScore(Call& call, const OpenBattle& battle,
                                             const Ref<APIBattleFinish::Request::Score>& score);
// Sends the rewards of every closed season that the player scored in and has not been rewarded for.
void SendAdventRewards(Call& call);

}  // namespace sandbox
