/*
 * Builds the step chart as an ordered list of drawing operations in chart units from the project's
 * CVs: axes, the zero point and change points as vertical lines, one sloped line per step, an
 * optional live line and the input scale. Each line's colour encodes its item, and Builder::line
 * turns it into handle colours that handle_cv decodes back to a CV. handle_at hit-tests those
 * handles through ChartScale, drag_value checks a dragged position against the neighbouring CVs,
 * and step_chart_value_text describes the hovered CV.
 */
#include "ui/main/step_chart_scene.h"

#include "core/project.h"
#include "text/text_table.h"

#include <QLocale>

#include <algorithm>

namespace {

const QColor black(0, 0, 0);
const QColor red(255, 0, 0);
// The module's live position; yellow vanished on the white chart. No handle rule matches it.
const QColor live_orange(214, 96, 0);
const QColor green(0, 255, 0);

bool digital_only(const Project& p) {
    return p.modus() == Project::Digital;
}

// Number of steps, 1..5: the CV is clamped to 0..4, so 7 gives 5 and a negative value gives 1.
int gears(const Project& p, int cv) {
    return std::clamp(p.cv(cv), 0, 4) + 1;
}

class Builder {
public:
    explicit Builder(StepChartScene& scene) : scene_(scene) {}

    // One line; its colour decides which handles it carries.
    void line(double x1, double y1, double x2, double y2, const QColor& c) {
        scene_.ops.append({ChartOp::Line, {x1, y1}, {x2, y2}, c, {}});
        const int r = c.red(), g = c.green(), b = c.blue();
        // Curve colours (blue 247 reverse, 255 forward) get a handle at each end, red 8 at the
        // start and 16 at the end; pure green and red 239/247 get one at the second point. Black,
        // red, orange and (0,247,0) carry none.
        if (b == 247 || b == 255) {
            handle({x1, y1}, QColor(8, g, b));
            handle({x2, y2}, QColor(16, g, b));
        } else if (g == 255 && r == 0) {
            handle({x2, y2}, QColor(0, 239, 0));
        } else if (r == 239 || r == 247) {
            handle({x2, y2}, QColor(r, g, 8));
        }
    }
    // The line runs from 310, above the 300% top, down to 40, so a handle it carries sits at y =
    // 40.
    void vertical(double x, const QColor& c) { line(x, 310, x, 40, c); }
    void text(double x, double y, const QString& t, const QColor& c = black) {
        scene_.ops.append({ChartOp::Text, {x, y}, {}, c, t});
    }
    // A label of the y axis, ending left of the axis' ticks whatever the font's size.
    void y_label(double y, const QString& t) {
        scene_.ops.append({ChartOp::Text, {-5, y}, {}, black, t, true});
    }
    // A step label centred over the span lo..hi.
    void step_label(int k, double lo, double hi, bool only_above_zero = false) {
        // Example: lo 127 and hi 255 give x = round(191 - 6) = 185; with only_above_zero a label
        // at x 0 or less is dropped.
        const int x = qRound((lo + hi) / 2.0 - 6);
        if (!only_above_zero || x > 0)
            text(x, 315, QStringLiteral("FG%1").arg(k));
    }

private:
    void handle(QPointF at, const QColor& c) {
        scene_.ops.append({ChartOp::Handle, at, at, c, {}});
    }
    StepChartScene& scene_;
};

void draw_y_axis(Builder& b) {
    // The 100% line spans the whole input range, with ticks at 60, 200 and 300%; each label's top
    // is 10 units above its value.
    b.line(-3, 100, 258, 100, black);
    for (int y : {60, 200, 300})
        b.line(-3, y, 3, y, black);
    b.y_label(70, QStringLiteral("60%"));
    b.y_label(110, QStringLiteral("100%"));
    b.y_label(210, QStringLiteral("200%"));
    b.y_label(310, QStringLiteral("300%"));
}

// The change points between the forward steps, their labels and the right-hand end.
void draw_forward_bounds(Builder& b, const Project& p, int z, int n_v) {
    // n_v steps have n_v - 1 change points, from CV226 up; green 8*(k-1) names the point, so k = 2
    // gives handle (247,8,8), which handle_cv maps to CV227.
    for (int k = 1; k < n_v; ++k)
        b.vertical(p.cv(225 + k), QColor(247, 8 * (k - 1), 0));
    for (int k = 1; k <= n_v; ++k) {
        if (n_v == 1)
            b.step_label(1, z, 255);
        else if (k == 1)
            b.step_label(1, z, p.cv(226));
        else if (k == 5)
            b.step_label(5, p.cv(229), 255);
        else
            b.step_label(k, p.cv(224 + k), p.cv(225 + k));
    }
    b.vertical(255, red);
}

// The same for the reverse steps, left of the zero point.
void draw_reverse_bounds(Builder& b, const Project& p, int z, int n_r) {
    // Reverse change points, from CV230 up, use red 239 and lie left of the zero point.
    for (int k = 1; k < n_r; ++k)
        b.vertical(p.cv(229 + k), QColor(239, 8 * (k - 1), 0));
    for (int k = 1; k <= n_r; ++k) {
        if (k == 1)
            b.step_label(1, z, p.cv(230), n_r == 1);
        else if (k == 5)
            b.step_label(5, p.cv(233), 0);
        else
            b.step_label(k, p.cv(228 + k), p.cv(229 + k));
    }
    b.vertical(0, red);
}

// The sound speed of each step, from its inner to its outer end: reverse first.
void draw_curves(Builder& b, const Project& p, int z, int n_v, int n_r) {
    for (int k = 1; k <= n_r; ++k) {
        // Each step runs from its inner bound (the zero point for step 1, else the previous change
        // point) to its outer one (0 or 255 for the last). For example, reverse step 1 runs from
        // height CV244 to CV245.
        const int inner = k == 1 ? z : p.cv(228 + k);
        const int outer = k == n_r ? 0 : p.cv(229 + k);
        b.line(inner, p.cv(242 + 2 * k), outer, p.cv(243 + 2 * k), QColor(0, 8 * (k - 1), 247));
    }
    for (int k = 1; k <= n_v; ++k) {
        const int inner = k == 1 ? z : p.cv(224 + k);
        const int outer = k == n_v ? 255 : p.cv(225 + k);
        // Forward step k uses CV232+2k and CV233+2k; step 2, coloured (0,8,255), gets handles
        // (8,8,255) and (16,8,255), which map back to CV236 and CV237.
        b.line(inner, p.cv(232 + 2 * k), outer, p.cv(233 + 2 * k), QColor(0, 8 * (k - 1), 255));
    }
}

// The middle mark, the input's scale (volts, or pulse widths when digital only) and the
// two direction arrows with their captions.
void draw_input_axis(Builder& b, const Project& p, const TextTable& texte) {
    b.line(127, 90, 127, 110, black);

    if (!digital_only(p)) {
        b.text(-10, -2, QStringLiteral("-12V"));
        b.text(123, -2, QStringLiteral("0V"));
        b.text(245, -2, QStringLiteral("+12V"));
    } else {
        // When bit 0 of CV146 is set, the ends swap and 2.0 ms is on the left.
        const bool inverted = p.cv_bit(146, 0);
        // Pulse widths in the chosen language's number format.
        const QLocale locale;
        auto ms = [&locale](double v) { return locale.toString(v, 'f', 1) + QStringLiteral("ms"); };
        b.text(-10, -2, ms(inverted ? 2.0 : 1.0));
        b.text(117, -2, ms(1.5));
        b.text(245, -2, ms(inverted ? 1.0 : 2.0));
    }
    // texte[148] labels the left side and texte[147] the right; step_chart_value_text uses the
    // same two for reverse and forward.
    b.text(50, 10, texte[148]);
    b.text(180, 10, texte[147]);

    b.line(15, -18, 110, -18, black);
    b.line(15, -18, 20, -8, black);
    b.line(15, -18, 20, -28, black);
    b.line(143, -18, 238, -18, black);
    b.line(233, -8, 238, -18, black);
    b.line(233, -28, 238, -18, black);
}

} // namespace

ChartScale ChartScale::for_size(double width_twips, double height_twips) {
    ChartScale s;
    // Twips left after 700 and 650 of margin, shared over 255 and 300 units, rounded, and at least
    // 1. The designed 6135 x 3255 gives round(21.3) = 21 and round(8.7) = 9.
    s.sx = std::max(1, qRound((width_twips - 700) / 255.0));
    s.sy = std::max(1, qRound((height_twips - 650) / 300.0));
    return s;
}

QPointF ChartScale::to_twips(QPointF chart) const {
    // Chart y grows upward: 300 maps to 150 twips from the top and 0 to 150 + 300*sy; x 0 maps to
    // 500 twips from the left.
    return {500 + chart.x() * sx, 150 + (300 - chart.y()) * sy};
}

int ChartScale::x_value(double x_twips) const {
    // The inverse of to_twips, rounded and not clamped, so points in the margin give values
    // outside the chart's range.
    return qRound((x_twips - 500) / sx);
}

int ChartScale::y_value(double y_twips) const {
    return qRound(300 - (y_twips - 150) / sy);
}

StepChartScene build_step_chart(const Project& p, const TextTable& texte, std::optional<int> live) {
    StepChartScene scene;
    scene.ops.reserve(96);
    Builder b(scene);
    // CV254 is the zero point, and CV224 and CV225 set the forward and reverse step counts.
    const int z = p.cv(254);
    const int n_v = gears(p, 224);
    const int n_r = gears(p, 225);
    const bool digital = digital_only(p);

    draw_y_axis(b);
    // The zero line carries a handle only in digital-only mode; drag_value likewise refuses CV254
    // otherwise.
    b.vertical(z, digital ? green : QColor(0, 247, 0));
    b.text(z - 1, 33, QStringLiteral("0"), green);
    draw_forward_bounds(b, p, z, n_v);
    draw_reverse_bounds(b, p, z, n_r);
    // Curves follow the bounds, so their handles lie on top and win in handle_at; the live line
    // then covers the curves.
    draw_curves(b, p, z, n_v, n_r);
    if (live)
        b.vertical(*live, live_orange);
    draw_input_axis(b, p, texte);
    return scene;
}

int handle_cv(const QColor& c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    // g 239 is only the zero-point handle; other handle greens are multiples of 8 naming the step,
    // e.g. (16,8,255) gives 234 + 2 + 1 = 237.
    if (g == 239)
        return 254;
    if (g % 8 != 0)
        return 0;
    const int step = g / 8; // 0 for the first step or change point
    if ((r == 247 || r == 239) && b == 8 && step <= 3)
        return (r == 247 ? 226 : 230) + step;
    if ((b == 255 || b == 247) && (r == 8 || r == 16) && step <= 4)
        return (b == 255 ? 234 : 244) + 2 * step + (r == 16 ? 1 : 0);
    return 0;
}

int handle_at(const StepChartScene& scene, const ChartScale& scale, QPointF twips) {
    // Each handle's square includes its left and top edges but not its right and bottom; searching
    // from the end finds the topmost handle first.
    const double half = handle_size_twips / 2;
    for (auto it = scene.ops.crbegin(); it != scene.ops.crend(); ++it) {
        if (it->kind != ChartOp::Handle)
            continue;
        const QPointF c = scale.to_twips(it->a);
        if (twips.x() >= c.x() - half && twips.x() < c.x() + half && twips.y() >= c.y() - half &&
            twips.y() < c.y() + half)
            return handle_cv(it->color);
    }
    return 0;
}

std::optional<int> drag_value(const Project& p, int cv, int x_v, int y_v) {
    // The low byte of CV103 is the minimum gap kept to each neighbour.
    const int h = p.cv(103) & 0xFF;
    auto between = [x_v](int lo, int hi) -> std::optional<int> {
        // Strict bounds: with h = 5, CV254 = 100 and CV227 = 150, CV226 accepts 106..144.
        return lo < x_v && x_v < hi ? std::optional<int>(x_v) : std::nullopt;
    };
    switch (cv) {
    case 254: {
        if (!digital_only(p))
            return std::nullopt;
        // A side with only one step has no change point, so the bound opens to 0 or 255.
        const int lo = gears(p, 225) > 1 ? p.cv(230) + h : 0;
        const int hi = gears(p, 224) > 1 ? p.cv(226) - h : 255;
        return between(lo, hi);
    }
    case 226:
        return between(p.cv(254) + h, p.cv(227) - h);
    case 227:
    case 228:
        return between(p.cv(cv - 1) + h, p.cv(cv + 1) - h);
    case 229:
        return between(p.cv(228) + h, 255 - h);
    case 230:
        return between(p.cv(231) + h, p.cv(254) - h);
    case 231:
    case 232:
        // Reverse change points fall as the CV number rises, so the next CV is the lower bound.
        return between(p.cv(cv + 1) + h, p.cv(cv - 1) - h);
    case 233:
        return between(h, p.cv(232) - h);
    default:
        // Curve ends take only the height, 60..300 inclusive; x_v is ignored.
        if (cv >= 234 && cv <= 253 && y_v >= 60 && y_v <= 300)
            return y_v;
        return std::nullopt;
    }
}

namespace {

QString channel_value(const Project& p, int v, QChar point) {
    QString text;
    if (digital_only(p)) {
        // Digital values map 0..255 to 1..2 ms, reversed by bit 0 of CV146; analogue values map to
        // -12..+12 V, so 255 gives 12.0V. The '.' then becomes the given point.
        const double ms = p.cv_bit(146, 0) ? 2 - v / 255.0 : 1 + v / 255.0;
        text = QString::number(ms, 'f', 2) + QStringLiteral("ms");
    } else {
        text = QString::number(v * 24 / 255.0 - 12, 'f', 1) + QStringLiteral("V");
    }
    return text.replace(QLatin1Char('.'), point);
}

} // namespace

QString step_chart_value_text(const Project& p, const TextTable& texte, int cv,
                              QChar decimal_point) {
    if (cv >= 226 && cv <= 233) {
        // CV226 and CV230 both give step 1; the direction text tells them apart.
        const int step = (cv - 226) % 4 + 1;
        return texte[152] + QStringLiteral(" FG%1 <-> FG%2 ").arg(step).arg(step + 1) +
               texte[cv <= 229 ? 147 : 148] + QLatin1Char(':') +
               channel_value(p, p.cv(cv), decimal_point);
    }
    if (cv == 254)
        return texte[151] + QLatin1Char(' ') + channel_value(p, p.cv(254), decimal_point);
    if (cv >= 234 && cv <= 253) {
        const bool forward = cv <= 243;
        // Even offsets are a step's start (texte[153]) and odd ones its end (texte[154]); for
        // example, CV237 is forward step 2, end.
        const int index = cv - (forward ? 234 : 244);
        return QStringLiteral("FG %1 ").arg(index / 2 + 1) + texte[forward ? 147 : 148] +
               QStringLiteral(" - ") + texte[index % 2 == 0 ? 153 : 154] +
               QString::number(p.txt_cv(cv)) + QLatin1Char('%');
    }
    return {};
}
