/*
 * Lists the enabled sprites and turns a sprite's collection and sprite names into a frame of the
 * page at the wanted scale, caching the answer in the sprite so that look-ups by name run again
 * only after a change.
 */
#include "engine/sprite/Sprite.h"

#include "engine/sprite/SpriteCollection.h"

namespace engine {
namespace {
EnabledList<Sprite>& List() {
    static auto* list = new EnabledList<Sprite>();
    return *list;
}
}  // namespace

void Sprite::OnEnable() {
    List().Add(this, mEnabledSlot);
}

void Sprite::OnDisable() {
    List().Remove(mEnabledSlot);
}

const std::vector<Sprite*>& Sprite::allEnabled() {
    return List().items();
}

const SpriteFrame* Sprite::Resolve(int pageScale) {
    const bool collectionChanged =
        mResolvedScale != pageScale || mResolvedCollectionName != collection;
    if (collectionChanged) {
        mResolvedCollectionName = collection;
        mResolvedScale = pageScale;
        mResolvedCollection =
            collection.empty() ? nullptr : SpriteCollection::Get(collection, pageScale);
    }
    // A new page forces a new look-up even under an unchanged name, because the old index counts
    // the frames of another page.
    if (collectionChanged || mResolvedName != spriteName) {
        mResolvedName = spriteName;
        mResolvedIndex = mResolvedCollection && !spriteName.empty()
                             ? mResolvedCollection->Find(spriteName)
                             : SpriteCollection::kNotFound;
    }
    return mResolvedIndex >= 0 ? &mResolvedCollection->frame(mResolvedIndex) : nullptr;
}

glm::vec2 Sprite::DesignSize(const SpriteFrame& f) const {
    // Both sides must be positive: a slicedSize of (200, 0) falls back to the frame's own size.
    return f.sliced && slicedSize.x > 0.0f && slicedSize.y > 0.0f ? slicedSize : f.size;
}

}  // namespace engine
