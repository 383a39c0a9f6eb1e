// FilmLibraries: the film libraries are opened at the first film instead of being linked. They bring some 130 shared
// libraries of their own, which every process would otherwise load and bind at its start, though few ever play a film.
// Their functions keep their own names: each is a small stand-in that finds the real one at its first call.
#pragma once

namespace FilmLibraries {

// Opens them, once; false, with the reason logged, where they cannot be opened. Call it before any of their functions.
bool Open();

}  // namespace FilmLibraries
