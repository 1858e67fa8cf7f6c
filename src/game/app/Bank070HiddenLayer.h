#pragma once

#include "bindings/Bank070Binding.h"
#include "game/app/HiddenLayer.h"

/// Hides the widgets of bank 70 and of those below it.
using Bank070HiddenLayer = HiddenLayer<Bank070Binding>;
