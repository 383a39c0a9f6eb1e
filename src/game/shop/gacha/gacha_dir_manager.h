// GachaDirManager: turns one draw into its presentation, in its own scene. It chooses how each result is staged,
// plays the opening and the single or the multi panel, sends the receipt (which results are broken down into
// materials), may draw again with the next price of the group, and gives back the music it found.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/home/gacha.h"
#include "game/messages/home/gacha_lot.h"
#include "game/shop/gacha/gacha_dir_util.h"

class GachaDir3D;
class GachaDirMulti;
class GachaDirSingle;

class GachaDirManager : public Component {
public:
    static constexpr const char* kScene = "Dir_Gacha";
    static constexpr float kFade = 0.5f;

    // `df` is 0 and `price` and `info` empty when a draw that the home entry handed back is only settled.
    Routine Play(int df, Ref<ShopGachaLotResponse> data, Ref<GachaInfo::SellInfo> price, Ref<GachaInfo::Data> info,
                 bool isAfterDirection);
    Routine Decompose(List<Ref<ShopGachaLot::LotResult>> decomposeList);
    Routine Retry();

    void OnGachaLot(Ref<ShopGachaLotResponse> res);
    void OnDecompose(Ref<ShopGachaDisassembleResponse> res);

    Ref<ShopGachaDisassembleResponse> DisassembleResponse() const { return m_sDisassembleResoponse; }
    // What the receipt said it gave, for `decomposeList` of `lot`.
    static std::string ReceiptMessage(const List<Ref<ShopGachaLot::LotResult>>& lot, int decomposed);

private:
    Handle<GachaDir3D> m_s3DAnim;
    Handle<GachaDirSingle> m_goSingle;
    Handle<GachaDirMulti> m_goMulti;

    int m_iProductID = 0;
    Ref<GachaInfo::Data> m_sInfo;
    Ref<GachaInfo::SellInfo> m_sPrice;
    Ref<ShopGachaLotResponse> m_sResponse;
    Ref<ShopGachaLot> m_sResult;
    List<Ref<ShopGachaDisassemble>> m_asDecomposeResult;
    Ref<ShopGachaDisassembleResponse> m_sDisassembleResoponse;
    bool m_bSending = false;
    bool m_bExit = false;
    bool m_bOnlyDecompose = false;
    bool m_bDialogOpen = false;
};
