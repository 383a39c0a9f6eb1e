// The requests that the platform's stand-in does not serve, each with the event that answers it all the same.
#pragma once

#include <string_view>
#include <vector>

namespace sandbox {

struct Refused {
    // For a method that is called by its own name, with the handle as its last argument.
    static constexpr int kNoKey = -1;

    std::string_view method;
    std::vector<int> keys;
    const char* event;
    // What follows the handle: empty values, R for the failure and T for the time.
    const char* layout = "R";
};

// Null when the request has no answer.
const Refused* FindRefused(std::string_view method, int key);

}  // namespace sandbox
