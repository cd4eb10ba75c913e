/*
 * Keeps what nodes submit in vectors that tests can inspect, instead of drawing it. visit() walks
 * the tree and hands this renderer to each visible node's draw(); a node that draws its own
 * children comes back through drawChildren(), which enters visit() again.
 */
#include "support/RecordingRenderer.h"

void RecordingRenderer::submitQuads(const std::shared_ptr<eng::Texture>& texture,
                                    const eng::Quad* quads, size_t count, eng::BlendFunc blend,
                                    eng::ColorMask mask) {
    batches.push_back({texture, {quads, quads + count}, blend, mask});
    std::optional<eng::Rect> clip;
    // The innermost clip is recorded as it was pushed, not intersected with the outer ones.
    if (!clips_.empty()) clip = clips_.back();
    for (size_t i = 0; i < count; ++i) drawn.push_back({texture, quads[i], clip});
}

void RecordingRenderer::submitMesh(const std::shared_ptr<eng::Texture>& texture,
                                   const eng::MeshVertex* vertices, size_t vertexCount,
                                   const unsigned short* indices, size_t indexCount, eng::BlendFunc,
                                   eng::ColorMask) {
    meshes.push_back(
        {texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}});
}

void RecordingRenderer::pushClip(const eng::Rect& world) {
    // This list keeps the full history, while clips_ shrinks again in popClip().
    pushedClips.push_back(world);
    clips_.push_back(world);
}

// Asked by a node that draws its own children: remember it, then draw them.
void RecordingRenderer::drawChildren(eng::Node& node, const eng::Affine& toWorld, float opacity) {
    childrenDrawn.push_back(&node);
    float inherited = node.opacityForChildren(opacity);
    for (eng::Node* child : node.sortedChildren()) visit(*child, toWorld, inherited);
}

void RecordingRenderer::drawSubtreeToTexture(eng::Node& node, const eng::Affine& toTarget,
                                             const std::shared_ptr<eng::Texture>& target,
                                             bool clear, eng::Color4F) {
    // The subtree is only noted, not walked, so its quads never reach `drawn`.
    offscreen.push_back({&node, toTarget, target, clear});
}

void RecordingRenderer::visit(eng::Node& node, const eng::Affine& parentToWorld,
                              float parentOpacity) {
    // Hides the whole subtree, not just this node.
    if (!node.isVisible()) return;
    eng::Affine toWorld = parentToWorld * node.getNodeToParentTransform();
    // Node opacity runs to 255: 128 under a parent at 0.5 gives about 0.25.
    float opacity = parentOpacity * node.getOpacity() / 255.0f;
    node.draw(*this, toWorld, opacity);
    // Such a node's children come through drawChildren(); going on would draw them twice.
    if (node.drawsOwnChildren()) return;
    float inherited = node.opacityForChildren(opacity);
    for (eng::Node* child : node.sortedChildren()) visit(*child, toWorld, inherited);
}
