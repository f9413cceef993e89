/*
 * Compiles the shaders of a described list of materials, in the order listed. The flag is reported
 * but not tested, so calling `WarmUp` again goes through the whole list once more.
 */
#include "engine/render/ShaderVariantCollection.h"

#include "engine/render/Material.h"
#include "engine/render/gl/FramePainter.h"

namespace pitfold {

REGISTER_TYPE(ShaderVariantCollection);

void ShaderVariantCollection::Describe(Fields& fields) {
    fields("materials", _materials);
}

void ShaderVariantCollection::WarmUp() {
    for (const AssetRef<Material>& material : _materials)
        FramePainter::CompileShaders(*material);
    _isWarmedUp = true;
}

} // namespace pitfold
