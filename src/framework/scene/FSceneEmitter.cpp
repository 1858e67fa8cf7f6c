#include "framework/scene/FSceneEmitter.h"

#include "framework/core/FDebug.h"
#include "framework/graphics/FRenderer.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneResourceCache.h"

#include <cmath>

namespace {

/// What an emitter's file holds before its particle system's block.
struct EmitterHeader {
    FMatrix4 matrix;
    std::uint32_t boneHash = 0;
    std::uint32_t linkHash = 0;
    FVector3 origin;
};

FVector3 readVector(LittleEndianReader& reader)
{
    const float x = reader.readFloat();
    const float y = reader.readFloat();
    return {x, y, reader.readFloat()};
}

FVector3 row(const FMatrix4& matrix, std::size_t index)
{
    return {matrix.m[index * 4], matrix.m[index * 4 + 1], matrix.m[index * 4 + 2]};
}

FVector3 column(const FMatrix4& matrix, std::size_t index)
{
    return {matrix.m[index], matrix.m[4 + index], matrix.m[8 + index]};
}

std::uint32_t packed(const FParticleSystem::Colour& colour)
{
    const auto byte = [](float component) {
        return static_cast<std::uint32_t>(std::clamp(component, 0.0f, 1.0f) * 255);
    };
    return byte(colour[3]) << 24 | byte(colour[0]) << 16 | byte(colour[1]) << 8 | byte(colour[2]);
}

constexpr EffectParameter k_textureSwitches[] = {EffectParameter::k_hasBaseTex, EffectParameter::k_hasOpacTex};

} // namespace

void FSceneEmitter::load(std::string_view path)
{
    setLoadState(LoadState::k_loading);
    const std::optional<Bytes> bytes = readFile(path);
    if (!bytes || !take(*bytes, nullptr)) {
        setLoadState(LoadState::k_failed);
        return;
    }
    setRenderClass(0);
    setFlags(k_inFront);
    setLoadState(LoadState::k_ready);
}

void FSceneEmitter::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    setLoadState(LoadState::k_none);
    const std::optional<ByteView> entry = container.entry(id);
    if (!entry)
        return;
    setLoadState(LoadState::k_loading);
    if (!take(*entry, &container)) {
        setLoadState(LoadState::k_failed);
        return;
    }
    setRenderClass(0);
    setLoadState(LoadState::k_ready);
}

bool FSceneEmitter::take(ByteView bytes, const FResourceContainer* container)
{
    std::vector<std::string> materials;
    auto system = std::make_unique<FParticleSystem>(cache());
    try {
        LittleEndianReader reader(bytes);
        EmitterHeader header;
        header.matrix = readMatrix(reader);
        header.boneHash = reader.readUInt();
        header.linkHash = reader.readUInt();
        header.origin = readVector(reader);
        readVector(reader); // Kept by the file, read by nothing.
        reader.skip(sizeof(std::uint32_t));
        system->readBlock(reader);
        const std::size_t count = reader.readCount();
        for (std::size_t i = 0; i < count; ++i)
            materials.push_back(reader.readCString());
        m_emitterMatrix = header.matrix;
        setKeys(ResourceKey::of(header.boneHash), ResourceKey::of(header.linkHash));
        m_origin = header.origin;
    } catch (const FDebug::LoomcraftException&) {
        return false;
    }
    for (const std::string& name : materials)
        addMaterial(name, container);
    m_particleSystem = std::move(system);
    return true;
}

void FSceneEmitter::releaseReferences()
{
    FSceneModel::releaseReferences();
    if (m_particleSystem)
        m_particleSystem->releaseReferences();
}

FVector3 FSceneEmitter::emissionDirection()
{
    FParticleRandom& random = cache().particleRandom();
    const FParticleSystem& system = *m_particleSystem;
    const float aroundAxis = static_cast<float>(random.next() % 100) * 0.01f;
    const float theta = system.axisAngle - system.axisSpread + aroundAxis * 2 * system.axisSpread;
    const float inPlane = static_cast<float>(random.next() % 100) * 0.01f;
    const float phi = system.planeAngle + inPlane * system.planeSpread;
    return row(m_emitterMatrix, 1) * std::cos(theta) + row(m_emitterMatrix, 0) * (std::cos(phi) * std::sin(theta)) +
           row(m_emitterMatrix, 2) * (-std::sin(phi) * std::sin(theta));
}

void FSceneEmitter::spawn(FRenderContext3D& context)
{
    if (!context.m_camera || !context.m_particleManager)
        return;
    FPlayController* controller = sharedController();
    if (!controller) {
        controller = &nodeController();
        if (nodeAnimation())
            controller->update(static_cast<std::uint32_t>(std::max(context.m_elapsedMs, 0)));
    }
    const float frame = controller->currentFrame();
    if (!m_particleSystem)
        return;
    if (const FNodeAnimation* animation = nodeAnimation()) {
        m_origin = animation->positionTrack().sample(frame);
        m_emitterMatrix = quaternionToMatrix(animation->rotationTrack().sample(frame, FQuaternion()));
        m_emitterMatrix.m[12] = m_origin.x;
        m_emitterMatrix.m[13] = m_origin.y;
        m_emitterMatrix.m[14] = m_origin.z;
    }
    if (frame < m_particleSystem->firstFrame || frame >= m_particleSystem->lastFrame)
        return;
    std::vector<FParticleManager::Particle> born(m_particleSystem->spawnAmount);
    for (FParticleManager::Particle& particle : born)
        particle = {.position = m_origin,
                    .direction = emissionDirection(),
                    .initialColour = m_particleSystem->colourAt(0),
                    .initialSize = m_particleSystem->sizeAt(0)};
    context.m_particleManager->addParticles(std::move(born), m_poolIndex);
}

void FSceneEmitter::applyFirstMaterial(FRenderContext3D& context, bool createTextures)
{
    context.m_effect.dropTextures();
    for (const EffectParameter texture : k_textureSwitches)
        context.m_effect.setBool(texture, false);
    if (FModelMaterial* material = materials().empty() ? nullptr : materials().front()) {
        if (createTextures)
            material->createDeviceTextures(context);
        material->apply(context);
    } else {
        // Nothing to take the colours from: the particles show their own, untextured.
        context.m_material = {.diffuse = {1, 1, 1, 1}, .ambient = {1, 1, 1, 1}};
        context.m_effect.setFloat(EffectParameter::k_opacity, 1);
    }
    m_baseTexture = context.m_effect.getBool(EffectParameter::k_hasBaseTex);
    m_opacityTexture = context.m_effect.getBool(EffectParameter::k_hasOpacTex);
}

void FSceneEmitter::update(FRenderContext3D& context)
{
    spawn(context);
    FParticleManager::Pool* pool =
        context.m_particleManager ? context.m_particleManager->findPool(m_poolIndex) : nullptr;
    if (!pool || !pool->system)
        return;
    FVector3 right{0.5f, 0, 0};
    FVector3 up{0, 0, 0.5f};
    if (!pool->system->flat) {
        right = column(context.m_view, 0) * 0.5f;
        up = column(context.m_view, 1) * 0.5f;
    }
    applyFirstMaterial(context, false);
    // A pool that another emitter has aged in this frame is not aged again; only what this one has just added to it
    // takes its first step.
    const bool ageAll = pool->aging.take(context.m_frame);
    if (ageAll)
        ++pool->system->frameCounter;
    if (pool->vertexBuffer)
        writeParticles(*pool, right, up, context.m_view, ageAll);
}

void FSceneEmitter::writeParticles(FParticleManager::Pool& pool, FVector3 right, FVector3 up, const FMatrix4& view,
                                   bool ageAll)
{
    const FParticleSystem& system = *pool.system;
    struct Shown {
        const FParticleManager::Particle* particle;
        float depth; ///< Along the line of sight.
    };
    std::vector<Shown> shown;
    shown.reserve(std::min(pool.particles.size(), k_maxParticles));
    std::erase_if(pool.particles, [&](FParticleManager::Particle& particle) {
        const bool ages = ageAll || particle.age == 0;
        if (ages && ++particle.age > system.lifeSpan)
            return true;
        if (ages) {
            const float age = static_cast<float>(particle.age) * system.reciprocalLife;
            FVector3 velocity = particle.direction * system.speedAt(age);
            // Wind carries the particle, and friction takes from what it carries on with.
            if (system.windSwitch) {
                velocity = velocity + system.wind;
                particle.direction = velocity * system.friction;
            }
            particle.position = particle.position + velocity;
        }
        if (shown.size() < k_maxParticles)
            shown.push_back({&particle, transformPoint(particle.position, view).z});
        return false;
    });
    // The farthest first, so that a see-through particle lets those behind it show through, as it would drawn the
    // other way round; those at one depth in the pool's order.
    std::ranges::stable_sort(shown, std::ranges::greater(), &Shown::depth);

    std::vector<platform::MeshVertex> vertices;
    vertices.reserve(shown.size() * k_verticesPerParticle);
    for (const Shown& each : shown) {
        const FParticleManager::Particle& particle = *each.particle;
        const float age = static_cast<float>(particle.age) * system.reciprocalLife;
        const std::uint32_t colour = packed(system.colourAt(age));
        const float size = system.sizeAt(age);
        const FVector3 across = right * size;
        const FVector3 upward = up * size;
        const auto corner = [&](FVector3 at, FPointF uv) {
            vertices.push_back({.position = {at.x, at.y, at.z}, .uv = uv, .color = colour});
        };
        const FVector3 bottomLeft = particle.position - across - upward;
        const FVector3 topLeft = particle.position - across + upward;
        const FVector3 topRight = particle.position + across + upward;
        const FVector3 bottomRight = particle.position + across - upward;
        // Two triangles that turn anticlockwise as the camera sees them, the way that the device's faces front.
        corner(topRight, {1, 0});
        corner(bottomLeft, {0, 1});
        corner(bottomRight, {1, 1});
        corner(topRight, {1, 0});
        corner(topLeft, {0, 0});
        corner(bottomLeft, {0, 1});
    }
    pool.vertexBuffer->rewrite(vertices);
}

void FSceneEmitter::prepare(FRenderer& renderer)
{
    if (FRenderContext3D* context = renderer.context3D()) {
        applyFirstMaterial(*context, true);
        // An emitter that shares its pool with one made before it draws with that one's mesh.
        if (context->m_device &&
            !(context->m_particleManager && context->m_particleManager->vertexBuffer(m_poolIndex))) {
            std::unique_ptr<platform::Mesh> buffer =
                context->m_device->createStreamingMesh(k_verticesPerParticle * k_maxParticles);
            FDebug::check(buffer != nullptr, "Couldn't allocate particles' vertex buffer!");
            if (context->m_particleManager)
                context->m_particleManager->setVertexBuffer(m_poolIndex, std::move(buffer));
        }
    }
    setFlags(k_prepared);
    clearFlags(k_busy);
}

void FSceneEmitter::draw(FRenderer& renderer)
{
    FRenderContext3D* context = renderer.context3D();
    FParticleManager::Pool* pool =
        context && context->m_particleManager ? context->m_particleManager->findPool(m_poolIndex) : nullptr;
    if (context) {
        FEffectPool& effect = context->m_effect;
        // The particles are in the world's space already.
        effect.setMatrix(EffectParameter::k_world, FMatrix4());
        effect.setMatrix(EffectParameter::k_view, context->m_view);
        effect.setMatrix(EffectParameter::k_proj, context->m_projection);
        effect.setTechnique(m_baseTexture && m_opacityTexture ? EffectTechnique::k_particlesDiffOpacTex
                            : m_baseTexture                   ? EffectTechnique::k_particlesDiffTex
                            : m_opacityTexture                ? EffectTechnique::k_particlesOpacTex
                                                              : EffectTechnique::k_particlesUnTextured);
        // Only the first draw of a pool in a frame draws it, or finds it hidden.
        const bool first = pool && pool->drawing.take(context->m_frame);
        if (first && pool->system && pool->system->visible) {
            {
                const std::scoped_lock lock(materialLock());
                applyFirstMaterial(*context, false);
            }
            effect.setVector(EffectParameter::k_materialDiffuse, context->m_material.diffuse);
            effect.setVector(EffectParameter::k_materialAmbient, context->m_material.ambient);
            std::optional<platform::ShadedDraw> shaded = effect.draw();
            if (context->m_device && pool->vertexBuffer && !pool->particles.empty() && shaded) {
                // A flat particle shows from below as from above.
                shaded->culled = false;
                context->m_device->drawShaded(*pool->vertexBuffer, *shaded);
            }
        }
        // No material of this library ever finishes fading, so a hidden system shows from the next frame on.
        if (pool && pool->system)
            pool->system->visible = true;
        for (const EffectParameter texture : k_textureSwitches)
            effect.setBool(texture, false);
    }
    clearFlags(k_busy);
}
