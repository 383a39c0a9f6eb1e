// The self-signed certificate with which the sandbox serves loopback and the address it listens on. Clients trust it
// through their ca_file setting.
#pragma once

#include <filesystem>
#include <string>

namespace sandbox {

struct Certificate {
    std::filesystem::path file;
    std::filesystem::path keyFile;

    // The one in that folder, made anew if it is not there or does not vouch for the IPv4 address `host`. Throws
    // std::runtime_error.
    static Certificate In(const std::filesystem::path& folder, const std::string& host);
};

}  // namespace sandbox
