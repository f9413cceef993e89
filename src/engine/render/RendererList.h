#pragma once

#include "engine/render/Camera.h"

namespace pitfold {

class Renderer;

/// Every running renderer with the sphere round it, packed so that culling thousands touches none of them.
class RendererList {
public:
    struct Entry {
        Vec3 Center;
        float Radius = 0;
        Renderer* Source = nullptr;
        int Layer = 0;
        bool Stale = true;
    };

    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    static void MarkStale(const Renderer& renderer);
    /// Brings the spheres up to date first.
    static const std::vector<Entry>& Refreshed();

private:
    static std::vector<Entry>& Entries();
};

} // namespace pitfold
