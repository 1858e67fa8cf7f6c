#pragma once

/// All of the framework's widgets, for a screen that uses many.

#include "framework/ui/widgets/FButton.h"
#include "framework/ui/widgets/FImage.h"
#include "framework/ui/widgets/FLabel.h"
#include "framework/ui/widgets/FPlaceholder.h"
#include "framework/ui/widgets/FRectangle.h"
#include "framework/ui/widgets/FTextField.h"
#include "framework/ui/widgets/FWidgetContainer.h"
