#pragma once

namespace pitfold {

class AvatarFramesCollection;
class PlayfabSpriteCollectionParameters;

/// The collections that the backend's prefab names, or the shipped ones for as long as there is no backend.
namespace ProfileArt {
const PlayfabSpriteCollectionParameters& AvatarPictures();
const AvatarFramesCollection& AvatarFrames();
const PlayfabSpriteCollectionParameters& TeamLogos();
} // namespace ProfileArt

} // namespace pitfold
