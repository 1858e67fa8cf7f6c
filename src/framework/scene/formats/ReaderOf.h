#pragma once

/// Who reads a file that both the engine and the effect-shaded library read. The engine refuses numbers that are not
/// finite and a camera without a field of view; the library takes them, and each of its resources checks a number
/// where one that is not finite would do harm.
enum class ReaderOf { k_engine, k_sceneLibrary };
