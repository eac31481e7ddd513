#pragma once

class Project;

// Which setting of CV100 and CV101 sets a mode or a check box: the operating mode (CV100
// bit 0, CV101 bit 7), two motors (CV100 bit 4), the channel-3 mode (CV101 bits 1 and 5) and
// the boxes of the other bits. One mapping for the project file and the module's
// configuration.
enum class MixOrder {
    // "Mixbetrieb" is chosen after the boxes, as choosing it by hand: it unticks the swap of
    // the additional sounds (CV101 bit 0). A project file is read so.
    after_boxes,
    // "Mixbetrieb" is chosen before the boxes, so CV101 bit 0 stays as the module holds it.
    before_boxes,
};

void apply_mode_flags(Project& p, int cv100, int cv101, MixOrder order);
