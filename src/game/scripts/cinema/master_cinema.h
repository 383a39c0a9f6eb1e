// The stored form of a battle cinema: sections of command lines, each a command number and its arguments.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"
#include "engine/scene/scene_object.h"

struct Clip;
class AudioClip;

enum class eMethodType { None, Main, Call, Task, Include, EnumMax };

// The command words in table order; a command's number is its place in the table plus one.
// clang-format off
enum class ECinemaCommand {
    eMAIN_CIRCLE = 1,
    eCALL_CIRCLE,
    eTASK_CIRCLE,
    eIF_CIRCLE,
    eLOOP_CIRCLE,
    eEND_CIRCLE,
    eANIMECAMERAEND,
    eANIMECAMERASTART,
    eBATTLEACTIONMEMBER,
    eBATTLEACTIONMEMBERWEAPON,
    eBATTLEBG,
    eBATTLEBOSSMEMBER,
    eBATTLECAMERAFOV,
    eBATTLECAMERAREPOSITIONNOW,
    eBATTLECAMERASHAKE,
    eBATTLECAMERAUPDATEOFF,
    eBATTLECAMERAUPDATEON,
    eBATTLECOVEREDMEMBER,
    eBATTLECOVEREDNUM,
    eBATTLECOVERMEMBER,
    eBATTLEDAMAGEPROCESS,
    eBATTLEDAMAGEPROCESSPURSUIT,
    eBATTLEDAMAGERESULT,
    eBATTLEMEMBERDISPOFF,
    eBATTLEMEMBERDISPOFFALL,
    eBATTLEMEMBERDISPON,
    eBATTLEMEMBERDISPONALL,
    eBATTLEMEMBERFACE,
    eBATTLEMEMBERHUDOFF,
    eBATTLEMEMBERHUDOFFALL,
    eBATTLEMEMBERHUDON,
    eBATTLEMEMBERHUDONALL,
    eBATTLEMEMBERIDLE,
    eBATTLEMEMBERIDLEQUEUED,
    eBATTLEMEMBERLOCKOFF,
    eBATTLEMEMBERLOCKOFFALL,
    eBATTLEMEMBERLOCKON,
    eBATTLEMEMBERWEAPONOFF,
    eBATTLEMEMBERWEAPONON,
    eBATTLERECOVERYPROCESS,
    eBATTLEREVIVEPROCESS,
    eBATTLETARGETCOUNT,
    eBATTLETARGETDAMAGE,
    eBATTLETARGETMEMBER,
    eBATTLEUIDISPOFF,
    eBATTLEUIDISPON,
    eBOSSNAME,
    eCALL,
    eCAMERAMOTIONBLUROFF,
    eCAMERAMOTIONBLURON,
    eCINEMAPLAY,
    eDISPLAYOFF,
    eDISPLAYON,
    eEFFECTPLAY,
    eESCAPEENEMY,
    eESCAPEENEMYPROCESS,
    eESCAPEGUEST,
    eFINISH,
    eINCLUDE,
    eJOINENEMY,
    eNORMALATTACK_DAMAGEDELETE,
    eOBJECTADDPOSITION,
    eOBJECTANIMATIONLOAD,
    eOBJECTANIMATIONPLAY,
    eOBJECTANIMATIONWAIT,
    eOBJECTANIMATIONWAITTIME,
    eOBJECTANIMATIONWAITPLAY,
    eOBJECTANIMECAMERALOCK,
    eOBJECTBUSYOFF,
    eOBJECTBUSYON,
    eOBJECTBUSYWAIT,
    eOBJECTCREATE,
    eOBJECTCHILDRENDISPOFF,
    eOBJECTCHILDRENDISPON,
    eOBJECTDISPOFF,
    eOBJECTDISPOFFSCALE,
    eOBJECTDISPON,
    eOBJECTDISPONSCALE,
    eOBJECTFREE,
    eOBJECTLINK,
    eOBJECTLOAD,
    eOBJECTLOOKAT,
    eOBJECTLOOKATLINK,
    eOBJECTLOOKATLOCK,
    eOBJECTMOVETO,
    eOBJECTMOVETOCOVER,
    eOBJECTMOVEWAIT,
    eOBJECTMOVETOZERO,
    eOBJECTPARALLELMOVETO,
    eOBJECTPOSITIONLOCK,
    eOBJECTPOSITIONREMOVE,
    eOBJECTROTATIONTO,
    eOBJECTROTATIONREMOVE,
    ePURSUIT,
    eSEPLAY,
    eSKILLSTART,
    eSTATEICON,
    eSTEAL,
    eSTRATEGYCHANGE,
    eTASK,
    eTIMESCALE,
    eTIMESCALEOFF,
    eTIMESCALEON,
    eUIINFORMATION,
    eUISKILLNAMEENEMYOFF,
    eUISKILLNAMEENEMYON,
    eUISKILLNAMEOFF,
    eUISKILLNAMEON,
    eWAITTIME,
    eBATTLEMULTIDAMAGEPROCESS,
    eISREVIVE,
    eBATTLESPRECOVERYPROCESS,
    eVOICEPLAY,
    eBATTLEMEMBERSHIELDOFF,
    eBATTLEMEMBERSHIELDON,
    eITEMEFFECT,
    eITEMEFFECTCOUNT,
    eCINEMATELOP,
    eBATTLESPDAMAGEPROCESS,
    eEFFECTSERIF,
    eBATTLESTATEDAMAGEPROCESS
};
// clang-format on

constexpr int kCinemaCommandCount = 121;

namespace Cinema {

// One command line. Every argument stays text until the command runs.
struct ValueList {
    ECinemaCommand Command{};  // 0 when the word was not recognised
    List<std::string> ArgList = List<std::string>::Empty();
    FIELDS(Command, ArgList)

    ValueList() = default;
    // array[0] is the word and the rest its arguments. `number`, when 0 or more, is the index of an effect or sound
    // that replaces the written one of ■EffectPlay or ■SEPlay.
    ValueList(const List<std::string>& array, int number);

    int Number() const { return static_cast<int>(Command); }

    int sourceLine = 0;  // in the script it was made from, for what is logged
};

}  // namespace Cinema

// One section: line 0 is its header.
struct Method {
    eMethodType type = eMethodType::None;
    std::string name;
    List<Cinema::ValueList> commandList = List<Cinema::ValueList>::Empty();
    FIELDS(type, name, commandList)

    Method() = default;
    Method(eMethodType type, std::string name) : type(type), name(std::move(name)) {}
};

// One authored cinema. Its content file gives the script as text, with one command line a line, the word and its
// arguments separated by tabs; indentation, empty lines and lines opening with "//" are passed over.
struct MasterCinema {
    bool isLocal = false;
    int df = 0;
    Text script;
    List<Ref<Clip>> animationList = List<Ref<Clip>>::Empty();
    List<Handle<SceneObject>> effectList = List<Handle<SceneObject>>::Empty();
    List<Ref<AudioClip>> SEList = List<Ref<AudioClip>>::Empty();
    FIELDS(isLocal, df, script, animationList, effectList, SEList)

    // The sections, made from the script when first asked for; `path` names the cinema in what is logged.
    const List<Method>& methodList(std::string_view path);
    // Made from a script written elsewhere, such as a test.
    static Ref<MasterCinema> FromScript(std::string_view path, std::string_view script);

private:
    bool m_compiled = false;
    List<Method> m_methods = List<Method>::Empty();
};

namespace CinemaText {

// The command words in table order.
const List<std::string_view>& Keywords();
// The table index of a word, or -1.
int Find(std::string_view word);
// The sections of a script. An unknown word is logged with the path and line and kept as command 0.
List<Method> Compile(std::string_view path, std::string_view script);

}  // namespace CinemaText
