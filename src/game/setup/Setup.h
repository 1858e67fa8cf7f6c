#pragma once

#include "framework/core/FContext.h"
#include "game/model/ScreenId.h"

class FUiFactory;

/// Puts the game together. This folder is the only one that sees all the others; the program, the robot and the
/// tests all start the game through it.

inline const std::string k_maker = "Corvane";
inline const FProductInfo k_product{"Valuvio 2010", "VLVOOnline"};

struct SetupOptions {
    /// Without one, nothing is loaded or shown until someone asks.
    std::optional<ScreenId> firstScreen = k_screenSplash;
    /// Without one, no two runs are alike.
    std::optional<std::uint32_t> seed;
    std::optional<std::string> monitorHost;
};

/// Adds the framework's modules and the application to a context.
void createModules(FContext& context, const SetupOptions& options);

/// Makes the game's screens and widget types known.
void registerScreens(FUiFactory& factory);
void registerWidgets(FUiFactory& factory);
