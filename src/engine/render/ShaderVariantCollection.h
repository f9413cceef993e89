#pragma once

#include "engine/assets/AssetRef.h"

namespace pitfold {

class Material;

/// Materials whose shaders can be compiled ahead of their first use.
class ShaderVariantCollection : public Asset {
public:
    void Describe(Fields& fields) override;

    int ShaderCount() const { return int(_materials.size()); }
    /// Each is compiled with and without shadows.
    int VariantCount() const { return 2 * ShaderCount(); }
    bool IsWarmedUp() const { return _isWarmedUp; }
    /// Blocks until all are compiled.
    void WarmUp();

private:
    std::vector<AssetRef<Material>> _materials;
    bool _isWarmedUp = false;
};

} // namespace pitfold
