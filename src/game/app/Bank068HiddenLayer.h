#pragma once

#include "bindings/Bank068Binding.h"
#include "game/app/HiddenLayer.h"

/// Hides the widgets of bank 68 and of those below it.
using Bank068HiddenLayer = HiddenLayer<Bank068Binding>;
