// What the game is measured against: SDL, OpenGL and one textured quad, with nothing of ours.

#include "platform/Process.h"
#include "whole_game/Figures.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/core.h>

#include <vector>

void measureBareWindow()
{
    constexpr int k_width = 800, k_height = 600, k_frames = 300;
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("Bare", 0, 0, k_width, k_height, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window))
        throw std::runtime_error(SDL_GetError());

    const std::vector<std::uint32_t> pixels(k_width * k_height, 0xFF7A7014);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, k_width, k_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const auto drawFrame = [window] {
        SDL_PumpEvents();
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_TRIANGLE_STRIP);
        for (const float v : {0.f, 1.f}) {
            for (const float u : {0.f, 1.f}) {
                glTexCoord2f(u, v);
                glVertex2f(2 * u - 1, 2 * v - 1);
            }
        }
        glEnd();
        SDL_GL_SwapWindow(window);
    };

    drawFrame();
    fmt::print("first-frame {}\n", wallMs());
    const double start = cpuMs();
    for (int frame = 0; frame < k_frames; ++frame)
        drawFrame();
    fmt::print("frame {}\nmemory {}\n", (cpuMs() - start) / k_frames, platform::residentMemory().peak / 1e6);
    SDL_Quit();
}
