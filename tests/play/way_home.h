// A patient player who wants to get home from wherever the game is: agrees to everything, and backs out of the rest.
#pragma once

#include <string>
#include <vector>

class Player;

// Ends once the launcher has been at hand for a while, and gives the texts of the dialogs met on the way.
// Throws PlayError at a dead end.
std::vector<std::string> FindWayHome(Player& player);
