#pragma once

#include "engine/assets/AssetRef.h"

namespace pitfold {

class Sprite;

/// Ready-made pictures of experience values.
class XpTextLookupModel final : public Asset {
public:
    struct XpSpriteEntry {
        void Describe(Fields& fields);

        int Value = 0;
        AssetRef<pitfold::Sprite> Sprite;
    };

    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    const std::vector<XpSpriteEntry>& Entries() const { return _entries; }
    /// False, with a warning, when the caller has to write the number itself.
    bool GetSprite(int value, AssetRef<Sprite>& sprite) const;
    /// The same without the warning, for a number that the table is not meant to hold, such as a sum.
    bool FindSprite(int value, AssetRef<Sprite>& sprite) const;

private:
    std::vector<XpSpriteEntry> _entries;
    std::map<int, AssetRef<Sprite>> _lookup;
};

} // namespace pitfold
