// Any payload of a room call from another player, the first byte choosing which of the room object's calls, the
// second which player of four sent it: the call decodes and is acted on, or is dropped, and the game goes on.
#include <string>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scene/content_source.h"
#include "fuzz/fuzz_support.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace Store = SyncData_MultiPlay;

namespace {

// The room object, with the players of a full room as this client, player 1, knows them.
Handle<PhotonView_MultiPlay> Room() {
    static MemorySource source(MemorySource::FileMap{{"room.yaml", "{name: Room, PhotonView_MultiPlay: {}}"}});
    static Handle<PhotonView_MultiPlay> room;
    if (!room) {
        Store::Clear();
        Store::m_playerID = 1;
        for (const int id : {1, 2, 3, 4}) Store::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
        room = Instantiate(source.LoadTemplate("room"))->Get<PhotonView_MultiPlay>();
    }
    return room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::BootGame();
    FuzzInput input(data, size);
    const Handle<PhotonView_MultiPlay> room = Room();
    static const std::vector<std::string> calls = [&] {
        std::vector<std::string> names;
        for (const ComponentType* type = ComponentType::Of(*room); type; type = type->Base())
            for (const ComponentMethod& method : type->ownMethods)
                if (method.parameters.size() == 2) names.emplace_back(method.name);
        return names;
    }();
    const std::string& call = calls[input.Choose(static_cast<int>(calls.size()))];
    const int sender = 1 + input.Choose(4);
    const Bytes payload(input.Text());
    Send(room->Object(), call, payload, sender);
    input.Step(2);
    return 0;
}
