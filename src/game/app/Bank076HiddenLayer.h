#pragma once

#include "bindings/Bank076Binding.h"
#include "game/app/HiddenLayer.h"

/// Hides the widgets of bank 76 and of those below it.
using Bank076HiddenLayer = HiddenLayer<Bank076Binding>;
