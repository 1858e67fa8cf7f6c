#pragma once

#include "bindings/Bank078Binding.h"
#include "game/app/HiddenLayer.h"

/// Hides the widgets of bank 78 and of those below it.
using Bank078HiddenLayer = HiddenLayer<Bank078Binding>;
