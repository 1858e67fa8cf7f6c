#pragma once

/// All of the effects, for a screen that uses many.

#include "framework/ui/effects/FEffectGroup.h"
#include "framework/ui/effects/FFadeEffect.h"
#include "framework/ui/effects/FFlashEffect.h"
#include "framework/ui/effects/FFrameAnimation.h"
#include "framework/ui/effects/FMoveEffect.h"
#include "framework/ui/effects/FPopEffect.h"
#include "framework/ui/effects/FPulseEffect.h"
#include "framework/ui/effects/FRectEffect.h"
#include "framework/ui/effects/FRotateEffect.h"
#include "framework/ui/effects/FScaleEffect.h"
#include "framework/ui/effects/FScrollEffect.h"
#include "framework/ui/effects/FTimer.h"
#include "framework/ui/effects/FTransformEffect.h"
#include "framework/ui/effects/FViewEffect.h"
#include "framework/ui/effects/FZoomEffect.h"
#include "framework/ui/effects/FZoomSequenceEffect.h"
#include "framework/ui/effects/FrameAnimator.h"
