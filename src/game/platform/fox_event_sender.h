// FoxEventSender: reports the install, the launch and a few milestones to the attribution service. Nothing answers.
#pragma once

struct ProductInfo;

enum class EFoxEventKind { ePURCHASE, eALTERLV5, eALTERLV10, eALTERLV30, eGOTOFRIEND };

namespace FoxEventSender {

void Init();
// Once the server has confirmed the purchase.
void SendPurchaseEvent(const ProductInfo& target);
// Any kind but ePURCHASE.
void SendEvent(EFoxEventKind kind);

}  // namespace FoxEventSender
