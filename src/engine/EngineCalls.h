#pragma once

#include "framework/core/FCallQueue.h"
#include "framework/core/FModule.h"

#include <string>
#include <type_traits>

/// How other threads change engine objects. The calls share the widgets' queue, so the two keep their order.

namespace detail {
/// A text is copied, whatever it came as.
template <class Argument>
using EngineArgument =
    std::conditional_t<std::is_convertible_v<Argument, std::string_view> && !std::is_null_pointer_v<Argument>,
                       std::string, std::decay_t<Argument>>;
} // namespace detail

/// Runs an operation on an engine object now if the caller owns the call queue, and else at the next replay. The
/// target is kept alive and the arguments are copied until then; an empty target is ignored. True when it was queued.
///
///     callEngineOnOwnerThread(scene, &AGScene::setCamera, camera);
///     callEngineOnOwnerThread(camera, [](AGCamera& flying) { flying.controller().rewind(); });
template <class Target, class Operation, class... Arguments>
bool callEngineOnOwnerThread(FHandle<Target> target, Operation operation, Arguments&&... arguments)
{
    if (!target)
        return false;
    auto call = [target = std::move(target), operation = std::move(operation),
                 ... copies = detail::EngineArgument<Arguments>(std::forward<Arguments>(arguments))] {
        std::invoke(operation, *target, copies...);
    };
    FCallQueue* queue = findService<FCallQueue>();
    if (!queue || queue->isOwner()) {
        call();
        return false;
    }
    queue->postCall(std::move(call));
    return true;
}

/// Empties a handle, but lets the object live, and stay in its scene, until the calls made before this have run.
template <class Target>
void releaseOnOwnerThread(FHandle<Target>& handle)
{
    callEngineOnOwnerThread(std::exchange(handle, {}), [](Target&) {});
}
