#pragma once

struct SDL_Window;

// Kept apart from the tests, whose names Xlib's macros would take.

/// Asks the server to destroy a window that is not there, which it answers with an error.
void askTheServerAmiss(SDL_Window* window);
/// Makes errors go to a handler that does nothing; true when that was the handler already.
bool handOverErrorsToANullHandler();
