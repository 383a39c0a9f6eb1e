// The alchemy, forge, respire and trait overwrite messages as the game server writes and reads them: each record's keys
// in the server's order. The sandbox shares these records, so only this table would see a swapped or missing key.
#include <gtest/gtest.h>

#include "game/messages/party/alchemy.h"
#include "game/messages/party/enhancement.h"
#include "game/net/api/alchemy_api.h"
#include "game/net/api/enhancement_api.h"
#include "support/records.h"

namespace {

// These records are sent as arrays without names, so a value means what its position says.
// LevelLimit shows the risk: with MIN_LV and MAX_LV exchanged it would still decode without an
// error, and the limits would simply be the wrong way round. The same goes for BF and AF in
// ForgeResult. Comparing the names in order catches this where a round trip through our own reader
// and writer cannot, since both would share the mistake.
TEST(CraftingMessages, EveryRecordHasTheServersKeysInItsOrder) {
    // Each string holds the field names with one space between them, so an added, removed or moved
    // field changes it. APIAlchemyAlter's request is that of APIAlchemyConfirm with TUTO at the
    // end; a key put anywhere else would shift the ones behind it. CompositeTarget has 16 keys,
    // one more than a one-byte array header can count. A record that gets no row here is not
    // checked, so a new one needs its own.
    const std::pair<std::string, std::string> records[] = {
        {Keys<APIAlchemyConfirm::Request>(), "DF MAT FREE"},
        {Keys<APIAlchemyAlter::Request>(), "DF MAT FREE TUTO"},
        {Keys<RecipeList>(), "RCP"},
        {Keys<RecipeInfo>(), "DF VL NEW NUM GFDT"},
        {Keys<AlchemyConfirm>(), "GET"},
        {Keys<AlchemyConfirm::Item>(), "ID DF QTY TRC EQU"},
        {Keys<AlchemyConfirm::CandidateSkill>(), "DF LW EV LWP"},
        {Keys<AlchemyAlter>(), "GRT RNK_PT"},
        {Keys<APIForgeSummary::Request>(), "CATEG"},
        {Keys<APIForgeSummary::Request::Category>(), "CT"},
        {Keys<APIForgeEnforce::Request>(), "TAR EXP TUTO"},
        {Keys<IdRecord>(), "ID"},
        {Keys<CompositeInfo>(), "MAG"},
        {Keys<CompositeInfoResponse>(), "INFO TAR MAT"},
        {Keys<CompositeTarget>(),
         "ID DF CATEG QTY QUA STT TRT HLD EC PLC NEW QTEXP LV_LIMIT EXP_COEF LV_LIMIT_FORGE_QTY EXP_COEF_FORGE_QTY"},
        {Keys<LevelLimit>(), "MIN_LV MAX_LV"},
        // Unlike an inventory item, a feed gives its kind before its id.
        {Keys<CompositeMaterial>(), "DF ID QTY EXP BRK HLD STT TRT QTEXP PLC"},
        {Keys<RespireResult>(), "GET INFO"},
        {Keys<RespireResult::ResultItem>(), "ID DF QTY TRT"},
        {Keys<RespireResult::ForgeResult>(), "SUC MN BF AF"},
        {Keys<RespireResult::ForgeResultEXP>(), "LV EXP LVCAP LVBRK QTEXP QTY"},
        {Keys<APIRespireSummary::Request>(), "CATEG"},
        {Keys<APIRespireFusion::Request>(), "BASE MAT"},
        {Keys<APIOverwriteExecute::Request>(), "BASE MAT"},
        {Keys<AlchemyOverwritePickTraitResponse>(), "WTH_COSTS ENABLED_TRT"},
        {Keys<AlchemyOverwritePickTraitResponse::WealthAmount>(), "TYPE AMOUNT"},
        {Keys<AlchemyOverwriteExecuteResult>(), "OVERWRITTEN"},
    };
    // A mismatch does not end the loop, and the failure prints both key lists, which shows where
    // they part.
    for (const auto& [ours, servers] : records) EXPECT_EQ(ours, servers);
}

// The sandbox finds its actions by the same class names, so only this table would see a renamed request class or a
// path written by hand.
TEST(CraftingMessages, EachRequestGoesToTheServersActionPath) {
    // The same fourteen actions exist under explore/field and under home, each with its own class,
    // so an action added for one place usually means two rows. The classes ending in Picktrait
    // have a small t while the server's path says PickTrait, so splitting the class name at its
    // capitals does not give the right spelling for them.
    const std::pair<std::string, std::string> paths[] = {
        {ActionPath<APIExploreFieldAlchemyAlter>(), "explore/field/alchemy/Alter"},
        {ActionPath<APIExploreFieldAlchemyConfirm>(), "explore/field/alchemy/Confirm"},
        {ActionPath<APIExploreFieldAlchemyInfo>(), "explore/field/alchemy/Info"},
        {ActionPath<APIExploreFieldAlchemyPicktrait>(), "explore/field/alchemy/PickTrait"},
        {ActionPath<APIExploreFieldAlchemyRecipe>(), "explore/field/alchemy/Recipe"},
        {ActionPath<APIExploreFieldAlchemyOverwriteExecute>(), "explore/field/alchemy/overwrite/Execute"},
        {ActionPath<APIExploreFieldAlchemyOverwritePicktrait>(), "explore/field/alchemy/overwrite/PickTrait"},
        {ActionPath<APIExploreFieldAlchemyOverwriteSummary>(), "explore/field/alchemy/overwrite/Summary"},
        {ActionPath<APIExploreFieldForgeEnforce>(), "explore/field/forge/Enforce"},
        {ActionPath<APIExploreFieldForgeInfo>(), "explore/field/forge/Info"},
        {ActionPath<APIExploreFieldForgeSummary>(), "explore/field/forge/Summary"},
        {ActionPath<APIExploreFieldRespireFusion>(), "explore/field/respire/Fusion"},
        {ActionPath<APIExploreFieldRespireInfo>(), "explore/field/respire/Info"},
        {ActionPath<APIExploreFieldRespireSummary>(), "explore/field/respire/Summary"},
        {ActionPath<APIHomeAlchemyAlter>(), "home/alchemy/Alter"},
        {ActionPath<APIHomeAlchemyConfirm>(), "home/alchemy/Confirm"},
        {ActionPath<APIHomeAlchemyInfo>(), "home/alchemy/Info"},
        {ActionPath<APIHomeAlchemyPicktrait>(), "home/alchemy/PickTrait"},
        {ActionPath<APIHomeAlchemyRecipe>(), "home/alchemy/Recipe"},
        {ActionPath<APIHomeAlchemyOverwriteExecute>(), "home/alchemy/overwrite/Execute"},
        {ActionPath<APIHomeAlchemyOverwritePicktrait>(), "home/alchemy/overwrite/PickTrait"},
        {ActionPath<APIHomeAlchemyOverwriteSummary>(), "home/alchemy/overwrite/Summary"},
        {ActionPath<APIHomeForgeEnforce>(), "home/forge/Enforce"},
        {ActionPath<APIHomeForgeInfo>(), "home/forge/Info"},
        {ActionPath<APIHomeForgeSummary>(), "home/forge/Summary"},
        {ActionPath<APIHomeRespireFusion>(), "home/respire/Fusion"},
        {ActionPath<APIHomeRespireInfo>(), "home/respire/Info"},
        {ActionPath<APIHomeRespireSummary>(), "home/respire/Summary"},
    };
    // The strings are compared exactly, capitals included, so Picktrait in place of PickTrait
    // fails here.
    for (const auto& [ours, servers] : paths) EXPECT_EQ(ours, servers);
}

}  // namespace
