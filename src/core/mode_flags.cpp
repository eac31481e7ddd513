/*
 * Decodes CV100 and CV101 into the project's mode, check boxes and the two- and three-way
 * settings. MixOrder only moves the Mix choice before or after the CV101 boxes.
 */
#include "core/mode_flags.h"

#include "core/project.h"

void apply_mode_flags(Project& p, int cv100, int cv101, MixOrder order) {
    p.set_modus((cv100 & 1) ? Project::Digital : Project::Analog);
    for (int bit : {2, 3, 5, 6, 7})
        p.set_chk_cv100(bit, (cv100 >> bit) & 1);
    p.set_prop2((cv100 >> 4) & 1);

    const bool mix = (cv101 >> 7) & 1;
    if (mix && order == MixOrder::before_boxes)
        p.set_modus(Project::Mix);
    p.set_prop3(0);
    // Bit 5 is tested after bit 1, so with both set prop3 ends at 2. Bit 7 is read only by the Mix
    // check.
    for (int bit = 0; bit <= 6; ++bit) {
        const bool on = (cv101 >> bit) & 1;
        if (bit == 0 || bit == 2 || bit == 3 || bit == 4 || bit == 6)
            p.set_chk_cv101(bit, on);
        else if (bit == 1 && on)
            p.set_prop3(1);
        else if (bit == 5 && on)
            p.set_prop3(2); // wins over bit 1
    }
    if (mix && order == MixOrder::after_boxes)
        p.set_modus(Project::Mix);
}
