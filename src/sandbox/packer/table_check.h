// What the packer demands of the master tables before it lets clients have them.
#pragma once

#include <map>
#include <string>

#include "engine/base/yaml.h"

namespace sandbox {

// `documents` are the YAML files of content/bundles, by path. Throws ContentError, naming file and line, for a missing
// table, an unknown field, a duplicate key or an id that points nowhere.
void CheckMasterTables(const std::map<std::string, Yaml>& documents);

}  // namespace sandbox
