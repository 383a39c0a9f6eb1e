// The self-signed certificate with which the sandbox serves loopback. Clients trust it through their ca_file setting.
#pragma once

#include <filesystem>

namespace sandbox {

struct Certificate {
    std::filesystem::path file;
    std::filesystem::path keyFile;

    // The one in that folder, made if it is not there. Throws std::runtime_error.
    static Certificate In(const std::filesystem::path& folder);
};

}  // namespace sandbox
