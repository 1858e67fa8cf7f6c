#pragma once

class FContext;

/// Adds the loader modules for raw data, pictures, fonts and videos.
void addMediaModules(FContext& context);
