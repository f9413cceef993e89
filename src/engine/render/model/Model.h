#pragma once

#include "core/data/Json.h"
#include "engine/render/MeshData.h"

namespace pitfold {

/// Builds the triangles of a model (docs/models.md). Throws `JsonError`, naming `source`, if it is malformed.
MeshData BuildModel(const Json& model, MeshDetail detail, const std::string& source);

/// The text of a model by key, built-in shapes included. The key of a template gives its "model" parameter.
Json ReadModel(const std::string& key);

} // namespace pitfold
