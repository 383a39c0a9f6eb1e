// The lines a character can speak. Battle and system ids are indexes into a voice set.
#pragma once

enum class EBattleVoiceID {
    eBATTLENORMALATTACK,
    eBATTLECRITICALATTACK,
    eBATTLECHANCE,
    eBATTLENORMALDAMAGE,
    eBATTLEBIGDMAGE,
    eBATTLEDEAD,
    eBATTLE2CHAIN,
    eBATTLE3CHAIN,
    eBATTLESKILL,
    eBATTLEUNI,
    eBATTLERECOVER,
    eBATTLESTART,
    eBATTLEJOIN,
    eBATTLEVICTORY,
    eBATTLEITEMUSE,
    eBATTLEATTACKSKILL,
    eBATTLESUPPORTSKILL,
    eBATTLESTART2,
    eBATTLESMALLAPPEAL,
    eBATTLELERGEAPPEAL,
    eBATTLESPECIALSKILL,
};

enum class ESystemVoiceID {
    eLEVELUP,
    eLIMITBREAK,
    eSKILLGET,
    ePOWERUP,
    eQUESTBOARD,
    eQUEST_CLEAR,
    eALTER_COMPLETE,
    eALTER_SUCCESS,
    eRECIPE_DISCOVERY,
    eINTRODUCTION,
    eGREETING,
    eNICE_MEET_YOU,
    eGOODBY,
    eDO_OUT_BEST,
    eREADER,
    eTARU,
    eACADEMY,
    eGET_RARE,
};

// Each of these is a bundle of its own.
enum class EOtherVoice { eTITLE = 1, eCATCHCOPY = 2 };
