/*
 * Turns a step's text parameters into numbers and flags, falling back on the caller's default when
 * a text does not parse.
 */
#include "game/tutorial/tutorial_data.h"

#include "engine/base/format.h"

namespace Tutorial {

int Data::GetParamInt(int iIndex, int iDefault) const {
    return Parse::Int(GetParam(iIndex)).value_or(iDefault);
}

float Data::GetParamFloat(int iIndex, float fDefault) const {
    return Parse::Float(GetParam(iIndex)).value_or(fDefault);
}

bool Data::GetParamBool(int iIndex, bool bDefault) const {
    // With default true only 0 gives false; with default false only 1 gives true.
    return bDefault ? GetParamInt(iIndex, 1) != 0 : GetParamInt(iIndex, 0) == 1;
}

}  // namespace Tutorial
