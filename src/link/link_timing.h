#pragma once

// How long the link's pauses and time-outs really last: the named durations (pauses.h and the
// time-outs of frames.h) times a scale. The scales are 1 in use. Tests shrink them through
// the environment, TONLOTSE_LINK_TIMING="PAUSE_SCALE,TIMEOUT_SCALE" (say "0,0.2"), so that
// uploads and fault tables run without waiting out pauses that only a real module needs;
// the order of the frames and every fault stay as they are.
struct LinkTiming {
    double pause_scale = 1.0;
    double timeout_scale = 1.0;

    static constexpr const char* environment_variable = "TONLOTSE_LINK_TIMING";

    // The scales from the environment; 1 and 1 when it is unset or malformed.
    static LinkTiming from_environment();
    // "PAUSE_SCALE,TIMEOUT_SCALE", each a number from 0 to 1; nothing set when malformed.
    static bool parse(const char* text, LinkTiming& timing);
};
