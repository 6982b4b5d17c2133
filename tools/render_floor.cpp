// velkaro_render_floor: the floor under the game's frame times. It opens the game's window at a
// size and shows frames that draw nothing (each is a clear of the colour and the buffer swap; a
// frame that draws the world clears the depth too, about 1.2 ms more at 1080×1920), paced and
// timed as the game's are, and prints the same statistics line as
// `velkaro --stats`. A game frame over this floor says what the drawing itself costs.
//
//   xvfb-run -a -s "-screen 0 1280x2400x24" build/tools/velkaro_render_floor --window 1080x1920
//
// Exit code 0 on success, 1 without a display, 2 for a bad command line.

#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/frontend/frontend.h"
#include "engine/object/world.h"

int main(int argc, char** argv) {
    CLI::App cli{"Shows empty frames (clear and swap) in the game's window and prints their frame times.",
                 "velkaro_render_floor"};
    std::string size = "540x960";
    long long frames = 600;
    cli.add_option("--window", size, "Window size, WxH (default 540x960)")->check([](const std::string& s) {
        return s.find('x') != std::string::npos && s.find('x') > 0 ? std::string() : "expected WxH";
    });
    cli.add_option("--frames", frames, "Frames to show (default 600)")->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    app::WindowSettings window;
    window.holdStillFrames = false;  // every frame is shown, as the game's are
    try {
        window.width = std::stoi(size.substr(0, size.find('x')));
        window.height = std::stoi(size.substr(size.find('x') + 1));
    } catch (const std::exception&) {
        std::fprintf(stderr, "velkaro_render_floor: --window: expected WxH, e.g. 1080x1920\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<app::Display> display = app::Display::Open(window, error);
    if (!display) {
        std::fprintf(stderr, "velkaro_render_floor: %s\n", error.c_str());
        return 1;
    }
    // A world with the front end alone: no camera and no interface, so each frame only clears
    // and swaps, through the same frame loop, pacing and timer as the game.
    engine::World world;
    auto& frontEnd = world.AddModule<app::FrontEnd>(world, std::move(display));
    world.time().SetTargetFrameRate(60);  // as the game runs
    while (!frontEnd.QuitRequested() && world.time().FrameCount() < frames)
        world.Step(frontEnd.WaitForNextFrame(world));
    std::printf("%s\n", frontEnd.Stats().Line().c_str());
    return 0;
}
